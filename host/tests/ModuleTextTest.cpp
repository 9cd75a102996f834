/*
 * Tests the module text model: the procedure regions and members that parsing finds, the range
 * rules of the line methods, Find's columns and options, and the line splitters and statement
 * classifier. Each test builds a module with the Parse helper and reads it through
 * SourceFile::Code. The Regions and Members helpers turn what the object model reports into short
 * strings that the tests compare. The edit tests check that an incremental region update always
 * equals a parse from scratch, through CheckInvariants. The splitter, search and classifier tests
 * compare each fast path with a plain walk over many generated or collected inputs.
 */
#include "host/SourceFile.h"
#include "host/TextSearch.h"
#include "host/tests/TestUtil.h"
#include "shell/runtime/AsciiCase.h"
#include "shell/runtime/Err.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace tnwk::host {
namespace {

using test::Crlf;
using test::ErrorOf;
using vbide::vbext_ProcKind;
namespace fs = std::filesystem;

// Every test module is parsed under one fixed file name, so only the text differs between cases.
SourceFile Parse(const std::string& text) {
    return SourceFile::Parse(text, "test.bas");
}

// The regions as the object model reports them: "D:1-2 A/0:3-8@6 ...", each
// procedure region with its lines and its body line; the declarations as D
// (omitted when empty).
std::string Regions(const ModuleText& m) {
    // Each region is a run of consecutive lines for which ProcOfLine gives the same name and kind.
    // The region is printed as name/kind:first-last@body, and FindProc's Start and Count must give
    // the same run, or "(mismatch)" is added. For kWorkedExample the result is "D:1-2 A/0:3-8@6
    // B/3:9-12@10 B/1:13-17@13".
    std::string out;
    const long n = m.CountOfLines();
    if (m.CountOfDeclarationLines() > 0)
        out += "D:1-" + std::to_string(m.CountOfDeclarationLines());
    long line = m.CountOfDeclarationLines() + 1;
    while (line <= n) {
        vbext_ProcKind kind = vbide::vbext_pk_Proc;
        std::string name = m.ProcOfLine(line, kind);
        long first = line;
        vbext_ProcKind k2 = kind;
        // The run's first line always matches itself, so each pass of the outer loop moves `line`
        // on by at least one and the walk ends. ProcOfLine sets k2, so a Get and a Let of the same
        // name stay separate regions.
        while (line <= n && m.ProcOfLine(line, k2) == name && k2 == kind)
            ++line;
        auto r = m.FindProc(name, kind);
        if (!out.empty()) out += ' ';
        out += name + "/" + std::to_string(kind) + ":" + std::to_string(first) + "-" +
               std::to_string(line - 1) + "@" + (r ? std::to_string(r->Body) : "?");
        if (r && (r->Start != first || r->Count != line - first)) out += "(mismatch)";
    }
    return out;
}

// Each member is printed as name:type@line from MemberInfo::Type and MemberLocation. In the
// expectations below, 1 is a Sub or Function, 2 a property, 3 a variable, 4 an event and 5 a
// constant.
std::string Members(const ModuleText& m) {
    std::string out;
    for (const MemberInfo& info : m.Members()) {
        if (!out.empty()) out += ' ';
        out += info.Name + ":" + std::to_string(info.Type) + "@" +
               std::to_string(m.MemberLocation(info));
    }
    return out;
}

// Both Attribute lines are hidden from the line numbers, so the nineteen entries give 17 visible
// lines. The comments above a procedure belong to it, and so does the blank line between two
// procedures. The two trailing empty lines, 16 and 17, fall to the last procedure.
const std::string kWorkedExample = Crlf({
    "Attribute VB_Name = \"Module1\"",
    "Option Explicit",
    "Private m As Long",
    "' about m",
    "",
    "' adds one",
    "Public Sub A()",
    "    m = m + 1",
    "End Sub",
    "",
    "Public Property Get B() As Long",
    "Attribute B.VB_UserMemId = 0",
    "    B = m",
    "End Property",
    "Public Property Let B(ByVal v As Long)",
    "    m = v",
    "End Property",
    "",
    "",
});

TEST(ModuleRegions, WorkedExampleUnderR1) {
    SourceFile f = Parse(kWorkedExample);
    const ModuleText& m = f.Code();
    EXPECT_EQ(m.CountOfLines(), 17);
    EXPECT_EQ(m.CountOfDeclarationLines(), 2);
    struct Row {
        const char* name;
        vbext_ProcKind kind;
        long start, body, count;
    } rows[] = {
        {"A", vbide::vbext_pk_Proc, 3, 6, 6},
        {"B", vbide::vbext_pk_Get, 9, 10, 4},
        {"B", vbide::vbext_pk_Let, 13, 13, 5},
    };
    for (const Row& r : rows) {
        auto range = m.FindProc(r.name, r.kind);
        ASSERT_TRUE(range) << r.name;
        EXPECT_EQ(range->Start, r.start) << r.name << r.kind;
        EXPECT_EQ(range->Body, r.body) << r.name << r.kind;
        EXPECT_EQ(range->Count, r.count) << r.name << r.kind;
    }
    vbext_ProcKind kind = vbide::vbext_pk_Proc;
    EXPECT_EQ(m.ProcOfLine(16, kind), "B");
    EXPECT_EQ(kind, vbide::vbext_pk_Let);
    EXPECT_EQ(m.ProcOfLine(2, kind), "");
    // B exists only as a Get and a Let, so a lookup under any other kind fails.
    EXPECT_FALSE(m.FindProc("B", vbide::vbext_pk_Proc));
    EXPECT_FALSE(m.FindProc("B", vbide::vbext_pk_Set));
    EXPECT_EQ(Regions(m), "D:1-2 A/0:3-8@6 B/3:9-12@10 B/1:13-17@13");
    m.CheckInvariants();
}

// The Get is found under "b" although the module declares "B".
TEST(ModuleRegions, NamesCompareWithoutCase) {
    SourceFile f = Parse(kWorkedExample);
    auto r = f.Code().FindProc("b", vbide::vbext_pk_Get);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Body, 10);
}

