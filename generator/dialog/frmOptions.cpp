#include "generator/dialog/frmOptions.h"

#include "forms/Platform.h"
#include "generator/GenerationOptions.h"
#include "shell/runtime/App.h"
#include "shell/runtime/Err.h"
#include "shell/runtime/ErrorTrap.h"
#include "shell/runtime/StringTable.h"
#include "util/window/WindowHelpers.h"

#include <utility>

namespace tnwk {

using namespace forms;

namespace {

const char* const kModule = "frmOptions";

// A check box whose caption is the string-table entry with this number.
CheckBox& Tagged(CheckBox& box, const char* tag) {
    box.SetTag(tag);
    box.SetCaption("#");
    return box;
}

} // namespace

frmOptions::frmOptions()
    : prpMain(Add<ctlPropertyPage>("prpMain", nullptr, 0, 0, 4575, 4455)),
      picGeneral(Add<PictureBox>("picGeneral", nullptr, 240, 480, 4095, 3255)),
      chkShowProgress(
          Tagged(Add<CheckBox>("chkShowProgress", &picGeneral, 120, 360, 3855, 435), "1208")),
      chkMakeEXE(Tagged(Add<CheckBox>("chkMakeEXE", &picGeneral, 120, 1320, 3735, 255), "1210")),
      picCode(Add<PictureBox>("picCode", nullptr, 240, 480, 4095, 3255)),
      fraDump(Add<Frame>("fraDump", &picCode, 120, 240, 3855, 1215)),
      chkDumpVariable(
          Tagged(Add<CheckBox>("chkDumpVariable", &fraDump, 240, 360, 3495, 255), "1203")),
      chkDumpArgument(
          Tagged(Add<CheckBox>("chkDumpArgument", &fraDump, 240, 720, 3495, 255), "1204")),
      chkUseCallStack(
          Tagged(Add<CheckBox>("chkUseCallStack", &picCode, 120, 1800, 3855, 315), "1209")),
      chkUseLineNo(Tagged(Add<CheckBox>("chkUseLineNo", &picCode, 120, 2160, 3855, 255), "1206")),
      // LineNoStyle: under the box it refines, indented.
      chkLineNoStyle(
          Tagged(Add<CheckBox>("chkLineNoStyle", &picCode, 360, 2430, 3615, 255), "1212")),
      chkCommentOut(
          Tagged(Add<CheckBox>("chkCommentOut", &picCode, 120, 2730, 3855, 495), "1211")) {
    SetTag("1201");
    SetCaption("#");
    fraDump.SetTag("1202");
    fraDump.SetCaption("#");
    Move(0, 0, 4620, 4470);
    SetBorderStyle(FormBorder::FixedDialog);
    SetControlBox(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(StartUp::CenterScreen);
    SetHelpContextID(kHelpTopic); // F1, as the Help button
    prpMain.OnButtonClick = [this](long& button, bool& cancel) {
        prpMain_OnButtonClick(button, cancel);
    };
    // The style of the numbers means something only while lines are numbered.
    chkUseLineNo.Click = [this] { FollowUseLineNo(); };
}

void frmOptions::FollowUseLineNo() {
    chkLineNoStyle.SetEnabled(chkUseLineNo.Value() == vbChecked);
}

std::vector<CheckBox*> frmOptions::OptionBoxes() {
    // The order of kOptionKeys: DumpArgument, DumpVariable, UseLineNo,
    // ShowProgress, UseCallStack, MakeEXE, CommentOut, LineNoStyle.
    return {&chkDumpArgument, &chkDumpVariable, &chkUseLineNo,  &chkShowProgress,
            &chkUseCallStack, &chkMakeEXE,      &chkCommentOut, &chkLineNoStyle};
}

void frmOptions::Form_Load() {
    ErrorTrap trap(kModule, "Sub Form_Load");
    trap([&] { LoadFormTexts(*this, true); });
    trap([&] { prpMain.AddPages({&picGeneral, &picCode}); });
    trap([&] { prpMain.AddTitles({LoadResString(1207), LoadResString(1205)}); });
    ReadBoxes(trap);
    loadedNow_ = true;
}

void frmOptions::Form_Activate() {
    // The settings may have changed since the last showing (tnwk options,
    // another instance): every showing presents what is stored, so that a
    // later OK never writes back stale boxes.
    if (std::exchange(loadedNow_, false)) return;
    ErrorTrap trap(kModule, "Sub Form_Activate");
    ReadBoxes(trap);
}

void frmOptions::ReadBoxes(ErrorTrap& trap) {
    const std::vector<CheckBox*> boxes = OptionBoxes();
    for (size_t i = 0; i < boxes.size() && !trap.Left(); ++i) {
        const OptionKey& option = kOptionKeys[i];
        trap([&] {
            // The stored text as a 16-bit integer: a text that is no number fails here.
            const long value = Variant(ReadOptionText(option.Key, option.Default)).ToLong();
            if (value < -32768 || value > 32767) RaiseError(6);
            boxes[i]->SetValue(static_cast<int>(value));
        });
    }
    trap([&] { FollowUseLineNo(); });
}

void frmOptions::prpMain_OnButtonClick(long& button, bool&) {
    ErrorTrap trap(kModule, "Sub prpMain_OnButtonClick");
    switch (button) {
    case ctlPropertyPage::pgOK: {
        // Every key, changed or not.
        const std::vector<CheckBox*> boxes = OptionBoxes();
        for (size_t i = 0; i < boxes.size() && !trap.Left(); ++i)
            trap([&] { SaveOption(kOptionKeys[i].Key, boxes[i]->Value()); });
        break;
    }
    case ctlPropertyPage::pgHelp:
        // At the topic of this dialog, not at the contents.
        trap([&] { api::WinHelp(0, App().HelpFile, api::HELP_CONTEXT, kHelpTopic); });
        break;
    default: // Cancel writes nothing
        break;
    }
}

} // namespace tnwk
