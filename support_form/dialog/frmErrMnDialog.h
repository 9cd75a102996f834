// The "Run-Time Error" dialog of the support form on the desktop: the report
// in a read-only text box, Abort, Retry, Ignore and Copy, and the logo that
// links to the product's home page.
#pragma once

#include "forms/Controls.h"
#include "forms/Form.h"
#include "support_form/frmErrMn.h"

namespace tnwk {

// The window. Abort, Retry and Ignore close it with their index; Copy puts the
// report on the clipboard through the support form and leaves it open; Escape
// answers Abort, the close box Ignore (as the template copy does).
class frmErrMnDialog : public forms::Form {
public:
    explicit frmErrMnDialog(frmErrMn& form);

    void Form_QueryUnload(int& cancel, int unloadMode) override;
    void cmdCommands_Click(int index);
    void imgPowered_Click();

    // The index of the button that closed the dialog (0 until one did).
    int Closed() const { return closed_; }

    forms::Image& imgNotify;
    forms::MultiLineTextBox& txtOutput;
    forms::ControlArray<forms::CommandButton> cmdCommands{*this, "cmdCommands"};
    forms::Image& imgPowered;

private:
    frmErrMn& form_;
    int closed_ = 0;
};

// Shows each report in a new dialog, modally, and returns the button's index.
class QtReportPresenter : public ReportPresenter {
public:
    int ShowModal(frmErrMn& form, const Text& text) override;
    // A report made while the dialog shows replaces its text.
    void Update(const Text& text) override;

private:
    frmErrMnDialog* showing_ = nullptr;
};

} // namespace tnwk
