// The user-interface services of the Basic run time, behind one interface so
// that the terminal, the tests and the desktop program each supply their own.
#pragma once

#include "shell/runtime/Variant.h"

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace tnwk {

// Message box styles and answers, with the Basic constants' values.
enum MsgBoxStyle : long {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};
enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7
};

// Screen.MousePointer values used by the add-in.
enum MousePointer : int { vbDefault = 0, vbHourglass = 11, vbCustom = 99 };

// Whether the shell may open this address: only http, https and mailto
// addresses (any letter case) without control characters are ever opened.
bool IsOpenableAddress(const Text& address);

class UiServices {
public:
    virtual ~UiServices() = default;
    virtual int MsgBox(const Text& prompt, long style, const Text& title) = 0;
    virtual void Beep() = 0;
    // Runs pending window events; where the Cancel of a run is delivered.
    virtual void DoEvents() = 0;
    virtual void ClipboardSetText(const Text& text) = 0;
    virtual Text ClipboardGetText() = 0;
    virtual void SetMousePointer(int pointer) = 0;
    virtual int GetMousePointer() = 0;
    // The shell's "open" verb; only http, https and mailto addresses are opened.
    // Returns false when nothing was opened.
    virtual bool ShellOpen(const Text& address) = 0;
    // The help engine: shows the help file (command 15 = the topics dialog).
    virtual bool ShowHelp(const Text& helpFile, long command, long data) = 0;
    // Plays a wave sound (bytes of a .wav file); silent where there is no device.
    virtual void PlaySound(const std::vector<unsigned char>& wave, bool loop) = 0;
    virtual void StopSound() = 0;
};

// The services of this process. Defaults to the terminal implementation.
UiServices& Ui();
// Replaces the services; returns the previous ones.
std::unique_ptr<UiServices> SetUi(std::unique_ptr<UiServices> ui);

// The terminal: prompts on /dev/tty when one is attached; without one each
// message box answers its style's default button. Beep writes BEL to a
// terminal. DoEvents delivers a pending Ctrl+C to the handler set below.
class TerminalUi : public UiServices {
public:
    int MsgBox(const Text& prompt, long style, const Text& title) override;
    void Beep() override;
    void DoEvents() override;
    void ClipboardSetText(const Text& text) override { clipboard_ = text; }
    Text ClipboardGetText() override { return clipboard_; }
    void SetMousePointer(int p) override { pointer_ = p; }
    int GetMousePointer() override { return pointer_; }
    bool ShellOpen(const Text& address) override;
    bool ShowHelp(const Text& helpFile, long command, long data) override;
    void PlaySound(const std::vector<unsigned char>&, bool) override {}
    void StopSound() override {}

private:
    Text clipboard_;
    int pointer_ = vbDefault;
};

// The default button's answer for a message box style (no terminal, closing box).
int DefaultAnswer(long style);

// For tests: records every call and answers message boxes from a queue
// (the style's default button when the queue is empty).
class ScriptedUi : public UiServices {
public:
    struct Box {
        Text Prompt;
        long Style;
        Text Title;
    };
    std::deque<int> Answers;
    std::vector<Box> Boxes;
    int Beeps = 0;
    int DoEventsCalls = 0;
    std::vector<Text> Opened;
    std::vector<Text> HelpShown;
    Text Clipboard;
    int Pointer = vbDefault;
    // Runs inside DoEvents: a test's stand-in for events that arrive then.
    std::function<void()> OnDoEvents;

    int MsgBox(const Text& prompt, long style, const Text& title) override;
    void Beep() override { ++Beeps; }
    void DoEvents() override;
    void ClipboardSetText(const Text& text) override { Clipboard = text; }
    Text ClipboardGetText() override { return Clipboard; }
    void SetMousePointer(int p) override { Pointer = p; }
    int GetMousePointer() override { return Pointer; }
    bool ShellOpen(const Text& address) override;
    bool ShowHelp(const Text& helpFile, long command, long) override;
    void PlaySound(const std::vector<unsigned char>&, bool) override {}
    void StopSound() override {}
};

// Free functions, so that callers read like Basic.
inline int MsgBox(const Text& prompt, long style, const Text& title) {
    return Ui().MsgBox(prompt, style, title);
}
inline void Beep() {
    Ui().Beep();
}
inline void DoEvents() {
    Ui().DoEvents();
}

// Now: the current local date and time as an OLE date.
Variant Now();
// TypeName, IsNumeric, Val as the run time defines them.
bool IsNumeric(const Text& s);
double Val(const Text& s);

// The interrupt (Ctrl+C) as the terminal delivers it: a handler that DoEvents
// calls once per pending interrupt. Installing the handler installs SIGINT.
void SetInterruptHandler(std::function<void()> handler);

} // namespace tnwk
