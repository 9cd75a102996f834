#include "support_form/dialog/frmErrMnDialog.h"

#include "forms/Platform.h"
#include "util/HomePage.h"

namespace tnwk {

using namespace forms;

frmErrMnDialog::frmErrMnDialog(frmErrMn& form)
    : imgNotify(Add<Image>("imgNotify", nullptr, 120, 120, 480, 480)),
      txtOutput(Add<MultiLineTextBox>("txtOutput", nullptr, 720, 120, 5655, 4935)),
      imgPowered(Add<Image>("imgPowered", nullptr, 720, 5160, 2100, 480)), form_(form) {
    SetCaption("Run-Time Error");
    Move(0, 0, 6570, 5775);
    SetBorderStyle(FormBorder::FixedDialog);
    SetShowInTaskbar(false);
    SetStartUpPosition(StartUp::CenterScreen);

    imgNotify.SetPicture(Picture{"NOTIFY"});
    txtOutput.SetLocked(true);
    txtOutput.SetFont(StdFont{"Courier New", 8.25});
    txtOutput.SetBackColor(vbButtonFace);

    const char* captions[] = {"&Abort", "&Retry", "&Ignore"};
    for (int i = 0; i < 3; ++i)
        cmdCommands.Load(i, nullptr, 3000 + 960L * i, 5280, 855, 375).SetCaption(captions[i]);
    CommandButton& copy = cmdCommands.Load(3, nullptr, 6000, 5280, 375, 375);
    copy.SetPicture(Picture{"COPY"});
    copy.SetToolTipText("Copy");
    // Escape presses Abort; no button is the default one.
    cmdCommands(0).SetCancel(true);
    cmdCommands.OnClick([this](int index) { cmdCommands_Click(index); });

    imgPowered.SetPicture(Picture{"LOGO"});
    imgPowered.SetMousePointer(vbCustomPointer);
    imgPowered.Click = [this] { imgPowered_Click(); };
}

void frmErrMnDialog::cmdCommands_Click(int index) {
    if (index == 3) {
        form_.cmdCommands_Click(3);
        return;
    }
    closed_ = index;
    Unload();
}

void frmErrMnDialog::Form_QueryUnload(int&, int unloadMode) {
    // The close box answers Ignore, as the template copy in users' programs
    // does: a window that was merely closed goes on after the failing
    // statement instead of ending the program (or leaving the handler).
    if (unloadMode == vbFormControlMenu) closed_ = 2;
}

void frmErrMnDialog::imgPowered_Click() {
    // Every failure of this step is ignored.
    try {
        api::ShellExecute(hWnd(), "open", Text(kHomePage), {}, {}, api::SW_SHOWNORMAL);
    } catch (...) {
    }
}

int QtReportPresenter::ShowModal(frmErrMn& form, const Text& text) {
    frmErrMnDialog dialog(form);
    dialog.txtOutput.SetText(text);
    frmErrMnDialog* outer = showing_;
    showing_ = &dialog;
    dialog.Show(vbModal);
    showing_ = outer;
    return dialog.Closed();
}

void QtReportPresenter::Update(const Text& text) {
    if (showing_) showing_->txtOutput.SetText(text);
}

} // namespace tnwk
