// The run time's user-interface services on the desktop: message boxes,
// events, clipboard, mouse pointer, the shell's "open", the help viewer and
// wave sounds.
#pragma once

#include "shell/runtime/UiServices.h"

#include <memory>

namespace tnwk::forms {

class QtUi : public UiServices {
public:
    QtUi();
    ~QtUi() override;

    // A message box with the buttons, icon and default button of the style;
    // returns the answer (vbOK ... vbNo).
    int MsgBox(const Text& prompt, long style, const Text& title) override;
    void Beep() override;
    // Delivers input already posted at every call, and runs a full pass of
    // the event loop (the window system's input, repaints, timers) when the
    // last one is 20 ms old or more.
    void DoEvents() override;
    void ClipboardSetText(const Text& text) override;
    Text ClipboardGetText() override;
    // 0 default, 11 hourglass, 13 arrow with hourglass; others leave the
    // default arrow.
    void SetMousePointer(int pointer) override;
    int GetMousePointer() override;
    // Opens http, https and mailto addresses with the desktop's programs;
    // refuses every other address.
    bool ShellOpen(const Text& address) override;
    // Shows the help text file in the help viewer window; false (and a note in
    // the viewer) when the file cannot be read.
    bool ShowHelp(const Text& helpFile, long command, long data) override;
    // Silent where there is no audio output.
    void PlaySound(const std::vector<unsigned char>& wave, bool loop) override;
    void StopSound() override;

    // The help viewer's current text, for tests.
    Text HelpViewerText() const;
    // The line the help viewer opened at (the heading of the topic asked for).
    Text HelpViewerLine() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tnwk::forms
