// The command line of tnwk-ide: both spellings of the code-page option.
#include "environment/Arguments.h"

#include <gtest/gtest.h>

namespace tnwk::ide {
namespace {

// Each row is one command line: the option before or after the project, its value as a separate
// word or joined by '=', and four rejected lines (no value, an empty value, an unknown spelling, a
// second project). A row without a project expects Project to be empty.
TEST(Arguments, BothSpellingsOfTheCodePageAndWhatIsWrong) {
    struct Case {
        QStringList args;
        const char* project;
        const char* codePage;
        bool error;
    };
    const Case cases[] = {
        {{"Ledger.vbp"}, "Ledger.vbp", "windows-1252", false},
        {{"--codepage", "cp1251", "Ledger.vbp"}, "Ledger.vbp", "cp1251", false},
        {{"Ledger.vbp", "--code-page", "cp932"}, "Ledger.vbp", "cp932", false},
        {{"--codepage=cp1251"}, "", "cp1251", false},
        {{"--code-page=cp1251", "G.vbg"}, "G.vbg", "cp1251", false},
        {{"--codepage"}, "", "windows-1252", true},
        {{"--code-page="}, "", "", true},
        {{"--code_page", "cp1251"}, "", "windows-1252", true},
        {{"A.vbp", "B.vbp"}, "A.vbp", "windows-1252", true},
    };
    for (const Case& c : cases) {
        const Arguments a = ParseArguments(c.args);
        const QString line = c.args.join(' ');
        EXPECT_EQ(!a.Error.isEmpty(), c.error) << line.toStdString();
        // For a rejected line only Error is compared, so the project and code-page columns of
        // those rows are never checked.
        if (c.error) continue;
        EXPECT_EQ(a.Project, c.project) << line.toStdString();
        EXPECT_EQ(a.CodePage, c.codePage) << line.toStdString();
    }
    // --help on its own sets Help; whether it also sets Error is not looked at.
    EXPECT_TRUE(ParseArguments({"--help"}).Help);
}

} // namespace
} // namespace tnwk::ide
