/*
 * Keeps the OnCancel listeners under increasing ids and raises the event to a snapshot of them,
 * skipping any that stopped listening meanwhile.
 */
#include "generator/ProgressDisplay.h"

#include <algorithm>

namespace tnwk {

int ProgressDisplay::ListenOnCancel(CancelHandler handler) {
    listeners_.push_back({nextId_, std::move(handler)});
    return nextId_++;
}

void ProgressDisplay::StopListening(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.Id == id; });
}

void ProgressDisplay::RaiseOnCancel() {
    // A handler that starts listening while the event is raised is not called this time.
    const std::vector<Listener> now = listeners_;
    for (const Listener& l : now) {
        const bool stillListening = std::any_of(listeners_.begin(), listeners_.end(),
                                                [&](const Listener& x) { return x.Id == l.Id; });
        if (stillListening && l.Handler) l.Handler();
    }
}

} // namespace tnwk
