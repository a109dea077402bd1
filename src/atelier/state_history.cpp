/*
 * Keeps two stacks of whole states. record pushes the state before a change and empties the redo
 * stack. undo and redo pop one stack and push the current state on the other. Changes of the same
 * mergeable kind in a row share one step until close(), undo or redo ends it.
 */
#include "state_history.h"

namespace quarnel::atelier {

namespace {

// Format and error changes always make a step of their own, even several in a row.
bool merges(StateHistory::Change change) {
    return change != StateHistory::Change::Format && change != StateHistory::Change::Errors;
}

} // namespace

void StateHistory::record(const AtelierState& before, Change change) {
    // Any new change makes the undone states unreachable, even a change merged into the open step.
    redo_.clear();
    if (open_ && change == last_ && merges(change))
        return;
    undo_.push_back(before);
    // Past kMostSteps the oldest step is dropped from the front.
    if (undo_.size() > kMostSteps)
        undo_.erase(undo_.begin());
    last_ = change;
    open_ = true;
}

AtelierState StateHistory::undo(const AtelierState& current) {
    open_ = false;
    // Precondition: canUndo(), since back() on an empty vector is undefined; redo likewise needs
    // canRedo().
    AtelierState state = undo_.back();
    undo_.pop_back();
    redo_.push_back(current);
    return state;
}

AtelierState StateHistory::redo(const AtelierState& current) {
    open_ = false;
    AtelierState state = redo_.back();
    redo_.pop_back();
    undo_.push_back(current);
    return state;
}

StateHistory::Change changeBetween(const AtelierState& before, const AtelierState& after) {
    using Change = StateHistory::Change;
    const frame::FrameRequest& a = before.request;
    const frame::FrameRequest& b = after.request;
    // Fault settings are checked first: a change to them counts as Errors whatever else changed
    // with it.
    if (a.timing.faults != b.timing.faults || a.timing.faultsByFrame != b.timing.faultsByFrame ||
        a.timing.faultyFrame != b.timing.faultyFrame || a.timing.breakBits != b.timing.breakBits)
        return Change::Errors;
    // Text only when nothing that shapes the text's bytes changed too; otherwise the change falls
    // through to the later kinds.
    if (before.text != after.text && a.format == b.format && a.hex == b.hex &&
        a.encoding == b.encoding)
        return Change::Text;
    if (before.mismatchHundredths != after.mismatchHundredths ||
        before.receiverRate != after.receiverRate)
        return Change::Receiver;
    if (a.physical != b.physical)
        return Change::Physical;
    // Anything not matched above is a Format step, which never merges.
    return Change::Format;
}

} // namespace quarnel::atelier
