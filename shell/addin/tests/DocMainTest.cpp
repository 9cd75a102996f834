// The main tool window in the real environment: its toolbar, the busy state
// it shows for a run, its progress members, Cancel, the commands that open
// other windows, Alt keys and the layout.
#include "environment/testing/AddInTest.h"

#include "generator/Engine.h"

#include <fstream>
#include <string>

namespace tnwk::testing {
namespace {

// Each test opens a project with one module holding one procedure and starts the add-in, so the
// main window and the project information window exist.
class DocMainTest : public AddInTest {
protected:
    void SetUp() override {
        AddInTest::SetUp();
        Module("Module1", "Option Explicit\n\nSub A()\n    x = 1\nEnd Sub\n");
        Vbp({"Module=Module1; Module1.bas"});
        Open();
        StartUp();
    }
    forms::ToolbarButton& Button(const char* key) { return Main().tbrMain.Button(key); }
    // Counts the OnCancel events of the window.
    int CancelsAfter(const std::function<void()>& action) {
        int cancels = 0;
        const int id = Main().ListenOnCancel([&] { ++cancels; });
        action();
        Main().StopListening(id);
        return cancels;
    }
};

TEST_F(DocMainTest, ToolbarAsInitialised) {
    struct Expected {
        const char* Key;
        const char* Tag;
        const char* Tip;
    };
    // Mirrors kButtons: separators have an empty key and tag, and each command's tooltip is
    // checked along with its tag.
    const Expected buttons[] = {
        {"InsertAll", "1402", "Insert ErrorHandler in Entire Project"},
        {"RemoveAll", "1403", "Remove ErrorHandler in Entire Project"},
        {"", "", ""},
        {"InsertOne", "1404", "Insert ErrorHandler In Current Procedure"},
        {"RemoveOne", "1405", "Remove ErrorHandler In Current Procedure"},
        {"", "", ""},
        {"Options", "1406", "Options"},
        {"", "", ""},
        {"ProjectInformation", "1407", "Project Information"},
        {"ShowErrForm", "1410", "Support Form"},
        {"", "", ""},
        {"About", "1408", "About"},
        {"Help", "1409", "Help"},
    };
    forms::Toolbar& bar = Main().tbrMain;
    ASSERT_EQ(bar.ButtonCount(), long(std::size(buttons)));
    for (long i = 1; i <= bar.ButtonCount(); ++i) {
        const Expected& e = buttons[i - 1];
        forms::ToolbarButton& b = bar.Button(i);
        EXPECT_EQ(b.Key(), e.Key) << i;
        EXPECT_EQ(b.Style(),
                  *e.Key ? forms::ToolbarButton::tbrDefault : forms::ToolbarButton::tbrSeparator)
            << i;
        EXPECT_EQ(b.Tag(), e.Tag) << i;
        if (*e.Key) {
            EXPECT_EQ(b.ToolTipText(), e.Tip) << i;
            // Each button's image is named by its own key, as Initialize sets it.
            EXPECT_EQ(b.Image(), e.Key) << i;
            EXPECT_TRUE(b.Caption().empty()) << i;
        }
    }
    EXPECT_EQ(bar.ImageListRef(), &Main().imlMain);
    EXPECT_EQ(bar.ToolbarStyle() & 0x8840, 0x8840); // flat, transparent, no divider
    EXPECT_EQ(bar.ToolbarStyle() & 0x1000, 0);      // not the list style
    EXPECT_FALSE(Main().picBase.Visible());
    EXPECT_EQ(Main().cmdCancel.Caption(), "Cancel");
    EXPECT_EQ(Main().pbrMain.GetStyle(), ctlProgress::prgSolid);
    EXPECT_EQ(Main().pbrMain.ForeColor(), forms::vbActiveTitleBar);
    EXPECT_EQ(Main().pbrMain.CaptionColor(), forms::vbWhite);
    EXPECT_EQ(Main().Font().Name, "Ms Sans Serif");
}

TEST_F(DocMainTest, BusyStateFollowsTheOption) {
    struct Case {
        const char* ShowProgress; // nullptr: not stored
        bool Bars;
    };
    // The absent case runs first, before anything is stored, so it sees the default 1. Val gives 2
    // for "2" and 0 for "x", neither of which is 1, so only 1 keeps the bars.
    const Case cases[] = {{nullptr, true}, {"1", true}, {"0", false}, {"2", false}, {"x", false}};
    for (const Case& c : cases) {
        if (c.ShowProgress) SetOption("ShowProgress", c.ShowProgress);
        docMain& m = Main();
        // A caption set beforehand shows whether Progressing overwrites it: text mode does, bar
        // mode keeps it.
        m.pbrMain.SetCaption("before");
        bool on = true;
        m.Progressing(on);
        EXPECT_EQ(m.ShowProgress(), c.Bars);
        EXPECT_TRUE(m.picBase.Visible());
        for (const char* key :
             {"InsertAll", "RemoveAll", "InsertOne", "RemoveOne", "Options", "ProjectInformation"})
            EXPECT_FALSE(Button(key).Enabled()) << key;
        for (const char* key : {"ShowErrForm", "About", "Help"})
            EXPECT_TRUE(Button(key).Enabled()) << key;
        // The project information window's Refresh button follows the busy state too.
        EXPECT_FALSE(Info().tbrMain.Button("Refresh").Enabled());
        EXPECT_EQ(m.pbrMain.Font().Bold, !c.Bars);
        EXPECT_EQ(m.pbrMain.GetBorder(), c.Bars ? ctlProgress::prgSunken : ctlProgress::prgNone);
        EXPECT_EQ(m.pbrMain.Caption(), c.Bars ? "before" : "Processing...");

        // Text, Max and Step reach the bar only with the option on.
        m.SetMax(10);
        m.Step();
        m.SetText(0, Variant("Processing: A"));
        // With bars, Max 10 and one Step give a value of 1. In text mode all three calls are
        // ignored, and Max stays at the 0 left by the previous case.
        EXPECT_EQ(m.pbrMain.Max(), c.Bars ? 10 : 0);
        EXPECT_EQ(m.pbrMain.Value(), c.Bars ? 1 : 0);
        EXPECT_EQ(m.pbrMain.Caption(), c.Bars ? "Processing: A" : "Processing...");

        bool off = false;
        m.Progressing(off);
        EXPECT_FALSE(m.picBase.Visible());
        EXPECT_TRUE(Button("InsertAll").Enabled());
        EXPECT_TRUE(Info().tbrMain.Button("Refresh").Enabled());
        // Ending the run clears the text-mode caption but leaves the last bar caption.
        EXPECT_EQ(m.pbrMain.Caption(), c.Bars ? "Processing: A" : "");
        // Resets Max so that the next case's text-mode check can expect 0.
        m.SetMax(0);
    }
    EXPECT_TRUE(Reports->Shown.empty());
}

TEST_F(DocMainTest, CancelAsksFirst) {
    struct Case {
        int Answer;
        int Cancels;
    };
    // The box appears on every click; only the Yes answer raises an OnCancel.
    for (const Case& c : {Case{vbNo, 0}, Case{vbYes, 1}}) {
        Boxes.clear();
        Answers = {c.Answer};
        EXPECT_EQ(CancelsAfter([&] { Main().cmdCancel.PerformClick(); }), c.Cancels);
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0], "Do you want to stop this task now?");
    }
}

