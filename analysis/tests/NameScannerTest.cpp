// The argument and variable state machines on declaration and body texts.
#include "analysis/NameScanner.h"
#include "analysis/Declaration.h"
#include "analysis/clsParser.h"
#include "analysis/tests/NameList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tnwk {
namespace {

using testing::Names;
using testing::ToNames;

// Runs ScanArguments into a fresh Collection and turns the result into plain strings, so the whole
// list, order included, can be compared with one EXPECT_EQ.
Names Arguments(const std::string& prototype, bool unknownTypes) {
    Collection c;
    ScanArguments(prototype, unknownTypes, c);
    return ToNames(c);
}

// Always calls ScanVariables, for both flag values, whereas clsProc::UpdateVariables switches to
// ScanUnconditionalVariables when bUnknowTypes is false; so here the false column checks only the
// filtering by type, and the #If filtering is tested separately below.
Names Variables(const std::string& body, bool unknownTypes) {
    Collection c;
    ScanVariables(body, unknownTypes, c);
    return ToNames(c);
}

// One text with the names expected under each setting of the flag, in the order the scanner finds
// them; vectors compare element by element, so a right set in the wrong order fails.
struct NamesCase {
    const char* name;
    std::string text;
    Names dumpable; // bUnknowTypes false
    Names allTypes; // bUnknowTypes true
};

// Gives the test its case name; gtest takes this as part of the test's name, so each name must be
// unique and made of letters, digits and underscores only.
std::string CaseName(const ::testing::TestParamInfo<NamesCase>& i) {
    return i.param.name;
}

// A lone double quote, so that texts holding Basic string literals can be written without
// escaping.
const std::string Q = "\"";

class ArgumentsOf : public ::testing::TestWithParam<NamesCase> {};

// Each declaration is scanned twice: first keeping only dumpable types, then keeping every type.
TEST_P(ArgumentsOf, Declaration) {
    const NamesCase& c = GetParam();
    EXPECT_EQ(Arguments(c.text, false), c.dumpable);
    EXPECT_EQ(Arguments(c.text, true), c.allTypes);
}

// Some traced rows: in TypedAndUntyped the untyped b survives the dumpable filter but c As Object
// does not; in AlternativeHeaders only a appears in both headers, so b and c are dropped; in
// AlternativeHeadersTypeDiffers a is Long in one header and Object in the other, so it is dumpable
// in no variant but still counted when every type is kept.
INSTANTIATE_TEST_SUITE_P(
    Scanner, ArgumentsOf,
    ::testing::Values(
        NamesCase{"NoList", "Public Sub A", {}, {}},
        NamesCase{"EmptyList", "Public Sub A()", {}, {}},
        NamesCase{
            "TypedAndUntyped", "Sub A(a As Long, b, c As Object)", {"a", "b"}, {"a", "b", "c"}},
        NamesCase{"ParamArray", "Sub A(ParamArray values() As Variant)", {"values"}, {"values"}},
        NamesCase{"PassingKeywordsSkipped",
                  "Sub A(ByVal a As Long, ByRef b As String, Optional c As Integer = 5)",
                  {"a", "b", "c"},
                  {"a", "b", "c"}},
        NamesCase{"ArrayArgument", "Sub A(x() As Byte)", {"x"}, {"x"}},
        NamesCase{"TypeCharacter", "Function F%(n%, s$)", {"n%", "s$"}, {"n%", "s$"}},
        NamesCase{"ReturnTypeNotRead", "Function F(a As Long) As String", {"a"}, {"a"}},
        NamesCase{
            "ContinuedHeader", "Sub A(a As Long, _\r\n      b As Date)", {"a", "b"}, {"a", "b"}},
        NamesCase{"CommentInHeaderIgnored", "Sub A(a As Long) ' b As Long", {"a"}, {"a"}},
        // A comma inside a quoted default value does not start an argument.
        NamesCase{"CommaInStringDefault",
                  "Sub A(Optional s As String = " + Q + "a, b" + Q + ", c As Long)",
                  {"s", "c"},
                  {"s", "c"}},
        NamesCase{"DeclareStringsSkipped",
                  "Private Declare Function F Lib " + Q + "k32" + Q + " Alias " + Q + "F, G" + Q +
                      " (ByVal h As Long) As Long",
                  {"h"},
                  {"h"}},
        // One header per branch of a conditional block: only names all of them take.
        NamesCase{"AlternativeHeaders",
                  "Sub P(a As Long, b As Long)\r\n#Else\r\nSub P(a As Integer, c As Long)\r\n"
                  "#End If",
                  {"a"},
                  {"a"}},
        // Parentheses in a default value neither open nor end the list.
        NamesCase{"ParenthesesInDefault",
                  "Sub A(Optional w As Long = (40 + 2), Optional s As String = " + Q + "(" + Q +
                      ", n As Long)",
                  {"w", "s", "n"},
                  {"w", "s", "n"}},
        NamesCase{"Tabs", "Sub A(ByVal\ta As Long,\tb\tAs Object)", {"a"}, {"a", "b"}},
        NamesCase{"AlternativeHeadersTypeDiffers",
                  "Sub P(a As Long)\r\n#Else\r\nSub P(a As Object)\r\n#End If",
                  {},
                  {"a"}}),
    CaseName);

class VariablesOf : public ::testing::TestWithParam<NamesCase> {};

// Same double run as for arguments, this time over body text.
TEST_P(VariablesOf, Body) {
    const NamesCase& c = GetParam();
    EXPECT_EQ(Variables(c.text, false), c.dumpable);
    EXPECT_EQ(Variables(c.text, true), c.allTypes);
}

// NewObject shows that a New object is kept only when every type is kept;
// ReDimAndConstNotRecognised shows that only Dim and Static declare names. In OpenQuoteOverLines
// the quote opened on the first line stays open until the quote on the fourth line, so Dim b is
// read as string text and only c is declared.
INSTANTIATE_TEST_SUITE_P(
    Scanner, VariablesOf,
    ::testing::Values(
        NamesCase{"ListAndFixedString",
                  "    Dim a, b As Long\r\n    Dim c As String * 10",
                  {"a", "b", "c"},
                  {"a", "b", "c"}},
        NamesCase{"NewObject", "    Dim o As New Collection", {}, {"o"}},
        NamesCase{"ObjectThenDumpable", "Dim o As Object, n As Long", {"n"}, {"o", "n"}},
        NamesCase{"ArrayBounds", "    Dim a(1 To 10) As Double", {"a"}, {"a"}},
        NamesCase{"ReDimAndConstNotRecognised", "ReDim x(5)\r\nConst k = 1", {}, {}},
        NamesCase{"Static", "    Static s As Long", {"s"}, {"s"}},
        NamesCase{"ConsecutiveDims", "Dim a\r\nDim b As Integer", {"a", "b"}, {"a", "b"}},
        NamesCase{"ColonSeparated", "Dim a As Long: Dim b As Byte", {"a", "b"}, {"a", "b"}},
        NamesCase{"DimInString", "s = " + Q + "Dim q" + Q, {}, {}},
        NamesCase{"EmptyStringThenDim", "s = " + Q + Q + "\r\nDim q", {"q"}, {"q"}},
        NamesCase{"DimInComment", "x = 1 ' Dim q", {}, {}},
        NamesCase{"CodeBetween", "x = 1\r\nDim a As Currency\r\ny = a", {"a"}, {"a"}},
        // An apostrophe inside a string is text: the Dim below is declared.
        NamesCase{"ApostropheInStringIsText",
                  "s = " + Q + "it's" + Q + "\r\nDim a As Long\r\nt = " + Q + "x" + Q,
                  {"a"},
                  {"a"}},
        // Rem begins a comment where a statement may begin, not inside a name.
        NamesCase{"DimInRemComment",
                  "Rem Dim q As Long\r\n10 Rem Dim r\r\nIf x Then Rem Dim s\r\n"
                  "Remark = 1: Dim a As Long",
                  {"a"},
                  {"a"}},
        NamesCase{"UnclosedBounds", "Dim a(1", {"a"}, {"a"}},
        // Declarations among plain code, a list continued onto the next lines,
        // and a quote left open over lines.
        NamesCase{"PlainLinesBetween",
                  "x = 1\r\ny = f(2)\r\n    Dim a As Long\r\nz = 3: w = 4\r\nStatic s As Byte",
                  {"a", "s"},
                  {"a", "s"}},
        NamesCase{"ContinuedList",
                  "Dim a As Long, _\r\n    b As Integer, _\r\n    o As Object",
                  {"a", "b"},
                  {"a", "b", "o"}},
        NamesCase{"ContinuedAfterDim", "Dim _\r\n    a As Long", {"a"}, {"a"}},
        NamesCase{"OpenQuoteOverLines",
                  "s = " + Q + "a\r\nx = 1\r\nDim b As Long\r\nt = " + Q + "\r\nDim c As Long",
                  {"c"},
                  {"c"}},
        NamesCase{"Tabs", "\tDim\ta\tAs Long, o As\tObject", {"a"}, {"a", "o"}},
        // The words Dim and Static inside other words, glued to an underscore
        // or in a string, among plain lines; a declaration whose look-ahead
        // is the next line's Dim, with plain lines after it.
        NamesCase{"DimAndStaticInsideWords",
                  "xDim = 1\r\nIsStatic = 2: a_Dim = 3\r\n"
                  "z = " +
                      Q + "Dim" + Q + "\r\n    Dim a As Long",
                  {"a"},
                  {"a"}},
        NamesCase{"LookAheadOverPlainLines",
                  "Dim a\r\nDim b\r\nx = 1\r\ny = 2\r\nStatic c As Long\r\nz = 3",
                  {"a", "b", "c"},
                  {"a", "b", "c"}},
        NamesCase{"StringsAfterALookAhead",
                  "Dim a\r\nDim b\r\ns = " + Q + "x Dim y, " + Q + Q + "z" + Q + Q + Q +
                      "\r\nDim c As Long: t = " + Q + "Static" + Q,
                  {"a", "b", "c"},
                  {"a", "b", "c"}},
        NamesCase{"EmptyStringsEndingLines",
                  "s = " + Q + Q + "\r\nt = " + Q + Q + Q + Q + "\r\nDim c As Long\r\nu = " + Q + Q,
                  {"c"},
                  {"c"}}),
    CaseName);

// Generated code names only variables that exist whichever #If branches are
// compiled: declared outside every block, or in every branch of a block that
// has an #Else.
TEST(Scanner, UnconditionalVariables) {
    // Rows in order: b lives in a block without #Else; b is declared in both branches; c is in one
    // branch and b is missing from the #ElseIf branch, so neither name is unconditional; d is
    // declared in every branch at both nesting levels; and a stray #Else opens no block, so e
    // counts.
    const struct {
        std::string body;
        Names names;
    } cases[] = {
        {"Dim a As Long\r\n#If X Then\r\nDim b As Long\r\n#End If", {"a"}},
        {"#If X Then\r\nDim b As Long\r\n#Else\r\nDim b As Integer\r\n#End If", {"b"}},
        {"#If X Then\r\nDim b As Long\r\n#ElseIf Y Then\r\nDim c As Long\r\n#Else\r\n"
         "Dim b As Long\r\n#End If",
         {}},
        {"\t#If X Then\r\n\t\t#If Y Then\r\nDim d As Long\r\n#Else\r\nDim d As Long\r\n"
         "#End If\r\n#Else\r\nDim d As Long\r\n#End If",
         {"d"}},
        {"#Else\r\nDim e As Long", {"e"}}, // a stray directive is no block
    };
    for (const auto& c : cases) {
        Collection found;
        ScanUnconditionalVariables(c.body, false, found);
        EXPECT_EQ(ToNames(found), c.names) << c.body;
    }
}

// Blocks nested as deep as a procedure's lines allow cost no stack: the
// scan keeps its own.
TEST(Scanner, UnconditionalVariablesOfDeeplyNestedBlocks) {
    // Body opens 100000 blocks and never closes them. Closed then adds an #Else with its own Dim d
    // and an #End If for each level, so d exists in every variant at every depth, while the
    // unclosed text yields nothing.
    constexpr int kDepth = 100000;
    std::string body;
    for (int i = 0; i < kDepth; ++i)
        body += "#If X Then\r\n";
    body += "Dim d As Long\r\n";
    std::string closed = body;
    for (int i = 0; i < kDepth; ++i)
        closed += "#Else\r\nDim d As Long\r\n#End If\r\n";
    // The expected result is chosen by comparing the pointer, so the same loop checks both texts.
    for (const std::string* text : {&closed, &body}) {
        Collection found;
        ScanUnconditionalVariables(*text, false, found);
        EXPECT_EQ(ToNames(found), text == &closed ? Names{"d"} : Names{});
    }
}

// The eleven names must match exactly: the lower-case "long", LongPtr, object types and the empty
// name are all rejected.
TEST(Scanner, DumpableTypesAreExact) {
    for (const char* t : {"Byte", "Boolean", "Integer", "Long", "Single", "Double", "Date",
                          "Currency", "Decimal", "Variant", "String"})
        EXPECT_TRUE(IsDumpableType(t)) << t;
    for (const char* t : {"long", "Object", "Collection", "LongPtr", ""})
        EXPECT_FALSE(IsDumpableType(t)) << t;
}

// The result is what follows the first statement separator on the declaration's last line, leading
// blank kept. Colons inside a string default or a comment do not count. With alternative headers
// the last line is #End If, which has no separator, so the colon after the second header yields
// nothing.
TEST(Scanner, StatementsAfterDeclaration) {
    const struct {
        std::string prototype;
        std::string rest;
    } cases[] = {
        {"Static Sub A()", ""},
        {"Sub A(): Dim z As Long", " Dim z As Long"},
        {"Sub A(Optional s As String = " + Q + "a:b" + Q + ")", ""},
        {"Sub A() ' x: Dim y", ""},
        {"Sub P()\r\n#Else\r\nSub P(): Dim z\r\n#End If", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StatementsAfterDeclaration(c.prototype), c.rest) << c.prototype;
}

// Each line is checked by three separate functions.
TEST(Declaration, LineFacts) {
    const struct {
        std::string line;
        bool continued;
        bool blankOrComment;
        // A line is continued only when a lone "_" follows a blank or tab at its end; a trailing
        // CR or trailing blanks may come after it. "x_" and a bare "_" do not qualify, and neither
        // does an underscore inside a comment unless it ends the line ("' note _" is both
        // continued and a comment). Directives match with any case and after leading blanks;
        // #Const is Other.
        Directive directive;
    } cases[] = {
        {"Sub A(a, _", true, false, Directive::None},
        {"Sub A(a, _\r", true, false, Directive::None},
        {"Sub A() ' a _ b", false, false, Directive::None},
        {"Sub A(s = \"x _\")", false, false, Directive::None},
        {"' note _", true, true, Directive::None},
        {"x_", false, false, Directive::None},
        {"_", false, false, Directive::None},
        {"Sub A(a,\t_  ", true, false, Directive::None},
        {"    ", false, true, Directive::None},
        {"#If Win32 Then", false, false, Directive::If},
        {"  #ElseIf X Then", false, false, Directive::ElseIf},
        {"#Else", false, false, Directive::Else},
        {"#End If", false, false, Directive::EndIf},
        {"#end if\r", false, false, Directive::EndIf},
        {"#Const X = 1", false, false, Directive::Other},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsContinuedLine(c.line), c.continued) << c.line;
        EXPECT_EQ(IsBlankOrCommentLine(c.line), c.blankOrComment) << c.line;
        EXPECT_EQ(DirectiveOfLine(c.line), c.directive) << c.line;
    }
}

// KindBasic is 1 for Function, 2 for Sub, 3 for Property and 0 otherwise. Declare statements keep
// their kind but are bodiless, an Event declaration is bodiless with kind 0, and keywords inside
// comments or strings never count.
TEST(Declaration, KeywordOfTheStatement) {
    const struct {
        std::string statement;
        long kindBasic;
        bool bodiless;
    } cases[] = {
        {"Public Function F() As Long", 1, false},
        {"Private Static Sub S()", 2, false},
        {"Friend Property Get P() As Long", 3, false},
        {"Sub S() ' Function here", 2, false},
        {"Sub S(Optional a As String = \"Property x\")", 2, false},
        {"Sub S() ' Declare Event", 2, false},
        {"Private Declare Function GetTickCount Lib \"kernel32\" () As Long", 1, true},
        {"Declare PtrSafe Sub Sleep Lib \"kernel32\" (ByVal ms As Long)", 2, true},
        {"Public Event Changed(ByVal v As Long)", 0, true},
        {"RaiseEvent Changed(1)", 0, false},
    };
    // A single parser serves every row, so each classification must work from the statement it is
    // given and not from tokens left over from the row before.
    clsParser parser;
    for (const auto& c : cases) {
        const DeclarationKeyword k = ClassifyDeclaration(parser, c.statement);
        EXPECT_EQ(k.KindBasic, c.kindBasic) << c.statement;
        EXPECT_EQ(k.Bodiless, c.bodiless) << c.statement;
    }
}

} // namespace
} // namespace tnwk
