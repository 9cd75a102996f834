// The Project Information window in the real environment: its list, its
// counts of the active project, its Refresh button's enabling, and layout.
#include "environment/testing/AddInTest.h"

namespace tnwk::testing {
namespace {

// The fixture project has one module with two procedures plus a form named like the support form.
// That form's Sub X and Dim k must not appear in any count.
class ProjectInformationTest : public AddInTest {
protected:
    void SetUp() override {
        AddInTest::SetUp();
        // Sub A has its own handler (On Error GoTo H) and a continued line. In B, the On Error
        // line is only a comment, so B counts as unprotected.
        Module("Module1", "Option Explicit\n"
                          "Private m As Long\n"
                          "\n"
                          "' adds\n"
                          "Sub A(ByVal n As Long)\n"
                          "    Dim i As Long, j As Long\n"
                          "    On Error GoTo H\n"
                          "    i = n _\n"
                          "      + 1\n"
                          "H:\n"
                          "End Sub\n"
                          "Function B() As Long\n"
                          "    ' On Error Resume Next\n"
                          "    B = 1\n"
                          "End Function\n");
        // A form file with the support form's name, so the tests can check that its procedure and
        // variable are left out.
        Write("frmErrMn.frm",
              "VERSION 5.00\nBegin VB.Form frmErrMn\nEnd\nAttribute VB_Name = \"frmErrMn\"\n"
              "Sub X()\nDim k\nEnd Sub\n");
        Vbp({"Module=Module1; Module1.bas", "Form=frmErrMn.frm"});
    }
    // Collects the label and value column of each list item, in list order.
    std::vector<std::pair<Text, Text>> List() {
        std::vector<std::pair<Text, Text>> rows;
        forms::ListView& lv = Info().lvwMain;
        for (long i = 1; i <= lv.ItemCount(); ++i)
            rows.emplace_back(lv.Item(i).GetText(), lv.Item(i).SubItem(1));
        return rows;
    }
};

// StartUp without Open leaves no active project, so the count made at loading yields zero in all
// nine rows.
TEST_F(ProjectInformationTest, ListAsInitialised) {
    StartUp();
    forms::ListView& lv = Info().lvwMain;
    ASSERT_EQ(lv.ColumnCount(), 2);
    EXPECT_EQ(lv.Column(1).GetText(), "Item");
    EXPECT_EQ(lv.Column(1).Alignment(), forms::vbLeftJustify);
    EXPECT_EQ(lv.Column(2).GetText(), "Value");
    EXPECT_EQ(lv.Column(2).Alignment(), forms::vbRightJustify);
    EXPECT_EQ(Info().tbrMain.Button("Refresh").ToolTipText(), "Refresh");
    // All bits of the mask must be set in the toolbar style.
    EXPECT_EQ(Info().tbrMain.ToolbarStyle() & 0x8840, 0x8840);
    // No project: the count at loading found nothing.
    const std::vector<std::pair<Text, Text>> expected = {
        {"Procedures:", "0"},
        {"Variables In Procedures:", "0"},
        {"Lines:", "0"},
        {"Blank Lines:", "0"},
        {"Commented Lines:", "0"},
        {"Code Lines:", "0"},
        {"Proc. Tarnwick Err. Hdlr.:", "0"},
        {"Proc. User Error Handler:", "0"},
        {"Unprotected Proc.:", "0"},
    };
    EXPECT_EQ(List(), expected);
}

TEST_F(ProjectInformationTest, CountsTheActiveProject) {
    Open();
    StartUp();
    // Traced from the module: procedures A and B give 2; variables i and j give 2. There are 15
    // lines in all: 1 blank, 2 comments, and 12 code lines. No procedure has the add-in's handler;
    // A has its own; B is unprotected.
    const std::vector<Text> values = {"2", "2", "15", "1", "2", "12", "0", "1", "1"};
    std::vector<Text> shown;
    for (const auto& [label, value] : List())
        shown.push_back(value);
    EXPECT_EQ(shown, values); // the support form counts nowhere

    // After an insertion the handler rows move; Refresh counts again.
    Main().tbrMain.Button("InsertAll").PerformClick();
    Info().tbrMain.Button("Refresh").PerformClick();
    EXPECT_EQ(List()[6].second, "1"); // B got the add-in's handler
    EXPECT_EQ(List()[7].second, "1"); // A keeps its own
    EXPECT_EQ(List()[8].second, "0");
    EXPECT_TRUE(Info().tbrMain.Button("Refresh").Enabled());
    // The count must finish without reporting any error.
    EXPECT_TRUE(Reports->Shown.empty());
}

// Recounts happen through events, so each expectation polls for up to 5000 ms instead of checking
// at once.
TEST_F(ProjectInformationTest, FollowsTheOpenProjectAndEveryChangeOfIt) {
    Open();
    StartUp();
    // Shows the window through the main toolbar if the stored visibility left it hidden.
    if (!Objects().winProjectInformation->Visible())
        Main().tbrMain.Button("ProjectInformation").PerformClick();
    ASSERT_TRUE(Objects().winProjectInformation->Visible());
    const auto value = [&](size_t row) { return List()[row].second; };
    ASSERT_EQ(value(6), "0");
    // Counted again once a command, a revert or an opening is over.
    Main().tbrMain.Button("InsertAll").PerformClick();
    EXPECT_TRUE(ProcessEventsUntil([&] { return value(6) == "1"; }, 5000)) << value(6);
    ASSERT_TRUE(SaveProject());
    Main().tbrMain.Button("RemoveAll").PerformClick();
    EXPECT_TRUE(ProcessEventsUntil([&] { return value(6) == "0"; }, 5000)) << value(6);
    ASSERT_TRUE(RevertAll());
    EXPECT_TRUE(ProcessEventsUntil([&] { return value(6) == "1"; }, 5000)) << value(6);

    // A second project with three procedures and no handlers; opening it must replace the counts.
    Module("Other", "Sub X()\nEnd Sub\nSub Y()\nEnd Sub\nSub Z()\nEnd Sub\n");
    Vbp({"Module=Other; Other.bas"}, "Other");
    Open("Other.vbp");
    EXPECT_TRUE(ProcessEventsUntil([&] { return value(0) == "3"; }, 5000)) << value(0);
    EXPECT_EQ(value(6), "0");
}

TEST_F(ProjectInformationTest, RefreshIsDisabledWhileARunIsBusy) {
    Open();
    StartUp();
    int done = 0;
    Info().OnDone = [&] { ++done; };
    bool refreshDuringCount = true;
    // The hook runs at each event pump during the count; &= makes a single sighting of an enabled
    // Refresh fail the test.
    Ui_().BeforeEvents = [&] { refreshDuringCount &= !Info().tbrMain.Button("Refresh").Enabled(); };
    Info().Refresh();
    Ui_().BeforeEvents = nullptr;
    EXPECT_TRUE(refreshDuringCount);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(Info().tbrMain.Button("Refresh").Enabled());
}

TEST_F(ProjectInformationTest, CancelledCountKeepsPartialCounts) {
    Open();
    StartUp();
    // Queues yes as the answer the test environment gives when a question is asked.
    Answers = {vbYes};
    int events = 0;
    Ui_().BeforeEvents = [&] {
        // The cancel is clicked at the first event pump of the count.
        if (++events == 1) Main().cmdCancel.PerformClick(); // during the first member
    };
    Info().Refresh();
    Ui_().BeforeEvents = nullptr;
    EXPECT_EQ(List()[0].second, "0");  // Sub A (the module's second member) was never reached
    EXPECT_EQ(List()[2].second, "15"); // the module's lines were counted before its members
    EXPECT_TRUE(Info().tbrMain.Button("Refresh").Enabled());
    // After the cancel, the main window's picBase must be hidden again.
    EXPECT_FALSE(Main().picBase.Visible());
}

TEST_F(ProjectInformationTest, Layout) {
    StartUp();
    docProjectInformation& d = Info();
    // Layout is checked at two widths to show that the list follows the window's size.
    for (long w : {4455L, 9000L}) {
        d.Move(0, 0, w, 4000);
        EXPECT_EQ(d.lvwMain.Left(), 0);
        EXPECT_EQ(d.lvwMain.Top(), d.tbrMain.Height());
        EXPECT_EQ(d.lvwMain.Width(), d.ScaleWidth());
        EXPECT_EQ(d.lvwMain.Height(), d.ScaleHeight() - d.tbrMain.Height());
    }
}

TEST_F(ProjectInformationTest, AltLetterGoesToTheEnvironment) {
    StartUp();
    LeaveMenuBar();
    int key = 'V';
    // Alt plus V is passed to the key handler as the environment would pass it.
    Info().UserDocument_KeyDown(key, forms::vbAltMask);
    ProcessEvents();
    EXPECT_EQ(key, 0);
    EXPECT_EQ(HighlightedMenu(), "&View");
}

} // namespace
} // namespace tnwk::testing
