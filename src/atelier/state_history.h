#pragma once

#include "atelier_state.h"

#include <cstddef>
#include <vector>

namespace quarnel::atelier {

// "Annuler" and "Rétablir": the states the lesson went through, one step a change. Typing, the
// receiver's slider, a physical line's field dragged and the bytes of one reception each make
// one step however many changes they take, as long as nothing else comes between.
class StateHistory {
public:
    enum class Change { Text, Format, Receiver, Physical, Errors, Received };

    // `before` is the state a change of this kind left.
    void record(const AtelierState& before, Change change);
    // Ends the step under way: the next change of its kind starts a new one.
    void close() { open_ = false; }

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    // The state to go back (or forward) to from `current`, which the other way gets.
    AtelierState undo(const AtelierState& current);
    AtelierState redo(const AtelierState& current);

private:
    // A long session keeps this many steps: each holds a text of up to 10 000 characters.
    static constexpr std::size_t kMostSteps = 200;

    std::vector<AtelierState> undo_;
    std::vector<AtelierState> redo_;
    Change last_ = Change::Format;
    bool open_ = false;
};

// Which kind of change leads from one state to the other.
StateHistory::Change changeBetween(const AtelierState& before, const AtelierState& after);

} // namespace quarnel::atelier
