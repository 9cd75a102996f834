/*
 * Checks the helpers through the support form fixture, whose presenter_ records every shown report
 * in Shown and answers with the Buttons it is given. Table tests pair inputs with the expected
 * text. The error tests also set the answers and count the reports, and most tests that expect no
 * error end by checking that nothing was shown.
 */
#include "util/modUtil.h"
#include "testing/SupportFormFixture.h"

namespace tnwk {
namespace {

class ModUtilTest : public testing::SupportFormFixture {
protected:
    // The number of reports shown since the fixture began or since Shown was last cleared.
    std::size_t Reports() const { return presenter_->Shown.size(); }
};

TEST_F(ModUtilTest, FormatString) {
    const Variant null = Variant::Null();
    const struct {
        const char* Label;
        Text Format;
        std::vector<Variant> Args;
        Text Expected;
    } cases[] = {
        {"empty format", "", {"a", 1}, ""},
        {"no directives", "plain", {}, "plain"},
        {"trailing percent dropped", "123%", {"x"}, "123"},
        {"%% gives one % and consumes nothing", "%%%s", {"a"}, "%a"},
        {"capital S is no directive", "%S%s", {"x"}, "Sx"},
        {"other letters stand for themselves", "%x%1% ", {"unused"}, "x1 "},
        {"null consumes its argument", "%s|%d|%c|%s", {null, null, null, "last"}, "|||last"},
        {"d has no numeric formatting", "%d/%d", {2.5, true}, "2.5/True"},
        {"c builds a character", "%c%c%c", {65, 34, "66"}, "A\"B"},
        {"c rounds halves to even", "%c%c%c", {65.5, 66.5, 66.51}, "BBC"},
        {"c covers 0..255", "%c%c", {0, 255}, Text("\0\xff", 2)},
        {"missing arguments insert nothing", "%s-%s-%c", {"a"}, "a--"},
        {"extra arguments are ignored", "%s", {"a", "b"}, "a"},
        {"menu caption", "%s %s", {"Hide", "Tarnwick Add-In"}, "Hide Tarnwick Add-In"},
        {"about caption", "%s %s.%s.%s", {"Tarnwick Add-In", 1, 0, 12}, "Tarnwick Add-In 1.0.12"},
        {"call-stack line",
         "%sCall %s.AddCall(%c%s![%s]%c)",
         {"    ", "frmErrMn", 34, "modMain", "Sub Main", 34},
         "    Call frmErrMn.AddCall(\"modMain![Sub Main]\")"},
    };
    // Each case runs through the vector overload, and its label names it on failure.
    for (const auto& c : cases) {
        EXPECT_EQ(FormatString(c.Format, c.Args), c.Expected) << c.Label;
    }
    EXPECT_EQ(FormatString("%s=%d", {"n", 5}), "n=5"); // the braced form
    EXPECT_EQ(Reports(), 0u);
}

TEST_F(ModUtilTest, FormatStringErrorsAreReportedAndAnswered) {
    // An object value with no text form, so %s on it raises an error.
    const auto opaque = Variant(std::make_shared<Object>());
    const struct {
        const char* Label;
        Text Format;
        std::vector<Variant> Args;
        std::deque<int> Buttons;
        Text Expected;
        std::size_t Reports;
    } cases[] = {
        {"code above 255, ignore", "ab%cde", {256}, {2}, "abde", 1},
        {"negative code, abort keeps what was built", "ab%cde", {-1}, {0}, "ab", 1},
        {"not a number", "<%c>", {"x"}, {2}, "<>", 1},
        {"no text form", "<%s>", {opaque}, {2}, "<>", 1},
        {"ignore still consumes the argument", "%c%s", {300, "next"}, {2}, "next", 1},
        {"retry asks again", "a%cb", {999}, {1, 1, 0}, "a", 3},
    };
    for (const auto& c : cases) {
        // Each case starts with no reports and its own answers; going by the labels, 2 ignores, 0
        // aborts and 1 retries.
        presenter_->Shown.clear();
        presenter_->Buttons = c.Buttons;
        EXPECT_EQ(FormatString(c.Format, c.Args), c.Expected) << c.Label;
        // ASSERT rather than EXPECT, so that Shown[0] below is never read from an empty list.
        ASSERT_EQ(Reports(), c.Reports) << c.Label;
        // The first report names the procedure and the module given to Format's ErrorTrap.
        EXPECT_NE(
            presenter_->Shown[0].find("Procedure [Function FormatString] in Module [modUtil]"),
            Text::npos);
    }
}

TEST_F(ModUtilTest, LinesCollecttionToString) {
    // Item 2 is a number, to show that items that are not text are joined by their text form.
    Collection three;
    for (Variant v : {Variant("a"), Variant(2), Variant("c")})
        three.Add(v);
    Collection one;
    one.Add("only");
    const struct {
        const Collection* List;
        Text Separator;
        Text Expected;
    } cases[] = {
        {&three, "\r\n", "a\r\n2\r\nc"},
        {&three, "", "a2c"},
        {&one, ", ", "only"},
        {nullptr, ", ", ""},
    };
    // A null row means no list, and is run with an empty Collection, which gives an empty string.
    const Collection empty;
    for (const auto& c : cases) {
        EXPECT_EQ(LinesCollecttionToString(c.List ? *c.List : empty, c.Separator), c.Expected);
    }
    EXPECT_EQ(Reports(), 0u);
}

TEST_F(ModUtilTest, LinesCollecttionToStringReportsAnItemWithoutTextForm) {
    Collection list;
    list.Add("a");
    list.Add(Variant(std::make_shared<Object>()));
    list.Add("c");
    presenter_->Buttons = {2};
    // Ignore drops the object's text but keeps both separators, so the result is "a||c".
    EXPECT_EQ(LinesCollecttionToString(list, "|"), "a||c");
    ASSERT_EQ(Reports(), 1u);
    EXPECT_NE(presenter_->Shown[0].find("[Function LinesCollecttionToString] in Module [modUtil]"),
              Text::npos);
    presenter_->Buttons = {0};
    // Abort at the second item ends the join: the separator after "a" is already in, and nothing
    // follows it.
    EXPECT_EQ(LinesCollecttionToString(list, "|"), "a|");
}

TEST_F(ModUtilTest, ClearCollection) {
    Collection list;
    for (int i = 0; i < 3; ++i)
        list.Add(i);
    ClearCollection(&list);
    EXPECT_EQ(list.Count(), 0);
    // Clearing an empty list and passing null both do nothing and report nothing.
    ClearCollection(&list);
    ClearCollection(nullptr);
    EXPECT_EQ(Reports(), 0u);
}

TEST_F(ModUtilTest, GetPathWithBarra) {
    const struct {
        Text Path, Expected;
    } cases[] = {
        {"C:\\dir\\", "C:\\dir\\"},
        {"  C:\\dir\\  ", "C:\\dir\\"},
        {"  C:\\dir  ", "C:\\dir\\"},
        {"", "\\"},
        {"   ", "\\"},
        {"\t/x\t", "\t/x\t\\"}, // only spaces are blanks
        {"/opt/tnwk/", "/opt/tnwk/\\"},
    };
    // Each case prints its input path on failure.
    for (const auto& c : cases)
        EXPECT_EQ(GetPathWithBarra(c.Path), c.Expected) << c.Path;
}

TEST_F(ModUtilTest, GetAppPathAndTheFileSystemPath) {
    // A POSIX-like folder still gets a backslash appended, which ToPosixPath then turns into a
    // slash.
    App().Path = "/opt/tnwk";
    EXPECT_EQ(GetAppPath(), "/opt/tnwk\\");
    EXPECT_EQ(ToPosixPath(GetAppPath() + "Template\\frmErrMn.frm"),
              "/opt/tnwk/Template/frmErrMn.frm");
    EXPECT_EQ(ToPosixPath("no\\back\\\\slashes"), "no/back//slashes");
}

} // namespace
} // namespace tnwk