TEST(ModuleLines, RangeChecksAndClamping) {
    SourceFile f = Parse(kWorkedExample);
    ModuleText& m = f.Code();
    EXPECT_EQ(m.Lines(1, 2), "Option Explicit\r\nPrivate m As Long");
    EXPECT_EQ(m.Lines(16, 100), "\r\n");
    EXPECT_EQ(m.Lines(18, 5), "");
    EXPECT_EQ(m.Lines(3, 0), "");
    struct Bad {
        std::function<void()> call;
        const char* what;
    } bad[] = {
        {[&] { m.Lines(0, 1); }, "Lines start 0"},
        {[&] { m.Lines(19, 1); }, "Lines past the end"},
        {[&] { m.Lines(1, -1); }, "Lines negative count"},
        {[&] { m.InsertLines(19, "x"); }, "InsertLines past the end"},
        {[&] { m.InsertLines(0, "x"); }, "InsertLines at 0"},
        {[&] { m.DeleteLines(17, 2); }, "DeleteLines past the end"},
        {[&] { m.DeleteLines(0, 1); }, "DeleteLines at 0"},
        {[&] { m.DeleteLines(1, -1); }, "DeleteLines negative count"},
        {[&] { m.ReplaceLine(18, "x"); }, "ReplaceLine past the end"},
        {[&] {
             vbext_ProcKind k;
             m.ProcOfLine(18, k);
         },
         "ProcOfLine past the end"},
    };
    // Every call in `bad` must raise error 9. The check on the next line shows that a call which
    // raises changes no lines.
    for (const Bad& b : bad)
        EXPECT_EQ(ErrorOf(b.call), 9) << b.what;
    EXPECT_EQ(m.CountOfLines(), 17); // nothing changed
}

// Constructs that a naive line scanner gets wrong, each with the regions and
// members they must give.
struct TrapCase {
    const char* name;
    std::vector<std::string_view> lines;
    const char* regions;
    const char* members;
};

class Traps : public ::testing::TestWithParam<TrapCase> {};

// A hidden VB_Name line is put in front of the case's lines, so the case's own lines count from 1.
// Serialize must give the parsed text back byte for byte.
TEST_P(Traps, RegionsAndMembers) {
    const TrapCase& c = GetParam();
    std::string text = Crlf({"Attribute VB_Name = \"M\""});
    for (auto l : c.lines) {
        text += l;
        text += "\r\n";
    }
    SourceFile f = Parse(text);
    EXPECT_EQ(Regions(f.Code()), c.regions);
    EXPECT_EQ(Members(f.Code()), c.members);
    f.Code().CheckInvariants();
    EXPECT_EQ(f.Serialize(), text);
}

