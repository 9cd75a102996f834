// The run time's user-interface services inside the desktop environment: the
// Qt ones, plus what the environment itself needs to know and what a test
// needs to steer.
#pragma once

#include "forms/QtUi.h"

#include <functional>

namespace tnwk::ide {

class EnvironmentUi : public forms::QtUi {
public:
    // Counts nested DoEvents: while it is above 0 an add-in's command is
    // running and waits for events, and the environment must not close the
    // project under it.
    void DoEvents() override;
    // Answers message boxes instead of showing them when set (tests, and a
    // run without a display).
    int MsgBox(const Text& prompt, long style, const Text& title) override;

    std::function<int(const Text& prompt, long style, const Text& title)> Answer;
    // Runs at the start of every DoEvents (a test's or a demo's hand on a
    // running command); may post events that this DoEvents then delivers.
    std::function<void()> BeforeEvents;
};

// True while some DoEvents of the environment's services is running.
bool InsideDoEvents();

} // namespace tnwk::ide
