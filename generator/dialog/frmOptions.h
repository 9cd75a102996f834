// The Options dialog: the seven generation options as check boxes on two
// tabs, General and Code Generation, read from the settings store when the
// dialog loads and written back on OK.
//
// The main window keeps one instance for as long as the add-in is loaded and
// shows it modally (Show(vbModal, owner)); OK and Cancel only hide it. Every
// showing reads the stored values afresh, so boxes left after Cancel never
// overwrite values changed meanwhile.
#pragma once

#include "controls/ctlPropertyPage.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "shell/runtime/ErrorTrap.h"

namespace tnwk {

class frmOptions : public forms::Form {
public:
    frmOptions();

    // The help file's topic of this dialog: its heading carries "(topic 1201)".
    static constexpr long kHelpTopic = 1201;

    void Form_Load() override;
    void Form_Activate() override;
    void prpMain_OnButtonClick(long& button, bool& cancel);
    // "Number Lines as in the Source File" is enabled while lines are numbered.
    void FollowUseLineNo();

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
    forms::CheckBox& chkLineNoStyle;
    forms::CheckBox& chkCommentOut;

private:
    // The check box of each option, in the order the options load and save.
    std::vector<forms::CheckBox*> OptionBoxes();
    void ReadBoxes(ErrorTrap& trap);

    bool loadedNow_ = false;
};

} // namespace tnwk
