// The run time's user-interface services inside the environment, with plain
// Win32 until the add-in's own windows exist there: message boxes owned by
// the environment's main window, the system's beep and clipboard. The
// support form's reports are shown the same way.
#pragma once

#include "shell/runtime/UiServices.h"
#include "support_form/frmErrMn.h"
#include "vb6/ComInterfaces.h"

namespace tnwk::vb6 {

class Win32Ui : public UiServices {
public:
    // `owner` may be null (the box then has no owner); texts are bytes in
    // `codePage`, as the engine holds them.
    Win32Ui(HWND owner, UINT codePage) : owner_(owner), codePage_(codePage) {}

    int MsgBox(const Text& prompt, long style, const Text& title) override;
    void Beep() override;
    // Nothing: no window of the add-in can deliver a Cancel yet, and pumping
    // the environment's messages here would let a second click start a
    // command inside the running one.
    void DoEvents() override {}
    void ClipboardSetText(const Text& text) override;
    Text ClipboardGetText() override;
    void SetMousePointer(int pointer) override;
    int GetMousePointer() override { return pointer_; }
    bool ShellOpen(const Text& address) override;
    // The environment has no help engine for the add-in's old help file.
    bool ShowHelp(const Text&, long, long) override { return false; }
    void PlaySound(const std::vector<unsigned char>&, bool) override {}
    void StopSound() override {}

private:
    HWND owner_;
    UINT codePage_;
    int pointer_ = vbDefault;
};

// The support form's report as a message box asking Abort, Retry or Ignore.
class MessageBoxReportPresenter : public ReportPresenter {
public:
    int ShowModal(frmErrMn& form, const Text& text) override;
};

// While alive, Ui() is `ui`; the services before come back at its end.
class UiScope {
public:
    explicit UiScope(std::unique_ptr<UiServices> ui) : previous_(SetUi(std::move(ui))) {}
    ~UiScope() { SetUi(std::move(previous_)); }
    UiScope(const UiScope&) = delete;
    UiScope& operator=(const UiScope&) = delete;

private:
    std::unique_ptr<UiServices> previous_;
};

} // namespace tnwk::vb6
