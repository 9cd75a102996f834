/*
 * Builds the main tool window's toolbar, progress panel and image list in the constructor, and
 * fills in texts and images when the document initialises. A toolbar click records its key and
 * clears the last report. It then either runs a generation command through a CommandContext that
 * uses this window as its progress display, or reads the options and opens a dialog, help or the
 * project information window. While a run is busy, Progressing shows the panel and disables the
 * commands that must not restart. The connection's objects are held weakly, so every use checks
 * that they still exist.
 */
#include "shell/addin/docMain.h"

#include "about/frmAbout.h"
#include "controls/ColourValues.h"
#include "forms/Platform.h"
#include "generator/Engine.h"
#include "generator/dialog/frmOptions.h"
#include "project_info/window/docProjectInformation.h"
#include "shell/addin/AddInObjects.h"
#include "shell/addin/Connect.h"
#include "shell/runtime/App.h"
#include "shell/runtime/ErrorTrap.h"
#include "shell/runtime/Settings.h"
#include "shell/runtime/StringTable.h"
#include "shell/runtime/UiServices.h"
#include "support_form/frmErrMn.h"
#include "util/window/WindowHelpers.h"

namespace tnwk {

namespace {

constexpr const char* kModule = "docMain";

// The toolbar, left to right: key (empty for a separator) and Tag.
struct ButtonDesign {
    const char* Key;
    const char* Tag;
};
// The order here is the toolbar's order. The constructor adds one button per entry, a separator
// for each empty key, and an image named after each non-empty key.
constexpr ButtonDesign kButtons[] = {
    {"InsertAll", "1402"},
    {"RemoveAll", "1403"},
    {"", ""},
    {"InsertOne", "1404"},
    {"RemoveOne", "1405"},
    {"", ""},
    {"Options", "1406"},
    {"", ""},
    {"ProjectInformation", "1407"},
    {"ShowErrForm", "1410"},
    {"", ""},
    {"About", "1408"},
    {"Help", "1409"},
};

// The commands a run must not start again while it is busy.
constexpr const char* kBusyDisabled[] = {"InsertAll", "RemoveAll", "InsertOne",
                                         "RemoveOne", "Options",   "ProjectInformation"};

// Design properties of the progress bar, handed over in a bag when the control is added.
// DocMainTest expects a solid bar in the title-bar colour with a white caption.
forms::PropertyBag ProgressDesign() {
    forms::PropertyBag bag;
    bag.WriteProperty("Style", Variant(1L));
    bag.WriteProperty("ForeColor", ColourValue(forms::vbActiveTitleBar));
    bag.WriteProperty("CaptionColor", ColourValue(forms::vbWhite));
    forms::StdFont font;
    font.Name = "MS Sans Serif";
    font.Size = 8.25;
    bag.WriteProperty("Font", forms::FontValue(font));
    return bag;
}

} // namespace

// Sizes are in twips. picBase starts at left 4470, to the right of the 4185-wide toolbar, and the
// progress bar and Cancel are its children.
docMain::docMain()
    : tbrMain(Add<forms::Toolbar>("tbrMain", nullptr, 0, 0, 4185, 405)),
      picBase(Add<forms::PictureBox>("picBase", nullptr, 4470, 0, 3090, 405)),
      pbrMain(Add<ctlProgress>("pbrMain", &picBase, 120, 60, 1605, 270, ProgressDesign())),
      cmdCancel(Add<forms::CommandButton>("cmdCancel", &picBase, 1800, 60, 1110, 285)),
      imlMain(Add<forms::ImageList>("imlMain")) {
    Move(0, 0, 7560, 405);
    cmdCancel.SetCaption("#");
    cmdCancel.SetTag("1401");
    for (const ButtonDesign& b : kButtons) {
        forms::ToolbarButton& button = tbrMain.AddButton(
            b.Key, *b.Key ? forms::ToolbarButton::tbrDefault : forms::ToolbarButton::tbrSeparator);
        button.SetTag(b.Tag);
        // Separators get no picture, so imlMain holds one image per command key.
        if (*b.Key) imlMain.Add(b.Key, forms::Picture{b.Key});
    }
    tbrMain.ButtonClick = [this](forms::ToolbarButton& b) { tbrMain_ButtonClick(b); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    picBase.Resize = [this] { picBase_Resize(); };
}

docMain::~docMain() = default;

void docMain::UserDocument_Initialize() {
    ErrorTrap trap(kModule, "Sub UserDocument_Initialize");
    trap([&] { LoadFormTexts(*this, true); });
    trap([&] {
        const forms::StdFont font = Font();
        for (forms::Control* c : Controls())
            LoadControlTexts(*c, &font, true);
    });
    trap([&] {
        // The image list is attached before the loop, so each SetImage can find the picture stored
        // under the button's key. Separators, with empty keys, are left without one.
        tbrMain.SetImageList(&imlMain);
        for (long i = 1; i <= tbrMain.ButtonCount(); ++i) {
            forms::ToolbarButton& b = tbrMain.Button(i);
            if (!b.Key().empty()) b.SetImage(b.Key());
        }
    });
    trap([&] { picBase.SetVisible(false); });
    trap([&] { TBMakeFlat(tbrMain, false); });
}

// ---------------------------------------------------------------- commands

namespace {
// Shared by every docMain in the process and never reset, so a front end can compare the count
// before and after a click.
unsigned long gCommandsStarted = 0;
}

unsigned long docMain::CommandsStarted() {
    return gCommandsStarted;
}

void docMain::tbrMain_ButtonClick(forms::ToolbarButton& Button) {
    ErrorTrap trap(kModule, "Sub tbrMain_ButtonClick");
    trap([&] {
        // The key and the count are recorded before the command runs, so they change even when the
        // command itself fails.
        m_LastCommand = Button.Key();
        ++gCommandsStarted;
    });
    // Every click, About and Help included, starts afresh: the last command's
    // report is gone, and the options are read again (a value that cannot be
    // read is reported whichever button was clicked).
    lastReport_ = {};
    trap([&] {
        const Text& key = Button.Key();
        // A command on the project the environment has open, reported on the
        // add-in's own support form, shown on this window.
        const std::shared_ptr<AddInObjects> objects = objects_.lock();
        // Runs a command with a fresh context. The report is kept only when the command returns,
        // so a command that throws leaves the cleared report in place. shared_from_this requires
        // the window to be owned by a shared_ptr.
        auto run = [&](auto&& command) {
            CommandContext context(objects ? objects->VBInstance : nullptr);
            context.ReportThrough(SupportForm());
            context.Progress = shared_from_this();
            command(context);
            lastReport_ = std::move(context.Report);
        };
        auto generate = [&](GenerationCommand command) {
            run([&](CommandContext& c) { RunGenerationCommand(c, command); });
        };
        if (key == "InsertAll") {
            generate(GenerationCommand::InsertAll);
        } else if (key == "RemoveAll") {
            generate(GenerationCommand::RemoveAll);
        } else if (key == "InsertOne") {
            generate(GenerationCommand::InsertOne);
        } else if (key == "RemoveOne") {
            generate(GenerationCommand::RemoveOne);
        } else if (key == "ShowErrForm") {
            run([&](CommandContext& c) { FindSupportForm(c, true); });
        } else {
            // Only the commands that are not generation commands read the options here; an unknown
            // key reads them and does nothing else.
            lastReport_.Options = ReadGenerationOptions();
            if (key == "About") {
                frmAbout about;
                about.Show(forms::vbModal, this);
            } else if (key == "Options") {
                if (!options_) options_ = std::make_unique<frmOptions>();
                options_->Show(forms::vbModal, this);
            } else if (key == "Help") {
                forms::api::WinHelp(0, App().HelpFile, forms::api::HELP_TAB, 0);
            } else if (key == "ProjectInformation") {
                vbide::Window& window = Ref(Ref(objects).winProjectInformation);
                // A click toggles the window. The statistics are recounted only when this click
                // made it visible, so hiding costs no count.
                window.SetVisible(!window.Visible());
                if (window.Visible()) Ref(objects->ProjectInformationDocument).Refresh();
            }
        }
    });
}

void docMain::cmdCancel_Click() {
    ErrorTrap trap(kModule, "Sub cmdCancel_Click");
    trap([&] {
        // The second button, No, is the default; only Yes raises OnCancel.
        if (MsgBox(LoadResString(20501), vbYesNo | vbExclamation | vbDefaultButton2, App().Title) ==
            vbYes)
            RaiseOnCancel();
    });
}

// ---------------------------------------------------------- progress display

void docMain::Progressing(bool& bOn) {
    ErrorTrap trap(kModule, "Sub Progressing");
    trap([&] {
        // Val of the stored text must equal 1. An absent value defaults to 1 and gives bars, while
        // 0, 2 or a non-number such as x give text mode. The option is read on every call, so a
        // changed option applies to the next run.
        m_ShowProgress = Val(GetSetting(App().Title, "Options", "ShowProgress", "1")) == 1;
    });
    trap([&] {
        forms::StdFont font = pbrMain.Font();
        if (m_ShowProgress) {
            font.Bold = false;
            pbrMain.SetFont(font);
            pbrMain.SetBorder(ctlProgress::prgSunken);
        } else {
            // Plain text mode: no border, no bar, a bold "Processing...".
            font.Bold = true;
            pbrMain.SetFont(font);
            pbrMain.SetBorder(ctlProgress::prgNone);
            pbrMain.SetValue(0);
            // In text mode the caption shows the resource text while busy and is cleared when the
            // run ends.
            pbrMain.SetCaption(bOn ? LoadResString(20006) : Text());
        }
    });
    trap([&] { picBase.SetVisible(bOn); });
    trap([&] {
        // Only the commands in kBusyDisabled are switched; ShowErrForm, About and Help stay usable
        // during a run.
        for (const char* key : kBusyDisabled)
            tbrMain.Button(key).SetEnabled(!bOn);
    });
    trap([&] {
        const std::shared_ptr<AddInObjects> objects = objects_.lock();
        // The project information window's own buttons follow the same busy state, as long as the
        // connection and that document still exist.
        if (objects && objects->ProjectInformationDocument) {
            bool enable = !bOn;
            objects->ProjectInformationDocument->EnableButtons(enable);
        }
    });
}

void docMain::SetText(std::int16_t, const Variant& value) {
    ErrorTrap trap(kModule, "Property Let Text");
    trap([&] {
        if (m_ShowProgress) pbrMain.SetCaption(value.ToText());
    });
}

// Like Text and Step, this is ignored in text mode, so the bar's Max stays as it was.
void docMain::SetMax(long value) {
    ErrorTrap trap(kModule, "Property Let Max");
    trap([&] {
        if (m_ShowProgress) pbrMain.SetMax(value);
    });
}

void docMain::Step() {
    ErrorTrap trap(kModule, "Sub Step");
    trap([&] {
        if (m_ShowProgress) pbrMain.Step();
    });
}

// ------------------------------------------------------------- window events

void docMain::UserDocument_Hide() {
    ErrorTrap trap(kModule, "Sub UserDocument_Hide");
    trap([&] {
        const std::shared_ptr<AddInObjects> objects = objects_.lock();
        // Either weak pointer may be expired after disconnection, and then hiding changes nothing.
        // Otherwise the menu entry is recaptioned to Show.
        if (const auto connection = objects ? objects->Connection.lock() : nullptr)
            connection->UpdateUI();
    });
}

void docMain::UserDocument_KeyDown(int& keyCode, int shift) {
    ErrorTrap trap(kModule, "Sub UserDocument_KeyDown");
    trap([&] { ForwardAltKey(*this, keyCode, shift); });
}

void docMain::UserDocument_Resize() {
    // A step that fails (a negative width in a very narrow window) is skipped.
    QuietTrap quiet;
    // The panel's width is what the toolbar and a 100-twip gap leave: 7560 - (4185 + 100) = 3275.
    // At 4000 the result is negative, the step fails and the old width stays.
    quiet([&] { picBase.SetWidth(ScaleWidth() - (tbrMain.Width() + 100)); });
    // The two bars keep to their edges, as aligned controls do.
    quiet([&] { tbrMain.SetHeight(ScaleHeight()); });
    quiet([&] { picBase.Move(ScaleWidth() - picBase.Width(), 0, picBase.Width(), ScaleHeight()); });
}

void docMain::picBase_Resize() {
    QuietTrap quiet;
    quiet([&] { pbrMain.SetLeft(0); });
    // With a 3275-wide panel the bar gets 3275 - (1110 + 160) = 2005, and Cancel starts at 0 +
    // 2005 + 80 = 2085.
    quiet([&] { pbrMain.SetWidth(picBase.ScaleWidth() - (cmdCancel.Width() + 160)); });
    quiet([&] { cmdCancel.SetLeft(pbrMain.Left() + pbrMain.Width() + 80); });
}

} // namespace tnwk
