/*
 * Tests for clsParser, a tokenizer over one text buffer. Each test chooses the comment and
 * underscore settings and hands the text to SetData. It then either pulls tokens with NextToken
 * until EOT, or reads Data and LenData to see what comment removal left. SetIncrement sets the
 * step and direction of the scan, Pos reports where the scan stands, and SetData puts the
 * direction back to forward.
 */
#include "analysis/clsParser.h"

#include "shell/runtime/Err.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tnwk {
namespace {

// Collects every token. The empty-token check keeps a final "" out of the list: with trailing
// separators, EOT stays false until one more NextToken skips them and returns an empty token.
std::vector<std::string> Tokens(clsParser& p) {
    std::vector<std::string> out;
    while (!p.EOT()) {
        std::string_view t = p.NextToken();
        if (t.empty()) break;
        out.emplace_back(t);
    }
    return out;
}

struct TokenCase {
    const char* name;
    std::string text;
    bool removeComments;
    bool dontSeeUnderscore;
    std::vector<std::string> expected;
};

class Tokenize : public testing::TestWithParam<TokenCase> {};

TEST_P(Tokenize, GivesTheTokens) {
    const TokenCase& c = GetParam();
    clsParser p;
    // Both settings go in before SetData, because the RemoveComments suite shows comments already
    // gone from Data() right after SetData.
    p.SetRemoveComments(c.removeComments);
    p.SetDontSeeUnderscore(c.dontSeeUnderscore);
    p.SetData(c.text);
    EXPECT_EQ(Tokens(p), c.expected);
}

// A one-character double quote, used to build Basic string literals in the cases.
const std::string Q = "\"";

// Dots, tabs and non-ASCII bytes stay inside a word, while parentheses, commas, colons, quotes and
// operators stand alone. A string's inside is split on spaces like code. With DontSeeUnderscore
// set, a lone or leading underscore and a " _" continuation vanish, but an underscore inside or at
// the end of a word stays. Comment removal ignores strings: the apostrophe of "it's" drops the
// rest of that line, so y follows "it".
INSTANTIATE_TEST_SUITE_P(
    Parser, Tokenize,
    testing::Values(
        TokenCase{"Declaration",
                  "Public Sub Foo(ByVal a As Long)",
                  true,
                  true,
                  {"Public", "Sub", "Foo", "(", "ByVal", "a", "As", "Long", ")"}},
        TokenCase{
            "PunctuationIsWordCharacter", "x = a.b + 1", true, true, {"x", "=", "a.b", "+", "1"}},
        TokenCase{"Colon", "a:b", true, true, {"a", ":", "b"}},
        TokenCase{"CommaAndParens", "f(a,b)", true, true, {"f", "(", "a", ",", "b", ")"}},
        TokenCase{"QuotedString", "s = " + Q + "x y" + Q, true, true, {"s", "=", Q, "x", "y", Q}},
        TokenCase{"UnderscoreInWord", "my_var", true, true, {"my_var"}},
        TokenCase{"UnderscoreSeen", "my_var", true, false, {"my", "_", "var"}},
        TokenCase{"LoneUnderscoreSkipped", " _x", true, true, {"x"}},
        TokenCase{"LeadingUnderscoreSkipped", "_a b_ c", true, true, {"a", "b_", "c"}},
        TokenCase{
            "ContinuationVanishes", "Call X( _\r\n1)", true, true, {"Call", "X", "(", "1", ")"}},
        TokenCase{"ContinuationSeen", "x _\r\ny", true, false, {"x", "_", "y"}},
        TokenCase{"TabIsWordCharacter", "a\tb c", true, true, {"a\tb", "c"}},
        TokenCase{"LinesJoined", "a\r\nb\nc", true, true, {"a", "b", "c"}},
        TokenCase{"CommentRemoved", "End Sub ' done", true, true, {"End", "Sub"}},
        TokenCase{"CommentKept", "End Sub ' done", false, true, {"End", "Sub", "'", "done"}},
        TokenCase{"ApostropheInStringCutsTheLine",
                  "s = " + Q + "it's" + Q + " & x\r\ny",
                  true,
                  true,
                  {"s", "=", Q, "it", "y"}},
        TokenCase{"RemIsNotAComment", "Rem x", true, true, {"Rem", "x"}},
        TokenCase{"NonAsciiBytesAreWordCharacters",
                  "d\xe9j\xe0 = 1",
                  true,
                  true,
                  {"d\xe9j\xe0", "=", "1"}}),
    [](const testing::TestParamInfo<TokenCase>& i) { return std::string(i.param.name); });

struct CommentCase {
    const char* name;
    std::string text;
    bool dontSeeUnderscore;
    std::string expected;
};

class RemoveComments : public testing::TestWithParam<CommentCase> {};

// No SetRemoveComments call here, so these cases rely on comments being removed by default.
TEST_P(RemoveComments, LeavesTheText) {
    const CommentCase& c = GetParam();
    clsParser p;
    p.SetDontSeeUnderscore(c.dontSeeUnderscore);
    p.SetData(c.text);
    EXPECT_EQ(p.Data(), c.expected);
    // LenData follows the shortened buffer, not the original text.
    EXPECT_EQ(p.LenData(), static_cast<std::int32_t>(c.expected.size()));
}

// Removal cuts from the apostrophe up to, but not including, the line break, so "a ' c\r\nb"
// becomes "a \r\nb". A NUL also ends a comment and survives with what follows it: "a'x\0y" leaves
// "a\0y".
INSTANTIATE_TEST_SUITE_P(
    Parser, RemoveComments,
    testing::Values(CommentCase{"NoComment", "a = 1\r\nb", true, "a = 1\r\nb"},
                    CommentCase{"CommentKeepsItsLineBreak", "a ' c\r\nb", true, "a \r\nb"},
                    CommentCase{"CommentAtEnd", "a 'x", true, "a "},
                    CommentCase{"WholeCommentLine", "' x\r\n' y\r\nz", true, "\r\n\r\nz"},
                    // A comment line ending in " _" swallows the next line and the break before it.
                    CommentCase{"ContinuedComment", "' c _\r\nb\r\nc", true, "\r\nc"},
                    CommentCase{"ContinuedCommentUnderscoreSeen", "' c _\r\nb", false, "\r\nb"},
                    // In a run of spaces only every second one is tested for the underscore.
                    CommentCase{"TwoSpacesHideTheUnderscore", "'x  _\r\nb", true, "\r\nb"},
                    CommentCase{"ThreeSpacesShowIt", "'x   _\r\nb", true, ""},
                    CommentCase{"NulEndsAComment", std::string("a'x\0y", 5), true,
                                std::string("a\0y", 3)},
                    CommentCase{"TwoComments", "a 'x\r\nb 'y\r\nc", true, "a \r\nb \r\nc"}),
    [](const testing::TestParamInfo<CommentCase>& i) { return std::string(i.param.name); });

// Empty text is at its end before any token, and Pos reads 1 here against 0 for a parser that
// never got data.
TEST(Parser, EmptyDataIsAtItsEndAtOnce) {
    clsParser p;
    p.SetData("");
    EXPECT_TRUE(p.EOT());
    EXPECT_EQ(p.NextToken(), "");
    EXPECT_EQ(p.Pos(), 1);
}

TEST(Parser, NothingAssignedGivesNoToken) {
    clsParser p;
    EXPECT_EQ(p.Pos(), 0);
    EXPECT_EQ(p.NextToken(), "");
    EXPECT_TRUE(p.EOT());
}

// After "a" the two spaces are still ahead, so EOT is false; the next call skips them and returns
// "".
TEST(Parser, TrailingSeparatorsLeaveEotFalseUntilSkipped) {
    clsParser p;
    p.SetData("a  ");
    EXPECT_EQ(p.NextToken(), "a");
    EXPECT_FALSE(p.EOT());
    EXPECT_EQ(p.NextToken(), "");
    EXPECT_TRUE(p.EOT());
}

// With increment -1 the scan starts at the end of the line and reads backward, so a word comes out
// reversed: "abc" gives "cba". The underscore is a token because DontSeeUnderscore is off, and a
// trailing "\r" is skipped. SetIncrement(-1) is repeated because each SetData resets the
// direction.
TEST(Parser, BackwardScanReadsTheLastTokenReversed) {
    struct Case {
        std::string line;
        std::string first;
    };
    const std::vector<Case> cases = {
        {"x = 1 _", "_"},  {"' comment _", "_"}, {"x = abc", "cba"},
        {"x = f(1)", ")"}, {"x = 1 _\r", "_"},
    };
    clsParser p;
    p.SetRemoveComments(false);
    p.SetDontSeeUnderscore(false);
    for (const Case& c : cases) {
        p.SetData(c.line);
        p.SetIncrement(-1);
        EXPECT_EQ(p.NextToken(), c.first) << c.line;
    }
}

TEST(Parser, AssigningDataResetsTheDirection) {
    clsParser p;
    p.SetData("ab cd");
    p.SetIncrement(-1);
    // Turning backward moves Pos to the last character: 5 for the five-character "ab cd".
    EXPECT_EQ(p.Pos(), 5);
    p.SetData("ab cd");
    EXPECT_EQ(p.Increment(), 1);
    EXPECT_EQ(p.NextToken(), "ab");
}

TEST(Parser, PosFollowsTheScan) {
    // The line-number remover relies on Pos after the first token.
    clsParser p;
    p.SetRemoveComments(false);
    p.SetData("10 x = 1");
    EXPECT_EQ(p.NextToken(), "10");
    // Pos stops on the space after "10", position 3, so the 8 - 3 = 5 characters beyond it are "x
    // = 1".
    EXPECT_EQ(p.Pos(), 3);
    EXPECT_EQ(p.LenData() - p.Pos(), 5);
}

TEST(Parser, LargerStepsSkipCharacters) {
    clsParser p;
    p.SetData("abcd efgh");
    p.SetIncrement(2); // examines positions 1, 3, 5, 7, 9
    // Position 5 is the space, which ends "ac"; positions 7 and 9 give f and h, and the scan is
    // then past the end.
    EXPECT_EQ(p.NextToken(), "ac");
    EXPECT_EQ(p.NextToken(), "fh");
    EXPECT_TRUE(p.EOT());
}

// SetIncrement(0) throws VBError with Number 5; reaching FAIL means nothing was thrown.
TEST(Parser, ZeroIncrementIsRejected) {
    clsParser p;
    p.SetData("abc");
    try {
        p.SetIncrement(0);
        FAIL() << "no error";
    } catch (const VBError& e) {
        EXPECT_EQ(e.Number, 5);
    }
}

// Running a long text first checks that none of it leaks into the tokens of the shorter text.
TEST(Parser, ReusedParserForgetsTheLastText) {
    clsParser p;
    p.SetData("a very long line of words to grow the buffers");
    while (!p.EOT())
        p.NextToken();
    p.SetData("End Sub");
    EXPECT_EQ(Tokens(p), (std::vector<std::string>{"End", "Sub"}));
}

} // namespace
} // namespace tnwk
