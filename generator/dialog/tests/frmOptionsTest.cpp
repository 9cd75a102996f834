// The Options dialog against a real settings file in a temporary folder.
#include "generator/dialog/frmOptions.h"

#include "forms/QtBridge.h"
#include "shell/runtime/Settings.h"
#include "support_form/tests/SupportFormFixture.h"

#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace tnwk;
using namespace tnwk::forms;

namespace {

const char* const kKeys[] = {"DumpArgument", "DumpVariable", "UseLineNo", "ShowProgress",
                             "UseCallStack", "MakeEXE",      "CommentOut"};

class OptionsDialog : public tnwk::testing::SupportFormFixture {
protected:
    void SetUp() override {
        SupportFormFixture::SetUp();
        const char* old = std::getenv("XDG_CONFIG_HOME");
        savedConfig_ = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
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
    Text Stored(const char* key) {
        return GetSetting("Tarnwick Add-In", "Options", key, "<missing>");
    }
    std::vector<int> Ticks(frmOptions& d) {
        return {d.chkDumpArgument.Value(), d.chkDumpVariable.Value(), d.chkUseLineNo.Value(),
                d.chkShowProgress.Value(), d.chkUseCallStack.Value(), d.chkMakeEXE.Value(),
                d.chkCommentOut.Value()};
    }
    Text SettingsText() {
        std::ifstream in(SettingsFilePath());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::optional<std::string> savedConfig_;
};

} // namespace

TEST_F(OptionsDialog, AnEmptyStoreShowsTheDefaultsAndOkWritesAllSeven) {
    frmOptions d;
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(Ticks(d), (std::vector<int>{1, 1, 1, 1, 0, 0, 0}));
        d.prpMain.cmdButtons(0).PerformClick();
    });
    d.Show(vbModal);
    EXPECT_FALSE(d.Visible());
    const std::vector<Text> expected = {"1", "1", "1", "1", "0", "0", "0"};
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(Stored(kKeys[i]), expected[i]) << kKeys[i];
    // Written in the dialog's order; the inserter's "MakeExe" finds "MakeEXE".
    const Text file = SettingsText();
    size_t last = 0;
    for (const char* key : kKeys) {
        const size_t at = file.find(key);
        ASSERT_NE(at, Text::npos) << key;
        EXPECT_GT(at, last) << key;
        last = at;
    }
    EXPECT_EQ(GetSetting("Tarnwick Add-In", "Options", "MakeExe", "?"), "0");
    EXPECT_TRUE(presenter_->Shown.empty());
}

TEST_F(OptionsDialog, StoredValuesAreShownAndOkWritesTheBoxes) {
    SaveSetting("Tarnwick Add-In", "Options", "MakeExe", "1");
    SaveSetting("Tarnwick Add-In", "Options", "DumpArgument", "0");
    SaveSetting("Tarnwick Add-In", "Options", "CommentOut", "1");
    frmOptions d;
    d.Show();
    EXPECT_EQ(Ticks(d), (std::vector<int>{0, 1, 1, 1, 0, 1, 1}));
    d.chkUseCallStack.SetValue(vbChecked);
    d.chkShowProgress.SetValue(vbUnchecked);
    d.prpMain.cmdButtons(0).PerformClick();
    EXPECT_FALSE(d.Visible());
    EXPECT_EQ(Stored("UseCallStack"), "1");
    EXPECT_EQ(Stored("ShowProgress"), "0");
    EXPECT_EQ(Stored("MakeEXE"), "1");
    EXPECT_EQ(Stored("DumpArgument"), "0");
}

TEST_F(OptionsDialog, CancelWritesNothingAndALaterShowingKeepsTheBoxes) {
    frmOptions d;
    d.Show();
    d.chkMakeEXE.SetValue(vbChecked);
    d.prpMain.cmdButtons(1).PerformClick();
    EXPECT_FALSE(d.Visible());
    EXPECT_FALSE(std::filesystem::exists(SettingsFilePath()));
    for (const char* key : kKeys)
        EXPECT_EQ(Stored(key), "<missing>");

    // Loaded once: the store is not read again, the boxes stay as they were left.
    SaveSetting("Tarnwick Add-In", "Options", "DumpVariable", "0");
    d.Show();
    EXPECT_EQ(d.chkMakeEXE.Value(), vbChecked);
    EXPECT_EQ(d.chkDumpVariable.Value(), vbChecked);
    d.prpMain.cmdButtons(0).PerformClick(); // a later OK writes them
    EXPECT_EQ(Stored("MakeEXE"), "1");
    EXPECT_EQ(Stored("DumpVariable"), "1");
}

TEST_F(OptionsDialog, HelpOpensTheHelpFileAndLeavesTheDialogOpen) {
    frmOptions d;
    d.Show();
    d.prpMain.cmdButtons(2).PerformClick();
    EXPECT_TRUE(d.Visible());
    EXPECT_EQ(ui_->HelpShown, std::vector<Text>{App().HelpFile + "#15"});
    EXPECT_FALSE(std::filesystem::exists(SettingsFilePath()));
    d.Hide();
}

TEST_F(OptionsDialog, AStoredValueThatIsNoNumberIsReportedAndIgnoreGoesOn) {
    SaveSetting("Tarnwick Add-In", "Options", "UseLineNo", "lots");
    SaveSetting("Tarnwick Add-In", "Options", "CommentOut", "1");
    presenter_->Buttons = {2}; // Ignore
    frmOptions d;
    d.Show();
    ASSERT_EQ(presenter_->Shown.size(), 1u);
    EXPECT_NE(presenter_->Shown[0].find("Procedure [Sub Form_Load] in Module [frmOptions]"),
              Text::npos);
    EXPECT_NE(presenter_->Shown[0].find("Number: 13"), Text::npos);
    EXPECT_EQ(d.chkCommentOut.Value(), vbChecked); // the steps after it ran
    d.Hide();
}

TEST_F(OptionsDialog, TextsTabsAndPagesComeFromTheStringTable) {
    frmOptions d;
    d.Show();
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
    EXPECT_EQ(std::make_pair(d.Width(), d.Height()), std::make_pair(4620L, 4470L));
    d.Hide();
}