INSTANTIATE_TEST_SUITE_P(
    Host, Traps,
    ::testing::Values(
        TrapCase{"ContinuedHeader",
                 {"Public Function F( _", "  ByVal a As Long) As Long", "  F = a", "End Function"},
                 "F/0:1-4@1",
                 "F:1@1"},
        TrapCase{"OneLineProcedure",
                 {"Sub A(): Beep: End Sub", "Sub B()", "End Sub"},
                 "A/0:1-1@1 B/0:2-3@2",
                 "A:1@1 B:1@2"},
        TrapCase{"SplitEnd",
                 {"Sub A()", "  x = 1", "End _", "Sub", "' c", "Sub B()", "End Sub"},
                 "A/0:1-4@1 B/0:5-7@6",
                 "A:1@1 B:1@6"},
        TrapCase{"CommentContinuation",
                 {"Option Explicit", "' note _", "Sub Fake()", "Sub Real()", "End Sub"},
                 "D:1-1 Real/0:2-5@4",
                 "Real:1@4"},
        TrapCase{"KeywordsInStrings",
                 {"Sub A()", "  s = \"End Sub\"", "  t = \"it's ' End Sub\"", "End Sub", "Sub B()",
                  "End Sub"},
                 "A/0:1-4@1 B/0:5-6@5",
                 "A:1@1 B:1@5"},
        TrapCase{
            "KeywordInComment",
            {"Sub A()", "  x = 1 ' End Sub", "  Rem End Sub", "  y = 2: Rem : End Sub", "End Sub"},
            "A/0:1-5@1",
            "A:1@1"},
        TrapCase{"DeclareIsNoRegion",
                 {"Private Declare Function GetTickCount Lib \"kernel32\" () As Long", "Sub A()",
                  "End Sub"},
                 "D:1-1 A/0:2-3@2",
                 "GetTickCount:1@1 A:1@2"},
        TrapCase{"EventsAreNoProcedures",
                 {"Public Event Changed(ByVal v As Long)", "Sub A()", "  RaiseEvent Changed(1)",
                  "End Sub"},
                 "D:1-1 A/0:2-4@2",
                 "Changed:4@1 A:1@2"},
        TrapCase{"IdentifiersThatStartWithKeywords",
                 {"Dim Sub1 As Long", "Sub A()", "  SubTotal = 1", "  Property1 = 2", "  EndX = 3",
                  "End Sub"},
                 "D:1-1 A/0:2-6@2",
                 "Sub1:3@1 A:1@2"},
        TrapCase{"EndsThatEndNoProcedure",
                 {"Private Type T", "  a As Long", "End Type", "Enum E", "  X = 1", "End Enum",
                  "Sub A()", "  If x Then", "    Exit Sub", "  End If", "  Select Case x",
                  "  End Select", "  With y", "  End With", "  End", "End Sub"},
                 "D:1-6 A/0:7-16@7",
                 "A:1@7"},
        TrapCase{"Modifiers",
                 {"Private Static Function Counter() As Long", "End Function",
                  "Friend Property Get P() As Long", "End Property", "Public Static Sub S()",
                  "End Sub"},
                 "Counter/0:1-2@1 P/3:3-4@3 S/0:5-6@5",
                 "Counter:1@1 P:2@3 S:1@5"},
        TrapCase{"PropertyKinds",
                 {"Property Let V(x)", "End Property", "Property Set V(x)", "End Property",
                  "Property Get V()", "End Property"},
                 "V/1:1-2@1 V/2:3-4@3 V/3:5-6@5",
                 "V:2@1"},
        TrapCase{"DeclareUnderConditionalCompilation",
                 {"#If VBA7 Then",
                  "Private Declare PtrSafe Function GetTickCount Lib \"k\" () As Long", "#Else",
                  "Private Declare Function GetTickCount Lib \"k\" () As Long", "#End If",
                  "Sub A()", "End Sub"},
                 "D:1-4 A/0:5-7@6",
                 "GetTickCount:1@2 A:1@6"},
        TrapCase{"AlternativeHeaders",
                 {"#If X Then", "Sub P(a As Long)", "#Else", "Sub P(a As Integer)", "#End If",
                  "  a = 1", "End Sub", "Sub Q()", "End Sub"},
                 "P/0:1-7@2 Q/0:8-9@8",
                 "P:1@2 Q:1@8"},
        TrapCase{"LabelsAndLineNumbers",
                 {"Sub A()", "10 x = 1", "20: y = 2", "Retry: i = i + 1", "30 End Sub", "Sub B()",
                  "End Sub"},
                 "A/0:1-5@1 B/0:6-7@6",
                 "A:1@1 B:1@6"},
        TrapCase{"NumberedHeadersAndEnds",
                 {"10 Private Sub A()", "1     If x Then Exit Sub", "2     End If", "3     End",
                  "20 End Sub", "30 Public Static Function B$()", "40 End  Function",
                  "Private Sub$()", "End Property$"},
                 "A/0:1-5@1 B/0:6-9@6",
                 "A:1@1 B:1@6"},
        TrapCase{"HiddenAttributes",
                 {"Dim WithEvents t As Timer", "Attribute t.VB_VarHelpID = -1",
                  "Public Function Item( _", "  i As Long) As Long",
                  "Attribute Item.VB_UserMemId = 0", "End Function"},
                 "D:1-1 Item/0:2-4@2",
                 "t:3@1 Item:1@2"},
        TrapCase{"BlankContinuationLine",
                 {"Sub A()", "  x = 1 + _", "  _", "  2", "End Sub"},
                 "A/0:1-5@1",
                 "A:1@1"},
        TrapCase{"TrailingLinesBelongToTheLast",
                 {"Sub A()", "End Sub", "", "' after", ""},
                 "A/0:1-5@1",
                 "A:1@1"},
        TrapCase{"OnlyDeclarations",
                 {"Option Explicit", "Const A = 1, B = \"x,y\"", "' tail", ""},
                 "D:1-4",
                 "A:5@2 B:5@2"},
        TrapCase{"OnlyCommentsBeforeTheFirstSub",
                 {"' header comment", "", "Sub A()", "End Sub"},
                 "A/0:1-4@3",
                 "A:1@3"},
        TrapCase{"TypeSuffixes",
                 {"Function X$()", "End Function", "Function Y&(ByVal n%)", "End Function"},
                 "X/0:1-2@1 Y/0:3-4@3",
                 "X:1@1 Y:1@3"},
        TrapCase{"VariablesAndConstants",
                 {"Private a As Long, b(1 To 3) As String", "Public Const C As Long = 2",
                  "Global g", "Implements IFoo", "Option Base 1", "Dim x As New Collection"},
                 "D:1-6",
                 "a:3@1 b:3@1 C:5@2 g:3@3 x:3@6"},
        TrapCase{"UnterminatedProcedure",
                 {"Sub A()", "  x = 1", "' about B", "Sub B()", "End Sub"},
                 "A/0:1-2@1 B/0:3-5@4",
                 "A:1@1 B:1@4"}),
    [](const ::testing::TestParamInfo<TrapCase>& i) { return std::string(i.param.name); });

