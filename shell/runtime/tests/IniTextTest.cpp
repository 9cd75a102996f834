// The profile dialect of the INI reader and writer (the settings dialect is
// covered through the settings store): a file others wrote is read as the
// Windows profile functions read it and nothing of it is lost on a write.
#include "shell/runtime/IniText.h"

#include <gtest/gtest.h>

namespace tnwk {
namespace {

IniText Profile(std::string_view bytes) {
    IniSyntaxError error;
    auto ini = IniText::Parse(bytes, kProfileDialect, error);
    EXPECT_TRUE(ini) << "line " << error.Line << ": " << error.What;
    return ini ? *ini : *IniText::Parse("", kProfileDialect, error);
}

TEST(IniTextProfile, ReadsWhatTheSettingsDialectWouldRefuse) {
    const std::string text = "stray=1\n" // before any section: not in one
                             "[A]\n"
                             "junk line\n" // neither key nor section: kept, skipped
                             "#x = 2 \n"   // only ';' starts a comment here
                             "; y=3\n"
                             "[a]\n"        // the same section again
                             "k=\"q\\n\"\n" // quotes are the value's own
                             "[A\n"
                             "[]\n";
    const IniText ini = Profile(text);
    const std::vector<std::pair<std::string, std::string>> expected = {{"#x", "2"},
                                                                       {"k", "\"q\\n\""}};
    EXPECT_EQ(ini.Section("a"), expected);
    EXPECT_EQ(ini.Text(), text);
}

TEST(IniTextProfile, WritesOnlyWhatChanges) {
    struct Case {
        const char* Before;
        const char* Section;
        const char* Key;
        const char* Value;
        const char* After; // nullptr: unchanged, nothing to write
    };
    const Case cases[] = {
        // A key of a repeated section is updated where it stands.
        {"[A]\r\nx=1\r\n[B]\r\n[a]\r\nk=1\r\n", "A", "K", "2",
         "[A]\r\nx=1\r\n[B]\r\n[a]\r\nK=2\r\n"},
        // Same value and spelling: the odd spacing stays.
        {"[A]\n k = 1 \n", "A", "k", "1", nullptr},
        // A value is written as it is: no quoting in this dialect.
        {"[A]\n", "A", "k", " v\"", "[A]\nk= v\"\n"},
        // An empty file takes CRLF, the form the profile functions write.
        {"", "A", "k", "1", "[A]\r\nk=1\r\n"},
    };
    for (const Case& c : cases) {
        IniText ini = Profile(c.Before);
        EXPECT_EQ(ini.Set(c.Section, c.Key, c.Value), c.After != nullptr) << c.Before;
        EXPECT_EQ(ini.Text(), c.After ? c.After : c.Before);
    }
}

} // namespace
} // namespace tnwk
