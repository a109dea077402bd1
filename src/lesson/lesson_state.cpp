/*
 * Turns each '\n' stored in a lesson's text into the line ending the lesson chooses, giving the
 * bytes the line sends.
 */
#include "lesson_state.h"

namespace quarnel::lesson {

std::string sentText(const LessonState& state) {
    // Any value other than CrLf or Cr gives LF.
    const char* ending = state.lineEnd == LineEnd::CrLf ? "\r\n" : state.lineEnd == LineEnd::Cr ? "\r" : "\n";
    std::string sent;
    sent.reserve(state.text.size());
    for (char c : state.text) {
        if (c == '\n')
            sent += ending;
        else
            sent += c;
    }
    return sent;
}

} // namespace quarnel::lesson