TEST(ModuleRegions, AlternativeHeadersDeclarationEnd) {
    SourceFile f = Parse(Crlf({"#If X Then", "Sub P(a As Long)", "#Else", "Sub P(a As Integer)",
                               "#End If", "  a = 1", "End Sub"}));
    auto r = f.Code().FindProc("P", vbide::vbext_pk_Proc);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Body, 2);
    EXPECT_EQ(r->DeclarationEnd, 5);
    SourceFile g = Parse(Crlf({"Sub P(a As Long, _", "  b As Long)", "End Sub"}));
    EXPECT_EQ(g.Code().FindProc("P", vbide::vbext_pk_Proc)->DeclarationEnd, 2);
}

// Rem after a line number or after a one-line If's Then begins a comment:
// the End Sub in it ends nothing.
TEST(ModuleRegions, RemCommentsHoldNoEnd) {
    for (const char* remLine : {"10 Rem x: End Sub", "  If a Then Rem x: End Sub"}) {
        SourceFile f =
            Parse(Crlf({"Sub P()", remLine, "  a = 1", "End Sub", "Sub Q()", "End Sub"}));
        vbext_ProcKind k;
        EXPECT_EQ(f.Code().ProcOfLine(3, k), "P") << remLine;
        EXPECT_EQ(f.Code().ProcOfLine(5, k), "Q") << remLine;
    }
}

// A Declare answers FindProc for the Proc kind, with Start 1, Body 1 and a Count of 2 for its
// continued line. It still lies in the declarations, so ProcOfLine on its first line gives an
// empty name.
TEST(ModuleRegions, DeclareAnswersForKindZero) {
    SourceFile f = Parse(Crlf({"Private Declare Function F Lib \"k\" _",
                               "  (ByVal a As Long) As Long", "Sub A()", "End Sub"}));
    auto r = f.Code().FindProc("F", vbide::vbext_pk_Proc);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Start, 1);
    EXPECT_EQ(r->Body, 1);
    EXPECT_EQ(r->Count, 2);
    EXPECT_FALSE(f.Code().FindProc("F", vbide::vbext_pk_Get));
    vbext_ProcKind k;
    EXPECT_EQ(f.Code().ProcOfLine(1, k), "");
}

// Find: columns, bounds and options.
struct FindCase {
    const char* name;
    std::string target;
    long sl, sc, el, ec;
    bool whole, matchCase, pattern;
    bool found;
    long fsl = 0, fsc = 0, fel = 0, fec = 0;
};

class FindTest : public ::testing::TestWithParam<FindCase> {};

// The numbered comments give the visible line numbers: the two Attribute lines take none and
// cannot be searched.
const std::string kFindModule = Crlf({
    "Attribute VB_Name = \"M\"",
    "Option Explicit",     // 1
    "Dim Counter As Long", // 2
    "Attribute Counter.VB_VarDescription = \"hidden\"",
    "Sub Count()",               // 3
    "    Counter = Counter + 1", // 4
    "    x = \"on error\"",      // 5
    "End Sub",                   // 6
});

// Find writes the match into the same four variables it read its bounds from, so copies are used
// and then compared.
TEST_P(FindTest, Finds) {
    const FindCase& c = GetParam();
    SourceFile f = Parse(kFindModule);
    long sl = c.sl, sc = c.sc, el = c.el, ec = c.ec;
    bool found = f.Code().Find(c.target, sl, sc, el, ec, c.whole, c.matchCase, c.pattern);
    EXPECT_EQ(found, c.found);
    if (found) {
        EXPECT_EQ(sl, c.fsl);
        EXPECT_EQ(sc, c.fsc);
        EXPECT_EQ(el, c.fel);
        EXPECT_EQ(ec, c.fec);
    }
}

// Columns count from 1. "Counter" on "Dim Counter As Long" starts at column 5, and 5 + 7 gives the
// end column 12. A bound of -1, or all four bounds at 0, means the whole module. In PatternStar,
// "C*+" on "    Counter = Counter + 1" runs from the C at column 5 to the last "+" at column 23,
// so the end column is 24.
INSTANTIATE_TEST_SUITE_P(
    Host, FindTest,
    ::testing::Values(
        FindCase{"ColumnsOneBasedEndPastMatch", "Counter", 1, 1, -1, -1, false, false, false, true,
                 2, 5, 2, 12},
        FindCase{"IgnoresCase", "COUNTER", 3, 1, -1, -1, false, false, false, true, 4, 5, 4, 12},
        FindCase{"MatchCase", "COUNTER", 1, 1, -1, -1, false, true, false, false},
        FindCase{"StartColumnSkips", "Counter", 4, 6, 4, -1, false, false, false, true, 4, 15, 4,
                 22},
        FindCase{"WholeWord", "Count", 1, 1, -1, -1, true, false, false, true, 3, 5, 3, 10},
        FindCase{"NotWholeWord", "Count", 1, 1, -1, -1, false, false, false, true, 2, 5, 2, 10},
        FindCase{"ZeroBounds", "End Sub", 0, 0, 0, 0, false, false, false, true, 6, 1, 6, 8},
        FindCase{"EndColumnInclusive", "Sub", 3, 1, 3, 3, false, false, false, true, 3, 1, 3, 4},
        FindCase{"EndColumnCutsMatch", "Sub", 3, 1, 3, 2, false, false, false, false},
        FindCase{"NextLineColumnOne", "x", 5, 1, 6, 1, false, false, false, true, 5, 5, 5, 6},
        FindCase{"HiddenLinesAreNotSearched", "hidden", 1, 1, -1, -1, false, false, false, false},
        FindCase{"PatternStar", "C*+", 1, 1, -1, -1, false, false, true, true, 4, 5, 4, 24},
        FindCase{"PatternCharList", "[a-c]ount", 1, 1, -1, -1, false, false, true, true, 2, 5, 2,
                 10},
        FindCase{"PatternDigit", "+ #", 1, 1, -1, -1, false, false, true, true, 4, 23, 4, 26},
        FindCase{"PatternQuestion", "S?b", 1, 1, -1, -1, false, false, true, true, 3, 1, 3, 4},
        FindCase{"StartPastEnd", "x", 7, 1, -1, -1, false, false, false, false}),
    [](const ::testing::TestParamInfo<FindCase>& i) { return std::string(i.param.name); });

