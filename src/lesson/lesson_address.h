#pragma once

#include "lesson_state.h"

#include <string>
#include <string_view>

namespace quarnel::lesson {

// A lesson in a page's address, so that one link opens the same frames on every desk:
// "texte=Bonjour&debit=9600&parite=impaire&inverser=2:3,2:P". The keys and the format's words
// are the command's (debit, donnees, parite, stop, ordre, niveaux, tension, encodage, hex,
// ecart, recepteur) with a few of the view's own; values left at their defaults are left out.
std::string lessonAddress(const LessonState& state);

// The lesson an address gives. A link that cannot be read whole (a key or a value unknown, a
// value out of range, a link from a later version) gives the default lesson and says why, in
// French, in `message`; an empty address is the default lesson, without a message.
struct ReadAddress {
    LessonState state;
    std::string message;
};
ReadAddress readLessonAddress(std::string_view address);

} // namespace quarnel::lesson
