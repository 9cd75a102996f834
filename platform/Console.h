// The terminal a person may be sitting at, and Ctrl+C.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace tnwk::platform {

// Whether standard error is a terminal (progress may redraw a line).
bool StandardErrorIsTerminal();

// Whether the process has a terminal at all (even with every standard stream
// redirected).
bool HasTerminal();

// The terminal, opened to talk to a person: only when standard input or
// standard error is a terminal, so that a redirected run never stops to ask.
class Console {
public:
    // Null when no person is there.
    static std::unique_ptr<Console> Open();
    virtual ~Console() = default;
    virtual void Write(std::string_view text) = 0;
    // One line without its break; false at the end of input, on an error, or
    // when Ctrl+C interrupts the wait.
    virtual bool ReadLine(std::string& line) = 0;
};

// Ctrl+C: while watched, an interrupt is only noted (and a pending console
// read returns), to be taken by TakeInterrupt at a safe point; unwatched, it
// ends the program as usual. Switching either way forgets a pending one.
void WatchInterrupts(bool on);
// Whether an interrupt came since the last call; clears it.
bool TakeInterrupt();

// While one lives, the signals that end a program from outside (Ctrl+C,
// SIGTERM, SIGHUP, SIGQUIT; on Windows the console's Ctrl+C, Ctrl+Break and
// close) are only noted: the work in between finishes, or is undone, first.
// When the last one goes, each signal has its disposition of before back,
// and each one noted is acted on as it would have been (which may end the
// program there). Holds may nest and come from several threads.
class SignalHold {
public:
    SignalHold();
    ~SignalHold();
    SignalHold(const SignalHold&) = delete;
    SignalHold& operator=(const SignalHold&) = delete;
    // Whether one came since the first hold began.
    bool Noted() const;
};

} // namespace tnwk::platform