// A pattern search with matchCase set raises error 5 instead of searching.
TEST(FindTest, MatchCaseWithPatternIsAnError) {
    SourceFile f = Parse(kFindModule);
    long a = 1, b = 1, c = -1, d = -1;
    EXPECT_EQ(ErrorOf([&] { f.Code().Find("x", a, b, c, d, false, true, true); }), 5);
}

// The columns count bytes: the two-byte character takes columns 8 and 9, so the backslash at
// column 9 is its second byte. Only the backslash at column 10 may match.
TEST(FindTest, DoubleByteCharactersAreNotSplit) {
    // "\x95\x5C" is one Shift-JIS character whose second byte is a backslash.
    SourceFile f = Parse(Crlf({"Sub A()", "  s = \"\x95\x5C\\\"", "End Sub"}));
    f.Code().SetLeadBytes(LeadBytesOf("cp932"));
    long sl = 1, sc = 1, el = -1, ec = -1;
    ASSERT_TRUE(f.Code().Find("\\", sl, sc, el, ec, false, false, false));
    EXPECT_EQ(sl, 2);
    EXPECT_EQ(sc, 10); // the real backslash after the two-byte character
}

// Edits keep the incremental regions equal to a parse from scratch
// (CheckInvariants compares them) and the text equal to a plain list of lines.
TEST(ModuleEdits, RandomEditsMatchAFreshParse) {
    // The vocabulary mixes headers, ends, an end split over two lines, continued comments,
    // directives, a one-line Sub and look-alikes inside strings or Rem lines, so that random edits
    // often move region boundaries.
    const std::vector<std::string> vocabulary = {"Sub A()",
                                                 "Public Function B(x) As Long",
                                                 "Property Get C()",
                                                 "Property Let C(v)",
                                                 "End Sub",
                                                 "End Function",
                                                 "End Property",
                                                 "End _",
                                                 "Sub",
                                                 "  x = 1",
                                                 "  y = x _",
                                                 "' comment _",
                                                 "' plain comment",
                                                 "",
                                                 "#If X Then",
                                                 "#Else",
                                                 "#End If",
                                                 "Dim v As Long",
                                                 "Private Declare Sub D Lib \"k\" ()",
                                                 "Sub E(): End Sub",
                                                 "  s = \"End Sub\"",
                                                 "Rem x",
                                                 "  End",
                                                 "Const K = 1"};
    // A fixed seed makes every run produce the same 300 modules and edit sequences, so a failure
    // can be replayed from the round and step it reports.
    std::mt19937 rng(12345);
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    for (int round = 0; round < 300; ++round) {
        // `shadow` is a plain list of the visible lines that receives every edit as well; after
        // each step the module's lines must equal it, joined by CR LF.
        std::vector<std::string> shadow;
        std::string text = "Attribute VB_Name = \"M\"\r\n";
        for (int i = 0; i < 30; ++i) {
            shadow.push_back(vocabulary[pick(vocabulary.size())]);
            text += shadow.back() + "\r\n";
        }
        SourceFile f = Parse(text);
        ModuleText& m = f.Code();
        for (int step = 0; step < 60; ++step) {
            const long n = m.CountOfLines();
            const std::string& t = vocabulary[pick(vocabulary.size())];
            std::string before = m.Lines(1, n), op;
            switch (pick(3)) {
            case 0: {
                // An insert position runs from 1 to n + 1, and n + 1 appends after the last line.
                long at = static_cast<long>(pick(static_cast<size_t>(n) + 1)) + 1;
                op = "insert " + std::to_string(at) + " " + t;
                m.InsertLines(at, t);
                shadow.insert(shadow.begin() + (at - 1), t);
                break;
            }
            case 1:
                if (n > 0) {
                    long at = static_cast<long>(pick(static_cast<size_t>(n))) + 1;
                    // A delete removes 1 to 4 lines, cut down to the number of lines left from
                    // `at`: for n = 10 and at = 9, at most 2.
                    long count = std::min<long>(n - at + 1, static_cast<long>(pick(4)) + 1);
                    op = "delete " + std::to_string(at) + " " + std::to_string(count);
                    m.DeleteLines(at, count);
                    shadow.erase(shadow.begin() + (at - 1), shadow.begin() + (at - 1 + count));
                }
                break;
            default:
                if (n > 0) {
                    long at = static_cast<long>(pick(static_cast<size_t>(n))) + 1;
                    op = "replace " + std::to_string(at) + " " + t;
                    m.ReplaceLine(at, t);
                    shadow[static_cast<size_t>(at - 1)] = t;
                }
                break;
            }
            ASSERT_NO_THROW(m.CheckInvariants()) << "round " << round << " step " << step << "\n"
                                                 << before << "\n--- " << op;
            ASSERT_EQ(m.CountOfLines(), static_cast<long>(shadow.size()));
            std::string joined;
            for (size_t i = 0; i < shadow.size(); ++i)
                joined += (i ? "\r\n" : "") + shadow[i];
            ASSERT_EQ(m.Lines(1, m.CountOfLines()), joined);
            // At every twentieth step, SerializeShared must give the same bytes as Serialize, and
            // the lines must read the same after the move into those bytes.
            if (step % 20 == 19) {
                // A save moves the lines into the bytes it writes; editing goes on there.
                const std::string serialized = f.Serialize();
                ASSERT_EQ(*f.SerializeShared(), serialized);
                ASSERT_EQ(m.Lines(1, m.CountOfLines()), joined);
            }
        }
    }
}

