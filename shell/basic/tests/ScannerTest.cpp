/*
 * Checks the Basic scanner against tables of cases, each run through the real functions. The lines
 * of a case go to ScanLine one after another, with the Carry and the statement-start flag passed
 * on as a reader of a whole file would pass them. This lets continued comments, and a Rem after a
 * continued colon or Then, be tested across lines. Whole texts go through WithoutComments, code
 * goes through SplitStatements and LeadingLabel, and single bytes go through IsIdentChar; each
 * failure names its case or input.
 */
#include "shell/basic/Scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tnwk::basic {
namespace {

// Lines read one after another: each line's code and comment, and what it
// carries into the next.
struct LinesCase {
    const char* Name;
    std::vector<std::string> Lines;
    // Code is compared with the line's [0, CodeEnd) and Comment with the line from CommentAt to
    // its end, so both columns are exact substrings of the line.
    std::vector<std::string> Code;    // each line's code
    std::vector<std::string> Comment; // each line's comment ("" when none)
    std::vector<Carry> Out;
};

TEST(BasicScanner, SplitsEachLineIntoCodeAndComment) {
    const std::string Q = "\"";
    // K, not a second C, stands for Carry::Comment, so the Out column tells a continued comment
    // from continued code.
    const Carry N = Carry::None, C = Carry::Code, K = Carry::Comment;
    const LinesCase cases[] = {
        {"Apostrophe", {"x = 1 ' one"}, {"x = 1 "}, {"' one"}, {N}},
        {"RemAtLineHead",
         {"    Rem On Error Resume Next"},
         {"    "},
         {"Rem On Error Resume Next"},
         {N}},
        {"RemInAnyCase", {"REM x"}, {""}, {"REM x"}, {N}},
        {"RemarkIsAName", {"Remark = 1: Rem x"}, {"Remark = 1: "}, {"Rem x"}, {N}},
        {"RemInsideAStatementIsAName", {"x = Rem"}, {"x = Rem"}, {""}, {N}},
        {"RemAfterColon", {"x = 1:Rem y"}, {"x = 1:"}, {"Rem y"}, {N}},
        {"RemAfterLabel", {"Retry: Rem y"}, {"Retry: "}, {"Rem y"}, {N}},
        {"RemAfterLineNumber", {"10 Rem y"}, {"10 "}, {"Rem y"}, {N}},
        {"RemAfterThen", {"If a Then Rem y"}, {"If a Then "}, {"Rem y"}, {N}},
        {"RemAfterElse", {"If a Then b Else Rem y"}, {"If a Then b Else "}, {"Rem y"}, {N}},
        {"RemAfterAMemberNamedThen", {"x = o.Then Rem"}, {"x = o.Then Rem"}, {""}, {N}},
        {"RemAfterThenFarIntoTheLine",
         {"    If itemCount(1) > 10 Then REM y 'z"},
         {"    If itemCount(1) > 10 Then "},
         {"REM y 'z"},
         {N}},
        {"NameEndingInRemAfterThen",
         {"If a Then xRem = Item(m) ' c"},
         {"If a Then xRem = Item(m) "},
         {"' c"},
         {N}},
        {"ApostropheInString",
         {"s = " + Q + "it's" + Q + " ' c"},
         {"s = " + Q + "it's" + Q + " "},
         {"' c"},
         {N}},
        {"ColonInString", {"s = " + Q + "a: Rem" + Q}, {"s = " + Q + "a: Rem" + Q}, {""}, {N}},
        {"DoubledQuote",
         {"s = " + Q + "a" + Q + Q + "'" + Q + " 'c"},
         {"s = " + Q + "a" + Q + Q + "'" + Q + " "},
         {"'c"},
         {N}},
        {"UnclosedString", {"s = " + Q + "a ' b"}, {"s = " + Q + "a ' b"}, {""}, {N}},
        {"Continuation", {"x = 1 + _", "    2"}, {"x = 1 + ", "    2"}, {"", ""}, {C, N}},
        {"UnderscoreInString", {"s = " + Q + "a _" + Q}, {"s = " + Q + "a _" + Q}, {""}, {N}},
        {"UnderscoreWithoutBlank", {"x = a_"}, {"x = a_"}, {""}, {N}},
        {"ContinuedComment",
         {"' a _", "b = 1", "c = 1"},
         {"", "", "c = 1"},
         {"' a _", "b = 1", ""},
         {K, N, N}},
        {"ContinuedRem",
         {"Rem a _", "   b _", "c"},
         {"", "", ""},
         {"Rem a _", "   b _", "c"},
         {K, K, N}},
        {"RemAfterContinuedColon", {"x = 1: _", "Rem y"}, {"x = 1: ", ""}, {"", "Rem y"}, {C, N}},
        {"RemAfterContinuedThen",
         {"If a Then _", "Rem y"},
         {"If a Then ", ""},
         {"", "Rem y"},
         {C, N}},
        {"RemContinuingAStatement", {"x = _", "Rem"}, {"x = ", "Rem"}, {"", ""}, {C, N}},
        {"NoLineNumberInAContinuation", {"x = _", "10 Rem"}, {"x = ", "10 Rem"}, {"", ""}, {C, N}},
    };
    for (const LinesCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Carry carry = Carry::None;
        // Each case starts as a file does, with nothing carried and a statement able to begin;
        // ScanLine updates start itself, while carry is handed on at the loop's end.
        bool start = true;
        for (std::size_t i = 0; i < c.Lines.size(); ++i) {
            const std::string& line = c.Lines[i];
            const PhysicalLine l = ScanLine(line, carry, start);
            EXPECT_EQ(line.substr(0, l.CodeEnd), c.Code[i]) << line;
            // npos means no comment and reads as ""; a line that a continued comment reaches has
            // CommentAt 0, so the whole line is expected as comment.
            EXPECT_EQ(l.CommentAt == std::string_view::npos ? "" : line.substr(l.CommentAt),
                      c.Comment[i])
                << line;
            EXPECT_EQ(l.Out, c.Out[i]) << line;
            // Without this, "ContinuedComment" would read "b = 1" as code rather than as comment
            // text.
            carry = l.Out;
        }
    }
}

// Breaks of CR LF, LF and a lone CR are each kept byte for byte. In "x = 1 + _\rRem" the Rem
// continues a statement, so it is no comment and nothing is removed.
TEST(BasicScanner, TakesCommentsOutOfATextKeepingItsLines) {
    const struct {
        std::string Text, Expected;
    } cases[] = {
        {"Dim a ' x\r\nRem Dim b\r\nDim c", "Dim a \r\n\r\nDim c"},
        {"s = \"it's\": Dim b\nx", "s = \"it's\": Dim b\nx"},
        {"' a _\r\nDim b\r\nDim c", "\r\n\r\nDim c"},
        {"x = 1 + _\rRem", "x = 1 + _\rRem"},
        {"Remark = 1", "Remark = 1"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithoutComments(c.Text), c.Expected) << c.Text;
}

std::vector<std::string> Texts(const std::vector<Token>& tokens) {
    std::vector<std::string> out;
    for (const Token& t : tokens)
        out.emplace_back(t.text);
    return out;
}

// "&H1F" gives "&" and "H1F" because "&" opens no word or number. For "Retry:" NextStatementTokens
// returns 6, just past the colon, and 6 <= 6 runs the loop once more, which adds an empty
// statement. For "" it returns 1, and the single pass leaves one empty statement.
TEST(BasicScanner, SplitsCodeIntoStatementsOfTokens) {
    using V = std::vector<std::vector<std::string>>;
    const struct {
        std::string Code;
        V Statements;
    } cases[] = {
        {"x = 1: y = 2", {{"x", "=", "1"}, {"y", "=", "2"}}},
        {"Else: x = 1", {{"Else"}, {"x", "=", "1"}}},
        {"If a Then b Else: c", {{"If", "a", "Then", "b", "Else"}, {"c"}}},
        {"s = \"a: b\"\"c\": t", {{"s", "=", "\"a: b\"\"c\""}, {"t"}}},
        {"10 Call [Sub] (n%, 2.5#, &H1F)",
         {{"10", "Call", "[Sub]", "(", "n%", ",", "2.5#", ",", "&", "H1F", ")"}}},
        {"Retry:", {{"Retry"}, {}}},
        {"", {{}}},
    };
    for (const auto& c : cases) {
        V got;
        for (const auto& s : SplitStatements(c.Code))
            got.push_back(Texts(s));
        EXPECT_EQ(got, c.Statements) << c.Code;
    }
}

TEST(BasicScanner, ReadsTheLabelOrLineNumberAtTheHeadOfALine) {
    const struct {
        const char* Code;
        const char* Name;
        bool Number;
        const char* Rest;
    } cases[] = {
        {"10 x = 1", "10", true, "x = 1"},
        {"10: x = 1", "10", true, "x = 1"},
        {"10", "10", true, ""},
        {"Retry: x = 1", "Retry", false, "x = 1"},
        {"  Retry:", "Retry", false, ""},
        {"Else: x = 1", "", false, "Else: x = 1"},
        {"End: x = 1", "", false, "End: x = 1"},
        {"x = 1", "", false, "x = 1"},
        {"Foo:=1", "", false, "Foo:=1"},
        {"10x = 1", "", false, "10x = 1"},
        {"_a: x", "", false, "_a: x"},
    };
    // "10x = 1" has no number because its digits run into a letter. "_a: x" has no label because a
    // label must begin with a letter or a byte of 0x80 and above. "Foo:=1" is a named argument.
    for (const auto& c : cases) {
        const std::string_view code = c.Code;
        const LineLabel l = LeadingLabel(code);
        EXPECT_EQ(l.Name, c.Name) << c.Code;
        EXPECT_EQ(l.IsNumber, c.Number) << c.Code;
        // Rest is checked only when a label was found; without one it stays 0 and has no meaning.
        if (!l.Name.empty()) {
            EXPECT_EQ(code.substr(l.Rest), c.Rest) << c.Code;
        }
    }
}

TEST(BasicScanner, IdentifierCharacters) {
    // A string_view built from a literal stops before its terminating NUL, so the loop sees
    // exactly the listed bytes, \x80 and \xff among them.
    for (unsigned char c : std::string_view("aZ09_\x80\xff"))
        EXPECT_TRUE(IsIdentChar(c)) << int(c);
    // "$" and "[" fail here; TokenEnd treats a type suffix and a bracketed name on their own.
    for (unsigned char c : std::string_view(" \t.:'\"$(["))
        EXPECT_FALSE(IsIdentChar(c)) << int(c);
}

} // namespace
} // namespace tnwk::basic
