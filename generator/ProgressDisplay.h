// The progress display that a generation run drives: the main tool window on
// the desktop, the terminal for the command line.
//
// The driver switches it busy and idle (Progressing), gives it a caption
// (SetText), a number of steps (SetMax) and advances it (Step). The display
// raises OnCancel when the user confirms that the run should stop; every
// driver that holds the display hears it.
#pragma once

#include "shell/runtime/Variant.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace tnwk {

class ProgressDisplay {
public:
    using CancelHandler = std::function<void()>;

    virtual ~ProgressDisplay() = default;

    // Enters (true) or leaves (false) the busy state.
    virtual void Progressing(bool& bOn) = 0;
    // The progress caption; index is not used (the driver passes 0).
    virtual void SetText(std::int16_t index, const Variant& value) = 0;
    virtual void SetMax(long value) = 0;
    virtual void Step() = 0;

    // The OnCancel event. A listener keeps its id to stop listening.
    int ListenOnCancel(CancelHandler handler);
    void StopListening(int id);

protected:
    // Raises OnCancel to every listener, in the order they began listening.
    // A listener may stop listening (or another may start) while it runs.
    void RaiseOnCancel();

private:
    struct Listener {
        int Id;
        CancelHandler Handler;
    };
    std::vector<Listener> listeners_;
    int nextId_ = 1;
};

} // namespace tnwk