// Edits whose effect reaches past the region they touch.
TEST(ModuleEdits, EditsThatMoveStructure) {
    // Each case makes a single edit at `line` and expects the regions afterwards, including
    // regions away from the edited line.
    struct Case {
        const char* name;
        std::vector<std::string_view> lines;
        long line;
        const char* op; // "insert", "delete" or "replace"
        std::string text;
        const char* regions;
    } cases[] = {
        {"CodeTurnedCommentExtendsAlternativeHeaders",
         {"Property Let C(v)", "#Else", "Property Let C(v)", "", "Dim x", "#End If", "  x = 1"},
         5,
         "replace",
         "Rem x",
         "C/1:1-7@1"},
        {"DeclarationBelowTheFirstCommentMovesTheBoundary",
         {"Option Explicit", "' about A", "Sub A()", "End Sub"},
         3,
         "insert",
         "Dim y",
         "D:1-3 A/0:4-5@4"},
        {"LastDeclarationTurnedComment",
         {"Option Explicit", "Dim y", "Sub A()", "End Sub"},
         2,
         "replace",
         "' y",
         "D:1-1 A/0:2-4@3"},
        {"DeletedEndJoinsTheNextHeadersComments",
         {"Sub A()", "  x = 1", "End Sub", "' about B", "Sub B()", "End Sub"},
         3,
         "delete",
         "",
         "A/0:1-2@1 B/0:3-5@4"},
        {"NewHeaderSplitsARegion",
         {"Sub A()", "  x = 1", "End Sub"},
         2,
         "insert",
         "End Sub\r\nSub B()",
         "A/0:1-2@1 B/0:3-5@3"},
        {"ContinuationAtTheEndOfARegion",
         {"Sub A()", "End Sub", "Sub B()", "End Sub"},
         2,
         "replace",
         "End _",
         "A/0:1-4@1"},
    };
    for (const Case& c : cases) {
        std::string text = "Attribute VB_Name = \"M\"\r\n";
        for (auto l : c.lines)
            text += std::string(l) + "\r\n";
        SourceFile f = Parse(text);
        ModuleText& m = f.Code();
        std::string op = c.op;
        if (op == "insert")
            m.InsertLines(c.line, c.text);
        else if (op == "delete")
            m.DeleteLines(c.line, 1);
        else
            m.ReplaceLine(c.line, c.text);
        EXPECT_NO_THROW(m.CheckInvariants()) << c.name;
        EXPECT_EQ(Regions(m), c.regions) << c.name;
    }
}

TEST(ModuleEdits, OnlyStructuralTextReparses) {
    // Statements that merely look like block ends stay edits inside the body;
    // a real End or header, a directive, or a continuation across the region's
    // end re-parses.
    struct Case {
        std::string text;
        bool structural;
        long line = 3; // before "End Sub", where the handler block goes
    } cases[] = {
        {"    End Select\r\n    End With\r\n    End If\r\n    End Type", false},
        {"    Exit Function\r\n    Exit Sub\r\n    Exit Property", false},
        {"ErrorHandlerEx:\r\n10:    x = 1\r\n20  x = 2", false},
        {"    On Error GoTo ErrorHandlerEx\r\n    Resume Next\r\n    Resume", false},
        {"    x = \"End Sub\" ' End Function\r\n    Rem End Property", false},
        {"    Call EndSub: y = Sub1", false},
        {"End Sub", true},
        {"    x = 1: End Function", true},
        {"End _\r\nSub", true},
        {"Private Sub C()", true},
        {"#If DEBUG Then\r\n#End If", true},
        {"    x = 1 _", true}, // continues onto the End
        {"    x = 1 _", false, 2},
    };
    // The module has two procedures, so a wrongly taken End inside A would change the regions of B
    // as well.
    const std::string text = Crlf({"Attribute VB_Name = \"M\"", "Sub A()", "    a = 1", "End Sub",
                                   "Function B()", "    b = 2", "End Function"});
    for (const Case& c : cases) {
        SourceFile f = Parse(text);
        ModuleText& m = f.Code();
        const auto before = m.StructureVersion();
        m.InsertLines(c.line, c.text);
        EXPECT_EQ(m.StructureVersion() != before, c.structural) << c.text;
        EXPECT_NO_THROW(m.CheckInvariants()) << c.text;
    }
}