TEST_F(DocMainTest, HelpOpensTheHelpFileOfTheAddInFolder) {
    // The path as start-up builds it, with the Basic backslash before the name.
    ASSERT_NE(App().HelpFile.find("\\tnwk.HLP"), Text::npos) << App().HelpFile;
    Button("Help").PerformClick();
    // The file's first line, read directly, must appear in the viewer's text.
    std::ifstream in(App().Path + "/tnwk.HLP");
    std::string first;
    std::getline(in, first);
    ASSERT_FALSE(first.empty());
    EXPECT_NE(Ui_().HelpViewerText().find(first), Text::npos) << Ui_().HelpViewerText();
    EXPECT_EQ(Ui_().HelpViewerText().find("could not be opened"), Text::npos);
}

TEST_F(DocMainTest, EveryClickStartsWithoutTheLastCommandsReport) {
    // On the one-procedure project, InsertAll changes 1 procedure. Help clears the report to 0,
    // RemoveAll changes the same procedure back, and ShowErrForm runs through the command path but
    // changes none.
    Button("InsertAll").PerformClick();
    EXPECT_EQ(Main().LastReport().ProceduresChanged, 1);
    Button("Help").PerformClick();
    EXPECT_EQ(Main().LastReport().ProceduresChanged, 0);
    Button("RemoveAll").PerformClick();
    EXPECT_EQ(Main().LastReport().ProceduresChanged, 1);
    Button("ShowErrForm").PerformClick();
    EXPECT_EQ(Main().LastReport().ProceduresChanged, 0);
}

