// The procedure model on real modules loaded through the host.
#include "analysis/clsProc.h"
#include "analysis/tests/NameList.h"
#include "analysis/tests/ProjectFixture.h"

#include <gtest/gtest.h>

namespace tnwk {
namespace {

using testing::Lines;
using testing::Names;
using testing::ToNames;

// Fixture that loads module text through the host and points one clsProc at a member of it. Code
// is assigned before SetThis, and because proc_ is the same object on every call, a second Proc in
// one test retargets it rather than making a new one.
class ProcTest : public testing::ProjectFixture {
protected:
    // A procedure object on the member, as the generation driver makes it.
    clsProc& Proc(const std::string& body, const std::string& member) {
        code_ = LoadModule(body);
        proc_.Code = code_;
        proc_.SetThis(MemberNamed(*code_, member));
        return proc_;
    }
    // The streamed message is evaluated only when the check fails, so front() is never read from
    // an empty list.
    void ExpectNoReports() { EXPECT_TRUE(presenter_->Shown.empty()) << presenter_->Shown.front(); }

    // Kept so tests can edit the loaded module and read its lines directly.
    std::shared_ptr<vbide::CodeModule> code_;
    clsProc proc_;
};

// Expected answers for one procedure: the two kinds, and the 1-based module lines of the header
// start, the header end and the End statement (0 when there is none). It also holds two shape
// flags, the display name and the exit statement.
struct ProcCase {
    const char* name;
    std::string body;
    std::string member;
    long procKind;
    long procKindBasic;
    long prototypeLine;
    long beginLine;
    long endProcLine;
    bool isBodedProc;
    bool isExpandedProc;
    std::string formatedName;
    std::string exitString;
};

// Parameterized form of the fixture, one ProcCase per test.
class ProcFacts : public ProcTest, public ::testing::WithParamInterface<ProcCase> {};

TEST_P(ProcFacts, Computed) {
    const ProcCase& c = GetParam();
    clsProc& p = Proc(c.body, c.member);
    EXPECT_EQ(p.ProcKind(), c.procKind);
    EXPECT_EQ(p.ProcKindBasic(), c.procKindBasic);
    EXPECT_EQ(p.PrototypeLine(), c.prototypeLine);
    EXPECT_EQ(p.BeginLine(), c.beginLine);
    EXPECT_EQ(p.EndProcLine(), c.endProcLine);
    EXPECT_EQ(p.IsBodedProc(), c.isBodedProc);
    EXPECT_EQ(p.IsExpandedProc(), c.isExpandedProc);
    EXPECT_EQ(p.FormatedName(), c.formatedName);
    EXPECT_EQ(p.ExitString().ToText(), c.exitString);
    EXPECT_EQ(p.Prototype(), code_->Lines(c.prototypeLine, c.beginLine - c.prototypeLine + 1));
    ExpectNoReports();
}

const std::string Q = "\"";

INSTANTIATE_TEST_SUITE_P(
    Proc, ProcFacts,
    ::testing::Values(
        ProcCase{"OneLineHeader",
                 Lines({"Option Explicit", "", "Public Sub A()", "    x = 1", "End Sub"}), "A", 0,
                 2, 3, 3, 5, true, true, "Sub A", "Exit Sub"},
        ProcCase{"EmptyBody", Lines({"Sub A()", "End Sub"}), "A", 0, 2, 1, 1, 2, true, true,
                 "Sub A", "Exit Sub"},
        ProcCase{"ThreeLineHeader",
                 Lines({"Function F(a As Long, _", "    b As Long, _", "    c As Long) As Long",
                        "    F = a", "End Function"}),
                 "F", 0, 1, 1, 3, 5, true, true, "Function F", "Exit Function"},
        ProcCase{"WrittenOnOneLine", Lines({"Sub A(): End Sub"}), "A", 0, 2, 1, 1, 1, true, false,
                 "Sub A", "Exit Sub"},
        ProcCase{"PropertyGet",
                 Lines({"Property Get Value() As Long", "    Value = 1", "End Property"}), "Value",
                 3, 3, 1, 1, 3, true, true, "Property Get Value", "Exit Property"},
        ProcCase{"StaticFunction",
                 Lines({"Private Static Function Main() As Long", "End Function"}), "Main", 0, 1, 1,
                 1, 2, true, true, "Function Main", "Exit Function"},
        ProcCase{
            "EndInStringAbove",
            Lines({"Sub A()", "    s = " + Q + "End Sub" + Q, "End Sub ' done", "", "' trailing"}),
            "A", 0, 2, 1, 1, 3, true, true, "Sub A", "Exit Sub"},
        ProcCase{"NestedEndsAreNotTheEnd",
                 Lines({"Sub A()", "    If x Then", "    End If", "    End", "End Sub"}), "A", 0, 2,
                 1, 1, 5, true, true, "Sub A", "Exit Sub"},
        ProcCase{"EndSplitOverTwoLines", Lines({"Sub A()", "    x = 1", "End _", "Sub"}), "A", 0, 2,
                 1, 1, 3, true, true, "Sub A", "Exit Sub"},
        // No End statement: EndProcLine 0 (callers check it before they edit).
        ProcCase{"NoEnd", Lines({"Sub A()", "    x = 1"}), "A", 0, 2, 1, 1, 0, true, true, "Sub A",
                 "Exit Sub"},
        // The kind comes from the declaration's keyword, not from a comment.
        ProcCase{"FunctionInComment", Lines({"Sub A() ' Function here", "End Sub"}), "A", 0, 2, 1,
                 1, 2, true, true, "Sub A", "Exit Sub"},
        ProcCase{"SubInStringDefault",
                 Lines({"Function F(Optional s As String = " + Q + "Sub x" + Q + ") As String",
                        "End Function"}),
                 "F", 0, 1, 1, 1, 2, true, true, "Function F", "Exit Function"},
        // Only the declaration's own statement makes a member bodiless.
        ProcCase{"RaiseEventFirstLine",
                 Lines({"Event Changed()", "Sub A()", "    RaiseEvent Changed", "End Sub"}), "A", 0,
                 2, 2, 2, 4, true, true, "Sub A", "Exit Sub"},
        ProcCase{"DeclareInComment", Lines({"Sub A() ' wraps a Declare call", "End Sub"}), "A", 0,
                 2, 1, 1, 2, true, true, "Sub A", "Exit Sub"},
        ProcCase{"DeclareStatement",
                 Lines({"Private Declare Function GetTickCount Lib " + Q + "kernel32" + Q +
                            " () As Long",
                        "Sub A()", "End Sub"}),
                 "GetTickCount", 0, 1, 1, 1, 0, false, true, "Function GetTickCount",
                 "Exit Function"},
        // A line continues only when it ends in " _".
        ProcCase{"UnderscoreInHeaderComment",
                 Lines({"Sub A() ' see a _ b", "    x = 1", "End Sub"}), "A", 0, 2, 1, 1, 3, true,
                 true, "Sub A", "Exit Sub"},
        ProcCase{"UnderscoreInHeaderString",
                 Lines({"Sub A(Optional s As String = " + Q + "a _ b" + Q + ")", "End Sub"}), "A",
                 0, 2, 1, 1, 2, true, true, "Sub A", "Exit Sub"},
        ProcCase{"CommentContinuedOnHeader",
                 Lines({"Sub A() ' note _", "    more note", "    x = 1", "End Sub"}), "A", 0, 2, 1,
                 2, 4, true, true, "Sub A", "Exit Sub"},
        // One header per branch of a conditional block, one shared body.
        ProcCase{"AlternativeHeaders",
                 Lines({"#If Win32 Then", "Sub P(a As Long)", "#Else", "Sub P(a As Integer)",
                        "#End If", "    x = a", "End Sub"}),
                 "P", 0, 2, 2, 5, 7, true, true, "Sub P", "Exit Sub"},
        ProcCase{"ThreeBranches",
                 Lines({"#If A Then", "Function F() As Long", "#ElseIf B Then",
                        "Function F() As Integer", "#Else", "' bytes will do",
                        "Function F() As Byte", "#End If", "    F = 1", "End Function"}),
                 "F", 0, 1, 2, 8, 10, true, true, "Function F", "Exit Function"}),
    [](const ::testing::TestParamInfo<ProcCase>& i) { return std::string(i.param.name); });

// Get is written first, yet the object starts on Let; NextType steps to Get, then returns false
// and stays there. IsReturnValue follows the current accessor: false for Let and true for Get.
TEST_F(ProcTest, PropertyAccessorsInKindOrder) {
    clsProc& p = Proc(Lines({"Property Get Value() As Long", "End Property",
                             "Property Let Value(ByVal v As Long)", "End Property"}),
                      "Value");
    EXPECT_EQ(p.ProcKind(), vbide::vbext_pk_Let);
    EXPECT_EQ(p.FormatedName(), "Property Let Value");
    EXPECT_FALSE(p.IsReturnValue());
    EXPECT_TRUE(p.NextType());
    EXPECT_EQ(p.ProcKind(), vbide::vbext_pk_Get);
    EXPECT_EQ(p.PrototypeLine(), 1);
    EXPECT_TRUE(p.IsReturnValue());
    EXPECT_FALSE(p.NextType());
    EXPECT_EQ(p.ProcKind(), vbide::vbext_pk_Get); // still the last accessor
    ExpectNoReports();
}

TEST_F(ProcTest, ReturnValue) {
    // The second Proc call retargets the same proc_; a Function returns a value and a Sub does
    // not.
    EXPECT_TRUE(Proc(Lines({"Function F() As Long", "End Function"}), "F").IsReturnValue());
    EXPECT_FALSE(Proc(Lines({"Sub S()", "End Sub"}), "S").IsReturnValue());
}

TEST_F(ProcTest, RetargetingForgetsTheMemberBefore) {
    // An Event member has no procedure, so after SetThis the body answers come back empty instead
    // of being left over from A.
    clsProc& p = Proc(Lines({"Event Changed()", "Sub A()", "End Sub"}), "A");
    ASSERT_TRUE(p.IsBodedProc());
    p.SetThis(MemberNamed(*code_, "Changed")); // a member without a procedure
    EXPECT_FALSE(p.IsBodedProc());
    EXPECT_EQ(p.ProcKindBasic(), 0);
    EXPECT_FALSE(p.IsExpandedProc());
}

// The answers are kept between questions, never across an edit of the
// module or a change of procedure.
TEST_F(ProcTest, AnswersFollowEditsAndRetargeting) {
    // Each question reads the module as it is at that moment. Inserting two lines in A pushes its
    // End from 3 to 5, and deleting them brings it back to 3. Later, a line inserted at the top
    // moves both the start and the End of B down by one.
    clsProc& p = Proc(Lines({"Sub A()", "    x = 1", "End Sub", "Sub B()", "End Sub"}), "A");
    EXPECT_EQ(p.EndProcLine(), 3);
    EXPECT_EQ(p.ProcStartLine(), 1);
    code_->InsertLines(2, "    y = 2\r\n    z = 3");
    EXPECT_EQ(p.EndProcLine(), 5);
    code_->DeleteLines(2, 2);
    EXPECT_EQ(p.EndProcLine(), 3);
    code_->ReplaceLine(3, "End Function"); // no End of its own: the next End below
    EXPECT_EQ(p.EndProcLine(), 0);
    code_->ReplaceLine(3, "End Sub");
    p.SetThis(MemberNamed(*code_, "B"));
    EXPECT_EQ(p.EndProcLine(), 5);
    EXPECT_EQ(p.ProcStartLine(), 4);
    code_->InsertLines(1, "' Moved down");
    EXPECT_EQ(p.ProcStartLine(), 5);
    EXPECT_EQ(p.EndProcLine(), 6);
    ExpectNoReports();
}

// One line placed inside Sub A, with the three flags expected for it.
struct FlagCase {
    const char* name;
    std::string bodyLine;
    bool hasGotoHell;
    bool hasErrorHandler;
    bool hasHiddenErrorHandler;
};

// Parameterized form of the fixture, one FlagCase per test.
class Flags : public ProcTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(Flags, Found) {
    const FlagCase& c = GetParam();
    clsProc& p = Proc(Lines({"Sub A()", "    x = 1", c.bodyLine, "End Sub"}), "A");
    EXPECT_EQ(p.HasGotoHell(), c.hasGotoHell);
    EXPECT_EQ(p.HasErrorHandler(), c.hasErrorHandler);
    EXPECT_EQ(p.HasHiddenErrorHandler(), c.hasHiddenErrorHandler);
    ExpectNoReports();
}

// HasErrorHandler is true for any On Error statement that runs as code, whatever its case, and
// also after a colon, line number, label or Then. HasHiddenErrorHandler is true only when that
// statement is GoTo 0 or Resume Next, not a jump to a label. A comment or Rem continued onto the
// next line keeps the On Error there a comment. HasGotoHell is set only by the marker comment
// line, which counts as no handler.
INSTANTIATE_TEST_SUITE_P(
    Proc, Flags,
    ::testing::Values(
        FlagCase{"Nothing", "    y = 2", false, false, false},
        FlagCase{"GotoZero", "    On Error GoTo 0", false, true, true},
        FlagCase{"GotoZeroLowerCase", "    on error goto 0", false, true, true},
        FlagCase{"ResumeNext", "    On Error Resume Next", false, true, true},
        FlagCase{"OwnHandler", "    On Error GoTo Handler", false, true, false},
        FlagCase{"OnlyInComment", "    ' On Error GoTo 0", false, false, false},
        FlagCase{"AfterCodeInComment", "    y = 2 ' On Error Resume Next", false, false, false},
        // Statements are read from tokens: an apostrophe in a string does
        // not start a comment, Rem does, and a string holds no statement.
        FlagCase{"ApostropheInStringBefore", "    s = " + Q + "it's" + Q + ": On Error GoTo 0",
                 false, true, true},
        FlagCase{"RemComment", "    Rem On Error GoTo 0", false, false, false},
        FlagCase{"RemAfterColon", "    y = 2: Rem On Error Resume Next", false, false, false},
        FlagCase{"RemAfterLineNumber", "10 REM On Error Resume Next", false, false, false},
        FlagCase{"InString", "    s = " + Q + "On Error Resume Next" + Q, false, false, false},
        FlagCase{"InStringWithQuotes", "    s = " + Q + "a " + Q + Q + " On Error GoTo 0" + Q,
                 false, false, false},
        FlagCase{"CommentContinued", "    ' note _\r\n    On Error Resume Next", false, false,
                 false},
        FlagCase{"RemContinued", "    Rem note _\r\n    On Error Resume Next", false, false, false},
        FlagCase{"Continued", "    On Error _\r\n        Resume Next", false, true, true},
        FlagCase{"AfterContinuedColon", "    y = 2: _\r\n    On Error GoTo Handler", false, true,
                 false},
        FlagCase{"AfterColon", "    y = 2: On Error Resume Next", false, true, true},
        FlagCase{"AfterLineNumber", "10  On Error Resume Next", false, true, true},
        FlagCase{"AfterLabel", "Retry: On Error GoTo 0", false, true, true},
        FlagCase{"AfterThen", "    If y Then On Error Resume Next", false, true, true},
        FlagCase{"OnLocalError", "    On Local Error Resume Next", false, true, true},
        FlagCase{"RemarkIsAName", "    Remark = 1: On Error GoTo Handler", false, true, false},
        FlagCase{"NotAtStatementStart", "    y = z.On Error", false, false, false},
        FlagCase{"Marker", "'<<BEGIN_ERRORHANDLER_INS_LOC>>", true, false, false}),
    [](const ::testing::TestParamInfo<FlagCase>& i) { return std::string(i.param.name); });

TEST_F(ProcTest, FindSearchesFromStartToTheLineBeforeEnd) {
    clsProc& p =
        Proc(Lines({"Option Explicit", "Sub A()", "    x = 1", "    X = 2", "End Sub"}), "A");
    const struct {
        const char* text;
        long start;
        bool found;
        long line;
    } cases[] = {
        {"x =", 1, true, 3},     {"x =", 3, true, 4}, // relative to the declaration; case ignored
        {"Sub A", 1, true, 2},   {"End Sub", 1, false, 0}, // the End line is never searched
        {"Option", 1, false, 0},
    };
    for (const auto& c : cases) {
        // line starts at -1 so each case can see that Find wrote it.
        long start = c.start, line = -1;
        EXPECT_EQ(p.Find(c.text, start, line, false), c.found) << c.text;
        EXPECT_EQ(line, c.line) << c.text;
    }
    ExpectNoReports();
}

TEST_F(ProcTest, FindSkipsCommentedHitsAndGoesOn) {
    clsProc& p = Proc(Lines({"Sub A()", "    ' On Error GoTo 0", "    y = 1 ' On Error",
                             "    x = 1", "    On Error GoTo 0", "End Sub"}),
                      "A");
    const struct {
        const char* text;
        bool nonCommented;
        long line;
    } cases[] = {
        {"On Error", true, 5},
        {"On Error", false, 2}, // a hit after a commented one
        {"'", false, 2},
        {"X", true, 4}, // one character, line by line
    };
    for (const auto& c : cases) {
        long start = 1, line = -1;
        EXPECT_TRUE(p.Find(c.text, start, line, c.nonCommented)) << c.text;
        EXPECT_EQ(line, c.line) << c.text;
    }
    ExpectNoReports();
}

// A commented hit is one in the line's comment as Basic reads the line: an
// apostrophe in a string begins none, a Rem at a statement's start does.
TEST_F(ProcTest, FindReadsCommentsAsBasicDoes) {
    clsProc& p = Proc(Lines({"Sub A()", "    Rem On Error Resume Next",
                             "    s = " + Q + "it's" + Q + ": On Error GoTo 0", "End Sub"}),
                      "A");
    long start = 1, line = -1;
    EXPECT_TRUE(p.Find("On Error", start, line, true));
    EXPECT_EQ(line, 3);
    ExpectNoReports();
}

// A Declare statement has no End, so EndProcLine is 0 and Find searches no line, setting line to
// 0.
TEST_F(ProcTest, NoEndLineLeavesNothingToFind) {
    clsProc& p =
        Proc(Lines({"Private Declare Sub Sleep Lib " + Q + "kernel32" + Q + " (ByVal ms As Long)",
                    "Sub A()", "End Sub"}),
             "Sleep");
    EXPECT_EQ(p.EndProcLine(), 0);
    long start = 1, line = -1;
    EXPECT_FALSE(p.Find("Sleep", start, line, false));
    EXPECT_EQ(line, 0);
    ExpectNoReports();
}

struct ListCase {
    const char* name;
    std::string body;
    std::string member;
    Names arguments; // bUnknowTypes false
    Names variables;
};

// Parameterized form of the fixture, one ListCase per test.
class Lists : public ProcTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(Lists, Filled) {
    const ListCase& c = GetParam();
    clsProc& p = Proc(c.body, c.member);
    bool unknownTypes = false;
    // Both updates report an empty result in every case here.
    EXPECT_TRUE(p.UpdateArguments(unknownTypes).IsEmpty());
    EXPECT_TRUE(p.UpdateVariables(unknownTypes).IsEmpty());
    EXPECT_EQ(ToNames(p.Arguments()), c.arguments);
    EXPECT_EQ(ToNames(p.Variables()), c.variables);
    // A second update refills rather than appends.
    p.UpdateArguments(unknownTypes);
    p.UpdateVariables(unknownTypes);
    EXPECT_EQ(ToNames(p.Arguments()), c.arguments);
    EXPECT_EQ(ToNames(p.Variables()), c.variables);
    ExpectNoReports();
}

// With unknownTypes false, names typed Long, Byte, String or Integer are listed, while o As Object
// and c As Collection drop out. A Dim after the header's colon counts. On a one-line procedure the
// Dim shares the End line and is skipped, as is anything below End. A comma inside a quoted
// default splits nothing. With alternative headers only a, the name both branches declare, is
// listed.
INSTANTIATE_TEST_SUITE_P(
    Proc, Lists,
    ::testing::Values(
        ListCase{"Plain",
                 Lines({"Sub A(a As Long, o As Object)", "    Dim x As Long, c As Collection",
                        "End Sub"}),
                 "A",
                 {"a"},
                 {"x"}},
        // The declaration's own words are never variables.
        ListCase{"StaticProcedure",
                 Lines({"Private Static Sub A(n As Long)", "    Dim x As Long", "End Sub"}),
                 "A",
                 {"n"},
                 {"x"}},
        ListCase{"StaticContinuedHeader",
                 Lines({"Static Function F( _", "    n As Long) As Long", "    Dim x As Long",
                        "End Function"}),
                 "F",
                 {"n"},
                 {"x"}},
        ListCase{"StatementsAfterTheHeader",
                 Lines({"Sub A(): Dim z As Long", "    z = 1", "End Sub"}),
                 "A",
                 {},
                 {"z"}},
        ListCase{"WrittenOnOneLine",
                 Lines({"Sub A(b As Byte): Dim z As Long: End Sub"}),
                 "A",
                 {"b"},
                 {}},
        ListCase{"EndLineNotScanned",
                 Lines({"Sub A()", "    Dim x As Long", "End Sub", "' Dim y As Long"}),
                 "A",
                 {},
                 {"x"}},
        ListCase{
            "QuotedDefault",
            Lines({"Sub A(Optional s As String = " + Q + "x, y" + Q + ", n As Long)", "End Sub"}),
            "A",
            {"s", "n"},
            {}},
        ListCase{"AlternativeHeaders",
                 Lines({"#If Win32 Then", "Static Sub P(a As Long, b As Long)", "#Else",
                        "Static Sub P(a As Integer, c As Long)", "#End If", "    Dim x As Long",
                        "End Sub"}),
                 "P",
                 {"a"},
                 {"x"}}),
    [](const ::testing::TestParamInfo<ListCase>& i) { return std::string(i.param.name); });

// With unknownTypes true, the Object argument and the New Collection variable are taken too.
TEST_F(ProcTest, UnknownTypesTakesEveryName) {
    clsProc& p = Proc(
        Lines({"Sub A(a As Long, o As Object)", "    Dim c As New Collection", "End Sub"}), "A");
    bool unknownTypes = true;
    p.UpdateArguments(unknownTypes);
    p.UpdateVariables(unknownTypes);
    EXPECT_EQ(ToNames(p.Arguments()), (Names{"a", "o"}));
    EXPECT_EQ(ToNames(p.Variables()), (Names{"c"}));
}

// Counting runs on every procedure of code that loads: no error report, and
// a procedure whose own End is missing is scanned up to the next End of any
// kind (as in a Property Get closed by End Function).
TEST_F(ProcTest, VariablesWithoutABodyOrAnEnd) {
    struct Case {
        std::string Code;
        const char* Name;
        Names Variables;
    };
    // The cases are a Declare member, a Property Get closed by End Function, a Sub with no End at
    // all, and a header continued past the module's last line. Only the second yields a variable.
    const std::vector<Case> cases = {
        {Lines({"Private Declare Sub Sleep Lib " + Q + "kernel32" + Q + " (ByVal ms As Long)",
                "Sub A()", "    Dim a As Long", "End Sub"}),
         "Sleep",
         {}},
        {Lines({"Property Get V() As Long", "    Dim t As Long", "    V = t", "End Function", "",
                "Sub B()", "    Dim b As Long", "End Sub"}),
         "V",
         {"t"}},
        {Lines({"Sub C()", "    Dim c As Long"}), "C", {}},
        {Lines({"Sub D(ByVal a As Long, _"}), "D", {}},
    };
    for (const Case& c : cases) {
        // Tags any failure with the member name; each case loads a fresh module into the same
        // proc_.
        SCOPED_TRACE(c.Name);
        clsProc& p = Proc(c.Code, c.Name);
        bool unknownTypes = true;
        p.UpdateVariables(unknownTypes);
        EXPECT_EQ(ToNames(p.Variables()), c.Variables);
        ExpectNoReports();
    }
}

// ThereIsProcOfKind asks whether the member has a procedure of the given kind in the module. Sub A
// answers only for kind 0, and Property Get P answers for kind 3 but not for 0 or 7.
TEST_F(ProcTest, ThereIsProcOfKind) {
    code_ = LoadModule(Lines({"Sub A()", "End Sub", "Property Get P() As Long", "End Property"}));
    const auto a = MemberNamed(*code_, "A");
    const auto prop = MemberNamed(*code_, "P");
    EXPECT_TRUE(ThereIsProcOfKind(*a, *code_, 0));
    EXPECT_FALSE(ThereIsProcOfKind(*a, *code_, 3));
    EXPECT_FALSE(ThereIsProcOfKind(*prop, *code_, 0));
    EXPECT_TRUE(ThereIsProcOfKind(*prop, *code_, 3));
    EXPECT_FALSE(ThereIsProcOfKind(*prop, *code_, 7));
}

} // namespace
} // namespace tnwk