TEST(ModuleEdits, HiddenAttributeStaysUnderAContinuedHeader) {
    SourceFile f = Parse(Crlf({"VERSION 1.0 CLASS", "BEGIN", "  MultiUse = -1  'True", "END",
                               "Attribute VB_Name = \"C\"", "Option Explicit",
                               "Public Property Get Item( _", "    ByVal i As Long) As Long",
                               "Attribute Item.VB_UserMemId = 0", "    Item = i", "End Property"}));
    ModuleText& m = f.Code();
    EXPECT_EQ(m.CountOfLines(), 5);
    EXPECT_EQ(m.FindProc("Item", vbide::vbext_pk_Get)->Body, 2);
    m.InsertLines(2, "' inserted above");
    m.InsertLines(5, "    On Error GoTo ErrorHandler"); // after the header's last line
    const std::string expected = Crlf(
        {"VERSION 1.0 CLASS", "BEGIN", "  MultiUse = -1  'True", "END", "Attribute VB_Name = \"C\"",
         "Option Explicit", "' inserted above", "Public Property Get Item( _",
         "    ByVal i As Long) As Long", "Attribute Item.VB_UserMemId = 0",
         "    On Error GoTo ErrorHandler", "    Item = i", "End Property"});
    EXPECT_EQ(f.Serialize(), expected);
    // The lines move into the serialised bytes past the hidden line, and stay
    // editable there.
    EXPECT_EQ(*f.SerializeShared(), expected);
    EXPECT_EQ(m.Lines(1, 7),
              "Option Explicit\r\n' inserted above\r\nPublic Property Get Item( _\r\n"
              "    ByVal i As Long) As Long\r\n    On Error GoTo ErrorHandler\r\n"
              "    Item = i\r\nEnd Property");
    m.ReplaceLine(6, "    Item = i + 1");
    std::string edited = expected;
    // The offset 8 is the length of "Item = i", so " + 1" goes before that line's CR LF.
    edited.insert(edited.find("Item = i\r\n") + 8, " + 1");
    EXPECT_EQ(f.Serialize(), edited);
}

// In each case the inserted "x" gets the ending that the expected text shows. In a file of LF
// lines that is LF. Before a line ending in CR LF it is CR LF, while "Sub A()" keeps its own LF.
// When x is appended after a last line that had no ending, that line gets CR LF and x gets none.
TEST(ModuleEdits, LineEndingsOfInsertedLines) {
    struct Case {
        const char* name;
        std::string before;
        long at;
        std::string after;
    } cases[] = {
        {"LfFileGetsLf", "Attribute VB_Name = \"M\"\nSub A()\nEnd Sub\n", 2,
         "Attribute VB_Name = \"M\"\nSub A()\nx\nEnd Sub\n"},
        {"MixedKeepsEachLine", "Attribute VB_Name = \"M\"\r\nSub A()\nEnd Sub\r\n", 2,
         "Attribute VB_Name = \"M\"\r\nSub A()\nx\r\nEnd Sub\r\n"},
        {"AppendWithoutFinalNewline", "Attribute VB_Name = \"M\"\r\nSub A()\r\nEnd Sub", 3,
         "Attribute VB_Name = \"M\"\r\nSub A()\r\nEnd Sub\r\nx"},
    };
    for (const Case& c : cases) {
        SourceFile f = Parse(c.before);
        EXPECT_EQ(f.Serialize(), c.before) << c.name;
        f.Code().InsertLines(c.at, "x");
        EXPECT_EQ(f.Serialize(), c.after) << c.name;
    }
}

TEST(ModuleEdits, InsertedTextSplitsIntoLines) {
    SourceFile f = Parse(Crlf({"Sub A()", "End Sub"}));
    ModuleText& m = f.Code();
    m.InsertLines(2, "a\r\nb");
    m.InsertLines(4, "c\r\n"); // a trailing CR LF leaves an empty line
    m.InsertLines(1, "");      // an empty text is one empty line
    EXPECT_EQ(m.Lines(1, m.CountOfLines()), "\r\nSub A()\r\na\r\nb\r\nc\r\n\r\nEnd Sub");
}

// The line splitters find line ends with fast searches; they must cut every
// text exactly where a plain walk over its bytes does: every text of up to
// seven characters from a letter, CR and LF.
TEST(LineSplitters, AgreeWithAPlainWalkOnEveryShortText) {
    // This is the splitter for text being inserted. CR, LF and CR LF each end a line, and there is
    // always one more piece than line endings. An empty text is one empty line, and a text ending
    // in a line ending has an empty last line.
    const auto plainInserted = [](std::string_view text) {
        std::vector<std::string_view> out;
        size_t start = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '\r' && text[i] != '\n') continue;
            out.push_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
        out.push_back(text.substr(start));
        return out;
    };
    // This is the splitter for a file's bytes. A line ending closes each line, with its kind kept,
    // and there is no empty line after a final ending. A last line without an ending has the kind
    // None. For "a\r\r\n" this gives ("a", CR) and ("", CRLF).
    const auto plainFile = [](std::string_view bytes) {
        std::vector<std::pair<std::string_view, Eol>> out;
        size_t pos = 0;
        while (pos < bytes.size()) {
            size_t end = pos;
            while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
                ++end;
            if (end == bytes.size()) {
                out.emplace_back(bytes.substr(pos), Eol::None);
                break;
            }
            Eol eol = Eol::LF;
            size_t next = end + 1;
            if (bytes[end] == '\r') {
                eol = next < bytes.size() && bytes[next] == '\n' ? Eol::CRLF : Eol::CR;
                if (eol == Eol::CRLF) ++next;
            }
            out.emplace_back(bytes.substr(pos, end - pos), eol);
            pos = next;
        }
        return out;
    };
    // All texts of length 0 to 7 over the letter, CR and LF: 3^0 + ... + 3^7 = 3280 texts. Each
    // pass extends only the texts that the previous pass added.
    std::vector<std::string> texts{""};
    for (size_t length = 1, from = 0; length <= 7; ++length) {
        const size_t to = texts.size();
        for (size_t k = from; k < to; ++k)
            for (char c : {'a', '\r', '\n'})
                texts.push_back(texts[k] + c);
        from = to;
    }
    for (const std::string& text : texts) {
        EXPECT_EQ(SplitInsertedTextViews(text), plainInserted(text))
            << ::testing::PrintToString(text);
        std::vector<std::pair<std::string_view, Eol>> got;
        for (const LineView& v : SplitLineViews(text))
            got.emplace_back(v.Text, v.Ending);
        EXPECT_EQ(got, plainFile(text)) << ::testing::PrintToString(text);
    }
}

