// The Options dialog against a real settings file in a temporary folder.
#include "generator/dialog/frmOptions.h"

#include "forms/testing/User.h"
#include "shell/runtime/Settings.h"
#include "testing/SupportFormFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace tnwk;
using namespace tnwk::forms;
using namespace tnwk::testing;

namespace {

// The option keys in the order the dialog loads and saves them, which is also the order Ticks
// returns the boxes in, so that index i of either names the same option.
const char* const kKeys[] = {"DumpArgument", "DumpVariable", "UseLineNo",  "ShowProgress",
                             "UseCallStack", "MakeEXE",      "CommentOut", "LineNoStyle"};

// Each test gets its own settings store: the fixture's temporary folder stands in for the user's
// configuration folder, and the environment is put back afterwards.
class OptionsDialog : public tnwk::testing::SupportFormFixture {
protected:
    void SetUp() override {
        SupportFormFixture::SetUp();
        // The earlier value, or its absence, is kept so that TearDown can restore exactly that;
        // unsetting a variable that was only empty would not be the same.
        const char* old = std::getenv("XDG_CONFIG_HOME");
        savedConfig_ = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
        // Stored reads the section under this same application name.
        App().Title = "Tarnwick Add-In";
        App().HelpFile = dir_ / "tnwk.HLP";
    }
    void TearDown() override {
        if (savedConfig_)
            ::setenv("XDG_CONFIG_HOME", savedConfig_->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        SupportFormFixture::TearDown();
    }
    // "<missing>" is returned for a key that was never written, so a test can tell an absent key
    // from a stored "0".
    Text Stored(const char* key) {
        return GetSetting("Tarnwick Add-In", "Options", key, "<missing>");
    }
    // The boxes' values in kKeys order, to compare with a whole row of expected ticks at once.
    std::vector<int> Ticks(frmOptions& d) {
        return {d.chkDumpArgument.Value(), d.chkDumpVariable.Value(), d.chkUseLineNo.Value(),
                d.chkShowProgress.Value(), d.chkUseCallStack.Value(), d.chkMakeEXE.Value(),
                d.chkCommentOut.Value(),   d.chkLineNoStyle.Value()};
    }
    // The settings file's raw text, for checks of the order in which keys were written.
    Text SettingsText() {
        std::ifstream in(SettingsFilePath());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::optional<std::string> savedConfig_;
};

// Shows the dialog as the add-in does and waits until it has the keyboard.
// (The offscreen platform activates a window only on its first showing; a
// window system activates it at every showing, which this stands in for.)
void ShowActive(frmOptions& d) {
    d.Show();
    ActivateWindow(d);
}

// The name of the control that has the focus ("tabMain" for its row of tabs,
// "cmdButtons(1)" for an element of an array).
Text Focused(frmOptions& d) {
    // The form's own controls plus the property page's, since the tab row and the buttons belong
    // to the page.
    std::vector<Control*> all = d.Controls();
    all.insert(all.end(), d.prpMain.Controls().begin(), d.prpMain.Controls().end());
    // Walks up from the focused control through its containers until it reaches a control of this
    // dialog, so focus on an inner part of a control still names that control.
    for (Control* c = FocusedControl(); c; c = c->Container())
        if (std::find(all.begin(), all.end(), c) != all.end())
            return c->Index() < 0 ? c->Name() : c->Name() + "(" + std::to_string(c->Index()) + ")";
    return "(nothing)";
}

} // namespace

// With nothing stored, each box shows its default, and OK (button 0) writes every key even though
// none changed.
TEST_F(OptionsDialog, AnEmptyStoreShowsTheDefaultsAndOkWritesThemAll) {
    frmOptions d;
    WhenModalShows([&] {
        EXPECT_EQ(Ticks(d), (std::vector<int>{1, 1, 1, 1, 0, 0, 0, 0}));
        // WhenModalShows runs this while the modal Show below is waiting; the click hides the
        // dialog and lets Show return.
        d.prpMain.cmdButtons(0).PerformClick();
    });
    d.Show(vbModal);
    EXPECT_FALSE(d.Visible());
    const std::vector<Text> expected = {"1", "1", "1", "1", "0", "0", "0", "0"};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(Stored(kKeys[i]), expected[i]) << kKeys[i];
    // Written in the dialog's order; the inserter's "MakeExe" finds "MakeEXE".
    const Text file = SettingsText();
    // Each key's first position must be greater than the previous key's, which holds only if the
    // keys were written in kKeys order.
    size_t last = 0;
    for (const char* key : kKeys) {
        const size_t at = file.find(key);
        ASSERT_NE(at, Text::npos) << key;
        EXPECT_GT(at, last) << key;
        last = at;
    }
    // The lookup ignores case: the key was written as "MakeEXE" and is found as "MakeExe".
    EXPECT_EQ(GetSetting("Tarnwick Add-In", "Options", "MakeExe", "?"), "0");
    // No error box was shown while loading or saving.
    EXPECT_TRUE(presenter_->Shown.empty());
}

TEST_F(OptionsDialog, StoredValuesAreShownAndOkWritesTheBoxes) {
    // A key written in another case still reaches its box: "MakeExe" sets chkMakeEXE, the
    // fifth-from-last tick below.
    SaveSetting("Tarnwick Add-In", "Options", "MakeExe", "1");
    SaveSetting("Tarnwick Add-In", "Options", "DumpArgument", "0");
    SaveSetting("Tarnwick Add-In", "Options", "CommentOut", "1");
    frmOptions d;
    d.Show();
    EXPECT_EQ(Ticks(d), (std::vector<int>{0, 1, 1, 1, 0, 1, 1, 0}));
    d.chkUseCallStack.SetValue(vbChecked);
    d.chkShowProgress.SetValue(vbUnchecked);
    d.prpMain.cmdButtons(0).PerformClick();
    EXPECT_FALSE(d.Visible());
    EXPECT_EQ(Stored("UseCallStack"), "1");
    EXPECT_EQ(Stored("ShowProgress"), "0");
    EXPECT_EQ(Stored("MakeEXE"), "1");
    EXPECT_EQ(Stored("DumpArgument"), "0");
}

// Escape acts as Cancel: the box change is dropped and not even the settings file is created.
TEST_F(OptionsDialog, CancelWritesNothingAndEveryShowingReadsTheStoreAfresh) {
    frmOptions d;
    ShowActive(d);
    d.chkMakeEXE.SetValue(vbChecked);
    PressKey(vbKeyEscape);
    EXPECT_FALSE(d.Visible());
    EXPECT_FALSE(std::filesystem::exists(SettingsFilePath()));
    for (const char* key : kKeys)
        EXPECT_EQ(Stored(key), "<missing>");

    // Changed meanwhile (tnwk options): the next showing shows the store, and
    // its OK keeps the value changed meanwhile and not the box left after Cancel.
    SaveSetting("Tarnwick Add-In", "Options", "DumpVariable", "0");
    // This second showing runs Form_Activate's ReadBoxes, so MakeEXE goes back to its stored
    // default 0 and DumpVariable shows the value saved meanwhile.
    ShowActive(d);
    EXPECT_EQ(d.chkMakeEXE.Value(), vbUnchecked);
    EXPECT_EQ(d.chkDumpVariable.Value(), vbUnchecked);
    // Return presses OK, which writes the fresh boxes, not the one left checked before Cancel.
    PressKey(vbKeyReturn);
    EXPECT_FALSE(d.Visible());
    EXPECT_EQ(Stored("MakeEXE"), "0");
    EXPECT_EQ(Stored("DumpVariable"), "0");
}

TEST_F(OptionsDialog, EnterPressesOkOrTheFocusedButtonWhereverTheFocusIs) {
    struct Case {
        int tabs; // Tab presses after the dialog opens
        const char* focused;
        bool hidden;
        bool written;
        bool help;
    };
    // Tab counts from the dialog's first focus, the tab row: 1 reaches the first box, 3 reaches
    // OK, then Cancel and Help; only Help leaves the dialog open and writes nothing.
    const Case cases[] = {
        {0, "tabMain", true, true, false},         // as the dialog opens
        {1, "chkShowProgress", true, true, false}, // a box of the page
        {3, "cmdButtons(0)", true, true, false},   // OK
        {4, "cmdButtons(1)", true, false, false},  // Cancel
        {5, "cmdButtons(2)", false, false, true},  // Help
    };
    for (const Case& c : cases) {
        // Every case starts with no settings file and no help shown, so written and help reflect
        // only this case's key press.
        std::filesystem::remove(SettingsFilePath());
        ui_->HelpShown.clear();
        frmOptions d;
        ShowActive(d);
        for (int i = 0; i < c.tabs; ++i)
            PressKey(vbKeyTab);
        ASSERT_EQ(Focused(d), c.focused);
        PressKey(vbKeyReturn);
        EXPECT_EQ(!d.Visible(), c.hidden) << c.focused;
        EXPECT_EQ(std::filesystem::exists(SettingsFilePath()), c.written) << c.focused;
        EXPECT_EQ(!ui_->HelpShown.empty(), c.help) << c.focused;
        d.Hide();
    }
}

TEST_F(OptionsDialog, TabWalksThePageThenTheButtonsAndCtrlKeysSwitchTabs) {
    struct Step {
        int keyCode;
        int shift;
        long tab; // the selected tab afterwards
        const char* focused;
    };
    // Tab runs through the visible page's boxes and then the three buttons back to the tab row;
    // Ctrl+Tab and Ctrl+PageDown move to the next tab, wrapping from 2 to 1, and Ctrl+Shift+Tab
    // and Ctrl+PageUp move back.
    const Step steps[] = {
        {vbKeyTab, 0, 1, "chkShowProgress"},
        {vbKeyTab, 0, 1, "chkMakeEXE"},
        {vbKeyTab, 0, 1, "cmdButtons(0)"},
        {vbKeyTab, 0, 1, "cmdButtons(1)"},
        {vbKeyTab, 0, 1, "cmdButtons(2)"},
        {vbKeyTab, 0, 1, "tabMain"},
        {vbKeyTab, vbCtrlMask, 2, "tabMain"},
        {vbKeyTab, 0, 2, "chkDumpVariable"},
        {vbKeyTab, 0, 2, "chkDumpArgument"},
        {vbKeyTab, 0, 2, "chkUseCallStack"},
        {vbKeyTab, 0, 2, "chkUseLineNo"},
        {vbKeyTab, 0, 2, "chkLineNoStyle"},
        {vbKeyTab, 0, 2, "chkCommentOut"},
        {vbKeyTab, 0, 2, "cmdButtons(0)"},
        {vbKeyTab, vbShiftMask, 2, "chkCommentOut"},
        {vbKeyPageUp, vbCtrlMask, 1, "tabMain"}, // from a box of the page that goes
        {vbKeyPageDown, vbCtrlMask, 2, "tabMain"},
        {vbKeyPageDown, vbCtrlMask, 1, "tabMain"}, // round to the first
        {vbKeyTab, vbCtrlMask | vbShiftMask, 2, "tabMain"},
    };
    frmOptions d;
    ShowActive(d);
    ASSERT_EQ(Focused(d), "tabMain");
    int n = 0;
    for (const Step& s : steps) {
        PressKey(s.keyCode, s.shift);
        // After Ctrl+PageUp from chkCommentOut the focus is on the tab row, since that box's page
        // is now hidden.
        EXPECT_EQ(d.prpMain.tabMain.SelectedIndex(), s.tab) << "step " << n;
        EXPECT_EQ(Focused(d), s.focused) << "step " << n;
        // Only the selected tab's page is visible: picCode for tab 2, picGeneral otherwise.
        EXPECT_EQ(d.picCode.Visible(), s.tab == 2) << "step " << n;
        ++n;
    }
    EXPECT_TRUE(d.Visible());
    d.Hide();
}

TEST_F(OptionsDialog, HelpOpensTheHelpFileAndLeavesTheDialogOpen) {
    frmOptions d;
    d.Show();
    d.prpMain.cmdButtons(2).PerformClick();
    EXPECT_TRUE(d.Visible());
    // The help file is opened at the dialog's topic, and the dialog stays open with nothing
    // stored.
    EXPECT_EQ(ui_->HelpShown, std::vector<Text>{App().HelpFile + "#1"}); // at its topic
    EXPECT_FALSE(std::filesystem::exists(SettingsFilePath()));
    d.Hide();
}

TEST_F(OptionsDialog, F1OpensTheDialogsTopicWhereverTheFocusIs) {
    frmOptions d;
    ShowActive(d);
    PressKey(vbKeyTab);
    ASSERT_EQ(Focused(d), "chkShowProgress");
    // F1 reaches the help through the form's HelpContextID even while a check box has the focus.
    PressKey(112); // F1
    EXPECT_TRUE(d.Visible());
    EXPECT_EQ(ui_->HelpShown, std::vector<Text>{App().HelpFile + "#1"});
    d.Hide();
}

TEST_F(OptionsDialog, TheSourceStyleOfNumbersIsOfferedOnlyWhileLinesAreNumbered) {
    SaveSetting("Tarnwick Add-In", "Options", "UseLineNo", "0");
    frmOptions d;
    ShowActive(d);
    // ReadBoxes ends with FollowUseLineNo, so a stored UseLineNo of 0 disables the style box from
    // the first showing.
    EXPECT_FALSE(d.chkLineNoStyle.Enabled());
    PressKey(vbKeyTab, vbCtrlMask); // the Code tab
    // On the Code tab, four Tabs from the tab row pass chkDumpVariable, chkDumpArgument and
    // chkUseCallStack to reach chkUseLineNo.
    for (int i = 0; i < 4; ++i)
        PressKey(vbKeyTab);
    ASSERT_EQ(Focused(d), "chkUseLineNo");
    // Space toggles the focused box, and each toggle fires Click, which enables or disables the
    // style box.
    PressKey(32);
    EXPECT_EQ(d.chkUseLineNo.Value(), vbChecked);
    EXPECT_TRUE(d.chkLineNoStyle.Enabled());
    PressKey(32);
    EXPECT_FALSE(d.chkLineNoStyle.Enabled());
    d.Hide();
}

TEST_F(OptionsDialog, TheHelpCountsTheBoxesTheDialogHas) {
    std::ifstream in(std::filesystem::path(std::getenv("TNWK_HOME")) / "tnwk.HLP");
    std::stringstream all;
    all << in.rdbuf();
    const std::string help = all.str();
    // The help says in words how many boxes OK stores; the word after this phrase, 14 characters
    // long, is read up to the next space.
    const size_t at = help.find("OK stores all ");
    ASSERT_NE(at, std::string::npos);
    const std::string number = help.substr(at + 14, help.find(' ', at + 14) - at - 14);
    const char* const words[] = {"one", "two",   "three", "four", "five",
                                 "six", "seven", "eight", "nine", "ten"};
    size_t said = 0;
    // Maps "one" to "ten" onto 1 to 10; any other word leaves said at 0, which fails against the
    // eight keys.
    for (size_t i = 0; i < std::size(words); ++i)
        if (number == words[i]) said = i + 1;
    EXPECT_EQ(said, std::size(kKeys)) << number;
}

TEST_F(OptionsDialog, AStoredValueThatIsNoNumberIsReportedAndIgnoreGoesOn) {
    // "lots" makes the UseLineNo step fail; CommentOut is read after it, to show that the steps
    // that follow still run.
    SaveSetting("Tarnwick Add-In", "Options", "UseLineNo", "lots");
    SaveSetting("Tarnwick Add-In", "Options", "CommentOut", "1");
    // The error box's answer is button 2, Ignore, which lets ReadBoxes go on with the remaining
    // keys.
    presenter_->Buttons = {2}; // Ignore
    frmOptions d;
    d.Show();
    ASSERT_EQ(presenter_->Shown.size(), 1u);
    EXPECT_NE(presenter_->Shown[0].find("Procedure [Sub Form_Load] in Module [frmOptions]"),
              Text::npos);
    // The report names the procedure and module of the ErrorTrap in Form_Load and the error's
    // number.
    EXPECT_NE(presenter_->Shown[0].find("Number: 13"), Text::npos);
    EXPECT_EQ(d.chkCommentOut.Value(), vbChecked); // the steps after it ran
    d.Hide();
}

TEST_F(OptionsDialog, TextsTabsAndPagesComeFromTheStringTable) {
    frmOptions d;
    d.Show();
    // Captions come from the string-table entry named by each control's tag, since the constructor
    // sets every caption to "#".
    EXPECT_EQ(d.Caption(), "Options");
    EXPECT_EQ(d.chkShowProgress.Caption(), "While processing, display a Progress Bar ");
    EXPECT_EQ(d.chkCommentOut.Caption(),
              "Comment Out Existing 'Resume Next' and 'Goto 0' handlers");
    EXPECT_EQ(d.fraDump.Caption(), "Generate Dump for:");
    EXPECT_EQ(d.chkUseCallStack.Font(), (StdFont{"Ms Sans Serif", 8}));
    EXPECT_EQ(d.prpMain.tabMain.TabAt(1).Caption(), "General");
    EXPECT_EQ(d.prpMain.tabMain.TabAt(2).Caption(), "Code Generation");
    EXPECT_TRUE(d.picGeneral.Visible());
    EXPECT_FALSE(d.picCode.Visible());
    d.prpMain.tabMain.SelectTab(2);
    EXPECT_TRUE(d.picCode.Visible());
    // The size is the one the constructor's Move gives, in the same units.
    EXPECT_EQ(std::make_pair(d.Width(), d.Height()), std::make_pair(4620L, 4470L));
    d.Hide();
}
