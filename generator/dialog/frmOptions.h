// The Options dialog: the seven generation options as check boxes on two
// tabs, General and Code Generation, read from the settings store when the
// dialog loads and written back on OK.
//
// The main window keeps one instance for as long as the add-in is loaded and
// shows it modally (Show(vbModal, owner)); OK and Cancel only hide it, so a
// later showing presents the boxes as they were left.
#pragma once

#include "controls/ctlPropertyPage.h"
#include "forms/Controls.h"
#include "forms/Form.h"

namespace tnwk {

class frmOptions : public forms::Form {
public:
    frmOptions();

    void Form_Load() override;
    void prpMain_OnButtonClick(long& button, bool& cancel);

    ctlPropertyPage& prpMain;
    forms::PictureBox& picGeneral;
    forms::CheckBox& chkShowProgress;
    forms::CheckBox& chkMakeEXE;
    forms::PictureBox& picCode;
    forms::Frame& fraDump;
    forms::CheckBox& chkDumpVariable;
    forms::CheckBox& chkDumpArgument;
    forms::CheckBox& chkUseCallStack;
    forms::CheckBox& chkUseLineNo;
    forms::CheckBox& chkCommentOut;

private:
    // The check box of each option, in the order the options load and save.
    std::vector<forms::CheckBox*> OptionBoxes();
};

} // namespace tnwk
