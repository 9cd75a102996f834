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
#include <functional>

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

    // A step of the command without progress of its own (loading the
    // project, saving it): its caption alone, drawn until the next phase,
    // the walk's busy state, or EndPhase.
    void Phase(const Text& caption);
    void EndPhase();

    // The code page of the names the captions carry (the project's; empty:
    // Windows-1252). They are shown in the terminal's: UTF-8 unless the
    // locale (LC_ALL, LC_CTYPE, LANG) names another character set.
    void SetNameCodePage(const Text& codePage);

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
    Text phase_;
    std::function<Text(const Text&)> shown_; // a caption as the terminal shows it
    long max_ = 0;
    long value_ = 0;
    int lastPercent_ = -1;
    std::chrono::steady_clock::time_point lastDraw_{};
};

} // namespace tnwk