// The literal search jumps between the places that hold the target's first
// character; it must find what a plain comparison at every place finds, in
// either case and within the given bounds.
TEST(FindTest, LiteralSearchAgreesWithAPlainScan) {
    // This plain search tries every start position from `from` and compares character by
    // character, folding ASCII case unless matchCase is set. A match must end at or before
    // `limit`, which is first cut to the line's length; -1 means no match.
    const auto plain = [](std::string_view line, std::string_view target, size_t from, size_t limit,
                          bool matchCase) -> long {
        const auto fold = [&](char c) { return matchCase ? c : LowerAscii(c); };
        limit = std::min(limit, line.size());
        for (size_t pos = from; pos + target.size() <= limit; ++pos) {
            size_t k = 0;
            while (k < target.size() && fold(line[pos + k]) == fold(target[k]))
                ++k;
            if (k == target.size()) return static_cast<long>(pos);
        }
        return -1;
    };
    // All lines of length 0 to 5 over four characters: (4^6 - 1) / 3 = 1365 lines. '<' is a
    // character without case, and 'B' and 'b' differ only in case.
    std::vector<std::string> lines{""};
    for (size_t length = 1, begin = 0; length <= 5; ++length) {
        const size_t end = lines.size();
        for (size_t k = begin; k < end; ++k)
            for (char c : {'a', 'B', 'b', '<'})
                lines.push_back(lines[k] + c);
        begin = end;
    }
    for (const char* target : {"a", "b", "aB", "ba", "<a", "Bb<", "<"})
        for (const bool matchCase : {false, true}) {
            const LineMatcher matcher(target, false, matchCase, false);
            for (const std::string& line : lines)
                for (size_t from = 0; from <= 2; ++from)
                    for (size_t limit : {line.size(), line.size() > 0 ? line.size() - 1 : 0}) {
                        size_t s = 0, e = 0;
                        const long got =
                            matcher.Match(line, from, limit, s, e) ? static_cast<long>(s) : -1;
                        EXPECT_EQ(got, plain(line, target, from, limit, matchCase))
                            << target << " in \"" << line << "\" from " << from << " to " << limit;
                    }
        }
}

// ClassifyCode answers most lines without tokens; on every line it must give
// what the tokens give.
TEST(StatementClasses, ShortcutAgreesWithTheTokens) {
    // These hand-made lines cover line numbers, labels, colons inside strings, bracketed names and
    // Rem. The lines of every file below the examples, fuzz seeds and Template folders of
    // TNWK_HOME are added to them.
    std::vector<std::string> lines = {
        "x = 1",
        "10 x = 1",
        "10: x = 1",
        "10:x = 1",
        "10:  End Sub",
        "10: End",
        "10: Sub A()",
        "10:",
        "10: :x",
        "10&: y",
        "10 Public Sub A()",
        "1.5: x",
        "Private Static Sub A()",
        "Static x As Long",
        "End If",
        "End Sub",
        "End  Function",
        "End Property: x",
        "x: End Sub",
        "a = \"End Sub\"",
        "a = \":\"",
        "10: a = \"x: End Sub\"",
        "Public Property Get P()",
        "Friend Function F(): End Function",
        "[End] = 1",
        "#If X Then",
        "ErrorHandlerEx:",
        "10:    Dim i As Long, total As Double",
        "20: Static calls As Long",
        "Rem x",
        "10: Rem x",
    };
    const fs::path home = std::getenv("TNWK_HOME");
    for (const fs::path& folder : {home / "examples", home / "fuzz" / "seeds", home / "Template"})
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::string line;
            while (std::getline(in, line)) {
                // A CR before the LF is dropped, so files with CR LF endings give the same lines
                // as files with LF endings.
                if (!line.empty() && line.back() == '\r') line.pop_back();
                lines.push_back(line);
            }
        }
    for (const std::string& line : lines) {
        std::string code;
        bool atStart = true;
        // Each line is scanned on its own, as if it started a statement with no continuation
        // carried in. Only its code part, as ScanPhysicalLine extracts it, is classified.
        ScanPhysicalLine(line, Carry::None, atStart, &code);
        DirectiveKind d1{}, d2{};
        HeaderInfo h1, h2;
        // The class both paths return and the directive kind each sets must agree; the header
        // details are filled in but not compared.
        EXPECT_EQ(ClassifyCode(code, &d1, &h1), ClassifyCodeByTokens(code, &d2, &h2)) << line;
        EXPECT_EQ(d1, d2) << line;
    }
}

} // namespace
} // namespace tnwk::host
