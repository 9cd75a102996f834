// The nine counts, against fixtures counted by hand.
#include "project_info/ProjectStatistics.h"

#include "analysis/Declaration.h"
#include "analysis/ProcedureList.h"
#include "analysis/clsParser.h"
#include "host/SourceFile.h"
#include "testing/GeneratorFixture.h"

namespace tnwk::testing {
namespace {

class StatisticsTest : public GeneratorTest {
protected:
    // A count as the window's (Refresh) or the command line's (Count) runs
    // it: a command on the open project, reported on the program's form.
    template <class Method>
    void Counted(ProjectStatistics& stats, Method method,
                 std::shared_ptr<ProgressDisplay> progress) {
        CommandContext context(environment_ ? environment_ : Environment());
        context.ReportThrough(SupportForm());
        context.Progress = std::move(progress);
        (stats.*method)(context);
    }
    void Refresh(ProjectStatistics& stats, std::shared_ptr<ProgressDisplay> progress) {
        Counted(stats, &ProjectStatistics::Refresh, std::move(progress));
    }
    void Count(ProjectStatistics& stats, std::shared_ptr<ProgressDisplay> progress) {
        Counted(stats, &ProjectStatistics::Count, std::move(progress));
    }
    std::shared_ptr<vbide::VBE> environment_; // none: the open project's
};

struct Counts {
    long Procedures, Variables, Lines, Blank, Comment, Code, Own, User, Unprotected;
};

Counts CountsOf(ProjectStatistics& s) {
    const auto r = s.Rows();
    return {r[0].Value, r[1].Value, r[2].Value, r[3].Value, r[4].Value,
            r[5].Value, r[6].Value, r[7].Value, r[8].Value};
}

void ExpectCounts(const Counts& got, const Counts& want) {
    EXPECT_EQ(got.Procedures, want.Procedures);
    EXPECT_EQ(got.Variables, want.Variables);
    EXPECT_EQ(got.Lines, want.Lines);
    EXPECT_EQ(got.Blank, want.Blank);
    EXPECT_EQ(got.Comment, want.Comment);
    EXPECT_EQ(got.Code, want.Code);
    EXPECT_EQ(got.Own, want.Own);
    EXPECT_EQ(got.User, want.User);
    EXPECT_EQ(got.Unprotected, want.Unprotected);
    EXPECT_EQ(got.Blank + got.Comment + got.Code, got.Lines);
}

TEST_F(StatisticsTest, HandCountedProject) {
    // Module1: 20 visible lines.
    Module("Module1", "Option Explicit\n"                                 // 1 code
                      "Private m As Long   ' not counted as a variable\n" // 2 code
                      "\n"                                                // 3 blank
                      "' A comment that goes on _\n"                      // 4 comment
                      "  and on\n"                                        // 5 comment (continued)
                      "Public Sub A(ByVal n As Long)\n"                   // 6 code
                      "    Dim x As Long, y As Object\n"                  // 7 code
                      "    x = n + _\n"                                   // 8 code
                      "    ' continues the line above\n"                  // 9 code (continued)
                      "\t \n"                                             // 10 blank (blanks only)
                      "\tx = 1\n"                                         // 11 code
                      "Rem old style\n"                                   // 12 code
                      "End Sub\n"                                         // 13 code
                      "Public Function B() As Long\n"                     // 14 code
                      "\t' On Error Resume Next\n"                        // 15 comment
                      "    B = 1\n"                                       // 16 code
                      "End Function\n"                                    // 17 code
                      "Public Sub C(): Beep: End Sub\n" // 18 code (one line: not counted)
                      "Private Sub D()\n"               // 19 code
                      "End Sub\n");                     // 20 code
    // Class1: 9 lines; a user handler and a procedure with the add-in's block.
    Class("Class1", "Public Sub E()\n"                               // 1
                    "    Static s As String\n"                       // 2
                    "    On Error GoTo Oops\n"                       // 3
                    "    Exit Sub\n"                                 // 4
                    "Oops:\n"                                        // 5
                    "End Sub\n"                                      // 6
                    "Public Sub F()\n"                               // 7
                    "    '<<BEGIN_ERRORHANDLER_INS_LOC>> On Error\n" // 8 comment
                    "End Sub\n");                                    // 9
    // The support form counts for nothing.
    Write("FRMERRMN.frm",
          "VERSION 5.00\nBegin VB.Form frmErrMn\nEnd\nAttribute VB_Name = \"frmErrMn\"\n"
          "Public Sub AddCall(ByRef s As String)\n    Dim a As Long\nEnd Sub\n");
    Vbp({"Module=Module1; Module1.bas", "Class=Class1; Class1.cls", "Form=FRMERRMN.frm"});
    Open();
    ProjectStatistics stats;
    long updates = 0;
    std::vector<bool> enabled;
    stats.UpdateList = [&] { ++updates; };
    stats.EnableButtons = [&](bool on) { enabled.push_back(on); };
    Refresh(stats, progress_);
    // Procedures A, B, D, E, F (C is on one line); variables x, y, s.
    ExpectCounts(CountsOf(stats), {5, 3, 29, 2, 4, 23, 1, 1, 3});
    EXPECT_EQ(updates, 2); // once per counted component
    EXPECT_EQ(enabled, (std::vector<bool>{false, true}));
    EXPECT_TRUE(reports_->Shown.empty());

    // A second refresh starts from zero.
    Refresh(stats, progress_);
    ExpectCounts(CountsOf(stats), {5, 3, 29, 2, 4, 23, 1, 1, 3});

    // The count on every core: the same figures, one step per counted
    // component, the window's hooks left alone.
    const long updatesBefore = updates;
    ProjectStatistics straight;
    straight.UpdateList = [&] { ++updates; };
    auto steps = std::make_shared<RecordingProgress>();
    Count(straight, steps);
    Count(straight, steps); // again from zero
    ExpectCounts(CountsOf(straight), {5, 3, 29, 2, 4, 23, 1, 1, 3});
    EXPECT_EQ(steps->Steps, 4);
    EXPECT_EQ(steps->Busy, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(updates, updatesBefore);
    EXPECT_TRUE(reports_->Shown.empty());
}

// A user handler is an On Error statement: not the words in a Rem comment or
// a string. The statistics and the rows check reads agree.
TEST_F(StatisticsTest, OnlyStatementsCountAsHandlers) {
    Module("Module1", "Public Sub A()\n    Rem On Error GoTo 0\n    Beep\nEnd Sub\n"
                      "Public Sub B()\n    s = \"On Error Resume Next\"\nEnd Sub\n"
                      "Public Sub C()\n    Beep: On Error Resume Next\nEnd Sub\n"
                      "Public Sub D()\n    On Error _\n        GoTo Failed\nFailed:\nEnd Sub\n");
    Vbp({"Module=Module1; Module1.bas"});
    Open();
    ProjectStatistics stats;
    Count(stats, progress_);
    const Counts counts = CountsOf(stats);
    EXPECT_EQ(counts.Procedures, 4);
    EXPECT_EQ(counts.Own, 0);
    EXPECT_EQ(counts.User, 2);
    EXPECT_EQ(counts.Unprotected, 2);
    std::string handled;
    for (const ProcedureRow& r : ListProcedures(*Active()))
        if (r.HasErrorHandler) handled += r.Member;
    EXPECT_EQ(handled, "CD");
}

// Count and Refresh agree on every example project, as written and once
// instrumented.
TEST_F(StatisticsTest, CountAgreesWithTheDriverOnEveryExample) {
    const fs::path examples = fs::path(std::getenv("TNWK_HOME")) / "examples";
    for (const auto& folder : fs::directory_iterator(examples)) {
        fs::remove_all(dir_ / "project");
        fs::create_directories(dir_ / "project");
        Open(CopyExample(folder.path(), dir_ / "project").Vbp);
        for (const bool instrumented : {false, true}) {
            if (instrumented) InsertAll();
            ProjectStatistics driven, straight;
            Refresh(driven, progress_);
            Count(straight, progress_);
            const Counts want = CountsOf(driven), got = CountsOf(straight);
            SCOPED_TRACE(folder.path().filename().string() + (instrumented ? " instrumented" : ""));
            EXPECT_GT(want.Procedures, 0);
            ExpectCounts(got, want);
        }
        EXPECT_TRUE(reports_->Shown.empty());
    }
}

TEST_F(StatisticsTest, CancelledCountKeepsTheFormerFigures) {
    Module("Module1", "Public Sub A()\n    Dim x As Long\nEnd Sub\n");
    Module("Module2", "Public Sub B()\nEnd Sub\n");
    Vbp({"Module=Module1; Module1.bas", "Module=Module2; Module2.bas"});
    Open();
    ProjectStatistics stats;
    Count(stats, progress_);
    ExpectCounts(CountsOf(stats), {2, 1, 5, 0, 0, 5, 0, 0, 2});
    Module("Module2", "Public Sub B()\nEnd Sub\nPublic Sub C()\nEnd Sub\n");
    Open();
    auto cancelling = std::make_shared<RecordingProgress>();
    cancelling->CancelAtStep = 1;
    Count(stats, cancelling);
    ExpectCounts(CountsOf(stats), {2, 1, 5, 0, 0, 5, 0, 0, 2});
    EXPECT_EQ(cancelling->Busy, (std::vector<bool>{true, false}));
}

// Code that loads is counted without an error report, also where a
// procedure's End is not its own (a Property Get closed by End Function, as
// real projects that build have): its variables run to the next End.
TEST_F(StatisticsTest, ProcedureClosedByAnotherKindOfEnd) {
    Class("Class1", "Public Property Get V() As Long\n" // 1
                    "    Dim t As Long\n"               // 2
                    "    V = t\n"                       // 3
                    "End Function\n"                    // 4
                    "Public Sub S()\n"                  // 5
                    "    Dim u As Long\n"               // 6
                    "End Sub\n");                       // 7
    Vbp({"Class=Class1; Class1.cls"});
    Open();
    ProjectStatistics stats;
    Refresh(stats, progress_);
    // Procedures V and S; variables t and u.
    ExpectCounts(CountsOf(stats), {2, 2, 7, 0, 0, 7, 0, 0, 2});
    EXPECT_TRUE(reports_->Shown.empty()) << reports_->Shown.front();
}

TEST_F(StatisticsTest, NoProjectGivesZeros) {
    environment_ = std::make_shared<host::HostVBE>();
    ProjectStatistics stats;
    Refresh(stats, progress_);
    ExpectCounts(CountsOf(stats), {0, 0, 0, 0, 0, 0, 0, 0, 0});
}

TEST_F(StatisticsTest, InsertionMovesProceduresToTheOwnHandlerRow) {
    Module(
        "Module1",
        "Public Sub A()\n    Beep\nEnd Sub\nPublic Sub B()\n    On Error Resume Next\nEnd Sub\n");
    Vbp({"Module=Module1; Module1.bas"});
    Open();
    ProjectStatistics stats;
    Refresh(stats, progress_);
    Counts before = CountsOf(stats);
    EXPECT_EQ(before.Own, 0);
    EXPECT_EQ(before.User, 1);
    EXPECT_EQ(before.Unprotected, 1);
    InsertAll();
    Refresh(stats, progress_);
    Counts after = CountsOf(stats);
    EXPECT_EQ(after.Own, 1);
    EXPECT_EQ(after.User, 1);
    EXPECT_EQ(after.Unprotected, 0);
}

// The call stack's guard that the entry block declares is not a variable of
// the user's, and the support form's class is no procedure of the project.
TEST_F(StatisticsTest, TheCallStacksGuardAndClassAreNotCounted) {
    Module("Module1", "Public Sub A()\n    Dim n As Long\n    n = 1\nEnd Sub\n");
    Vbp({"Module=Module1; Module1.bas"});
    Option("UseCallStack", 1);
    Open();
    ProjectStatistics stats;
    Refresh(stats, progress_);
    const Counts before = CountsOf(stats);
    EXPECT_EQ(before.Variables, 1);
    InsertAll();
    ASSERT_NE(Code("Module1").find("Dim ErrMnCallEx As clsErrMnCall"), std::string::npos);
    ASSERT_TRUE(Active()->ComponentByName("clsErrMnCall"));
    Refresh(stats, progress_);
    const Counts after = CountsOf(stats);
    EXPECT_EQ(after.Variables, 1);
    EXPECT_EQ(after.Procedures, 1);
    EXPECT_EQ(after.Own, 1);
    EXPECT_EQ(after.Unprotected, 0);
}

// The line rules as the add-in's tokenizer gives them, the way the counts
// were first taken: one tokenizer per component, its options left as the
// previous line set them.
struct TokenizerLineRules {
    clsParser parser;
    StatisticsLine Classify(std::string_view line) {
        parser.SetRemoveComments(false);
        parser.SetData(BlanksForTabs(line));
        const std::string_view first = parser.NextToken();
        return first == "'"    ? StatisticsLine::Comment
               : first.empty() ? StatisticsLine::Blank
                               : StatisticsLine::Code;
    }
    bool Continues(std::string_view line) {
        parser.SetData(BlanksForTabs(line));
        parser.SetDontSeeUnderscore(false);
        parser.SetIncrement(-1);
        return parser.NextToken() == "_";
    }
};

// Compares the straight scan with the tokenizer on the lines of one
// component, in order; returns the first line where they differ ("" if none).
std::string FirstDifference(const std::vector<std::string>& lines) {
    TokenizerLineRules tokenizer;
    bool continued = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::string where = std::to_string(i + 1) + ": \"" + line + "\"";
        if (!continued && ClassifyStatisticsLine(line, i == 0) != tokenizer.Classify(line))
            return "class of line " + where;
        const bool continues = tokenizer.Continues(line);
        if (ContinuesStatisticsLine(line) != continues) return "continuation of line " + where;
        continued = continues;
    }
    return {};
}

TEST(StatisticsLineRules, AgreeWithTheTokenizerOnTrickyLines) {
    const std::vector<std::vector<std::string>> components = {
        {"_ ' first line: underscores unseen", "_ ' later: an underscore is a token"},
        {"\t' tab before a comment", "\t \t", "", " ", "_", "__x", "x_", "x = a_  ", "x = 1 _ ",
         "' comment _", "  goes on", "\"'\" + x", ": x", "(", "Rem x _", "y"},
        {"   _", "'"},
        {"x = \"a _\" _", "  & b", "\x93\xe9 = 1"},
    };
    for (const auto& lines : components)
        EXPECT_EQ(FirstDifference(lines), "");
}

TEST(StatisticsLineRules, AgreeWithTheTokenizerOnEveryExampleAndSeed) {
    const fs::path source = std::getenv("TNWK_HOME");
    long files = 0;
    for (const fs::path& folder :
         {source / "examples", source / "fuzz" / "seeds", source / "Template"})
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".bas" && ext != ".cls" && ext != ".frm" && ext != ".ctl") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            const host::SourceFile file =
                host::SourceFile::Parse(bytes.str(), entry.path().string());
            std::vector<std::string> lines;
            for (long i = 1; i <= file.Code().CountOfLines(); ++i)
                lines.emplace_back(file.Code().Line(i));
            EXPECT_EQ(FirstDifference(lines), "") << entry.path();
            ++files;
        }
    EXPECT_GT(files, 10);
}

} // namespace
} // namespace tnwk::testing
