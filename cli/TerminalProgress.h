// The terminal as the progress display of a generation run.
//
// On a terminal (standard error is one) it draws one line that it rewrites in
// place: a bar, the caption, the count and the percentage; with the
// "ShowProgress" option off it prints a single "Processing..." line instead.
// When standard error is not a terminal it stays silent, so that only the
// command's summary is printed.
//
// Ctrl+C is its Cancel button: Cancel asks "Do you want to stop this task
// now?" when a terminal is attached (Yes stops) and stops at once without
// one. Stopping raises OnCancel.
#pragma once

#include "generator/ProgressDisplay.h"

#include <chrono>
#include <cstdio>

namespace tnwk {

class TerminalProgress : public ProgressDisplay {
public:
    // out is where the display draws; interactive says whether it is a
    // terminal (the tests pass a file and choose).
    TerminalProgress(std::FILE* out, bool interactive);
    ~TerminalProgress() override;

    void Progressing(bool& bOn) override;
    void SetText(std::int16_t index, const Variant& value) override;
    void SetMax(long value) override;
    void Step() override;

    // The Cancel button. Returns true when the run was told to stop.
    bool Cancel();
    bool Cancelled() const { return cancelled_; }

    // The standard display: standard error, a terminal when isatty says so.
    static std::shared_ptr<TerminalProgress> ForStandardError();

private:
    void Draw(bool force);
    void Clear();

    std::FILE* out_;
    bool interactive_;
    bool showProgress_ = false;
    bool busy_ = false;
    bool drawn_ = false;
    bool cancelled_ = false;
    Text caption_;
    long max_ = 0;
    long value_ = 0;
    int lastPercent_ = -1;
    std::chrono::steady_clock::time_point lastDraw_{};
};

} // namespace tnwk