TEST_F(DocMainTest, ProjectInformationShowsAndRefreshesOrHides) {
    ASSERT_FALSE(Objects().winProjectInformation->Visible());
    Button("ProjectInformation").PerformClick();
    EXPECT_TRUE(Objects().winProjectInformation->Visible());
    EXPECT_EQ(Info().Statistics().m_Procedures, 1); // counted when shown
    // Set to 99 so that the next click can show that hiding does not recount.
    Info().Statistics().m_Procedures = 99;
    Button("ProjectInformation").PerformClick();
    EXPECT_FALSE(Objects().winProjectInformation->Visible());
    EXPECT_EQ(Info().Statistics().m_Procedures, 99); // hidden without a count
}

TEST_F(DocMainTest, ShowErrFormOpensTheDesignerOrBeeps) {
    // Without the support form in the project: a beep (nothing else opens).
    const std::size_t windows = DocumentWindowCaptions().size();
    Button("ShowErrForm").PerformClick();
    EXPECT_EQ(DocumentWindowCaptions().size(), windows);

    // After an insertion the project has it; its designer window opens.
    Button("InsertAll").PerformClick();
    Button("ShowErrForm").PerformClick();
    // The support form added by InsertAll now exists, so its designer becomes the active document
    // window.
    const Text active = ActiveDocumentWindowCaption();
    ASSERT_FALSE(active.empty());
    EXPECT_NE(active.find("frmErrMn (Form)"), Text::npos) << active;
    EXPECT_TRUE(Reports->Shown.empty());
}

TEST_F(DocMainTest, AboutAndOptionsAreModalOverTheEnvironment) {
    // Each dialog is closed as soon as it shows modally; its caption equals the button key.
    for (const char* key : {"About", "Options"}) {
        Text seen;
        WhenModalShows([&] {
            seen = ActiveModalCaption();
            CloseActiveModal();
        });
        Button(key).PerformClick();
        EXPECT_EQ(seen, key) << key;
    }
}

TEST_F(DocMainTest, AltLetterReachesTheMenus) {
    struct Case {
        int Key;
        int Shift;
        bool Forwarded;
    };
    // Only Alt alone with a letter is forwarded; adding Shift or Ctrl, or using a digit, is not.
    const Case cases[] = {
        {'F', forms::vbAltMask, true},
        {'F', forms::vbAltMask | forms::vbShiftMask, false},
        {'F', forms::vbAltMask | forms::vbCtrlMask, false},
        {'1', forms::vbAltMask, false},
    };
    for (const Case& c : cases) {
        // Leaves any highlighted menu, so each case starts with none.
        LeaveMenuBar();
        int keyCode = c.Key;
        Main().UserDocument_KeyDown(keyCode, c.Shift);
        ProcessEvents();
        // A forwarded key is zeroed and highlights the File menu.
        EXPECT_EQ(keyCode == 0, c.Forwarded) << c.Key << " " << c.Shift;
        EXPECT_EQ(HighlightedMenu() == "&File", c.Forwarded) << c.Key << " " << c.Shift;
    }
}

TEST_F(DocMainTest, Layout) {
    docMain& m = Main();
    struct Case {
        long Width;
        long PanelWidth; // -1: unchanged
    };
    // The panel is the width less 4185 + 100 for the toolbar and gap: 7560 gives 3275 and 12000
    // gives 7715. At 4000 the width would be -285, so the resize step fails and the panel keeps
    // its width.
    const Case cases[] = {{7560, 7560 - 4285}, {12000, 12000 - 4285}, {4000, -1}};
    for (const Case& c : cases) {
        const long before = m.picBase.Width();
        m.Move(0, 0, c.Width, 405);
        const long panel = c.PanelWidth < 0 ? before : c.PanelWidth;
        EXPECT_EQ(m.picBase.Width(), panel) << c.Width;
        // With the panel's width unchanged, its position and children are left unchecked.
        if (c.PanelWidth < 0) continue;
        EXPECT_EQ(m.picBase.Left(), c.Width - panel) << c.Width;
        EXPECT_EQ(m.pbrMain.Left(), 0);
        // Bar width is 3275 - 1270 = 2005 at 7560, and Cancel then starts at 2085.
        EXPECT_EQ(m.pbrMain.Width(), panel - (1110 + 160)) << c.Width;
        EXPECT_EQ(m.cmdCancel.Left(), m.pbrMain.Width() + 80) << c.Width;
        EXPECT_EQ(m.pbrMain.Top(), 60);
        EXPECT_EQ(m.cmdCancel.Top(), 60);
    }
}

} // namespace
} // namespace tnwk::testing
