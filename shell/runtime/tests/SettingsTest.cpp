/*
 * Tests the per-user INI settings store behind GetSetting and SaveSetting: where its file lives,
 * how section headers are built, case-blind keys, values that read back byte for byte, other lines
 * kept on rewrite, refusal of corrupt files and unusable names, and concurrent writers. SetUp
 * points the store at a fresh temporary directory with UseSettingsUnder, so each test starts with
 * no file, and file_ holds the path the store is expected to use. WriteSettings plants raw bytes
 * at that path to test reading files the store did not write.
 */
#include "shell/runtime/Settings.h"
#include "shell/runtime/Err.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tnwk {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Application name shared by most tests; its blank and hyphen appear unchanged inside the section
// header, as SectionsArePerApplicationAndSection shows.
const Text kApp = "Tarnwick Add-In";

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must run before any setting call, so that reads and writes land under the temporary
        // directory and not in the user's own configuration.
        testing::UseSettingsUnder(dir_.Path());
        file_ = (dir_.Path() / "tnwk" / "settings.ini").string();
    }
    void WriteSettings(const Text& bytes) {
        // A fresh TempDir has no tnwk folder, and WriteFile needs it to exist.
        std::filesystem::create_directories(dir_.Path() / "tnwk");
        WriteFile(file_, bytes);
    }

    TempDir dir_;
    Text file_;
};

#ifndef _WIN32 // the XDG rule; Windows keeps settings in %APPDATA%\tnwk
// The first check sees the fixture's redirect; the later ones set HOME and XDG_CONFIG_HOME
// directly, and HOME is put back at the end.
TEST_F(SettingsTest, FileLivesUnderXdgConfigHome) {
    EXPECT_EQ(SettingsFilePath(), file_);
    const char* home = std::getenv("HOME");
    const Text oldHome = home ? home : "";
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(SettingsFilePath(), "/home/someone/.config/tnwk/settings.ini");
    ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    EXPECT_EQ(SettingsFilePath(), "/home/someone/.config/tnwk/settings.ini");
    ::setenv("HOME", oldHome.c_str(), 1);
}
#endif

TEST_F(SettingsTest, MissingFileOrKeyGivesTheDefault) {
    // With no file yet the default comes back; after the save the file exists, but an absent key,
    // section or application still yields the default, which is "" when omitted.
    EXPECT_EQ(GetSetting(kApp, "Options", "UseLineNo", "0"), "0");
    SaveSetting(kApp, "Options", "UseLineNo", "1");
    EXPECT_EQ(GetSetting(kApp, "Options", "DumpArgument", "dflt"), "dflt");
    EXPECT_EQ(GetSetting(kApp, "Settings", "UseLineNo"), "");
    EXPECT_EQ(GetSetting("Other", "Options", "UseLineNo", "x"), "x");
}

TEST_F(SettingsTest, SectionsArePerApplicationAndSection) {
    SaveSetting(kApp, "Options", "UseLineNo", "1");
    SaveSetting(kApp, "Settings", "DisplayOnConnect", "True");
    // The header is Application\Section, sections are separated by one blank line, and a file the
    // store creates uses LF line ends.
    EXPECT_EQ(ReadFile(file_), "[Tarnwick Add-In\\Options]\nUseLineNo=1\n\n"
                               "[Tarnwick Add-In\\Settings]\nDisplayOnConnect=True\n");
}

TEST_F(SettingsTest, KeysCompareWithoutCaseAndKeepTheirFirstSpelling) {
    SaveSetting(kApp, "Options", "UseLineNo", "1");
    // The second save finds the existing key despite the different case of section and key, so it
    // rewrites the value in place without adding a section or renaming anything.
    SaveSetting(kApp, "options", "USELINENO", "0");
    EXPECT_EQ(GetSetting(kApp, "OPTIONS", "uselineno", "?"), "0");
    EXPECT_EQ(ReadFile(file_), "[Tarnwick Add-In\\Options]\nUseLineNo=0\n");
}

TEST_F(SettingsTest, ValuesRoundTrip) {
    // Values an INI line would otherwise mangle: surrounding blanks, quotes, line breaks,
    // backslashes, = ; #, high bytes, and an embedded NUL, which the explicit length 8 keeps in
    // the Text.
    const Text values[] = {"",           "plain",        " leading",          "trailing\t",
                           "\"quoted\"", "two\r\nlines", "C:\\dir\\x.ini",    "a=b;c#d",
                           "back\\",     "\xe9t\xe9",    Text("nul\0byte", 8)};
    int i = 0;
    for (const Text& v : values) {
        const Text key = "Key" + std::to_string(i++);
        SaveSetting(kApp, "Values", key, v);
        EXPECT_EQ(GetSetting(kApp, "Values", key, "<default>"), v) << key;
    }
}

TEST_F(SettingsTest, WritingKeepsCommentsAndOtherLines) {
    // CRLF line ends, a comment, an indented key with blanks around = and a foreign section are
    // planted, so the test can check that adding a key keeps all of them.
    WriteSettings("; my notes\r\n[Tarnwick Add-In\\Options]\r\n  DumpArgument = 1 \r\n\r\n"
                  "[Other]\r\nx=y\r\n");
    EXPECT_EQ(GetSetting(kApp, "Options", "DumpArgument"), "1");
    SaveSetting(kApp, "Options", "UseLineNo", "0");
    // The new key goes after the section's last key line and before its blank separator, and takes
    // the file's CRLF ends; the existing lines stay exactly as written.
    EXPECT_EQ(ReadFile(file_), "; my notes\r\n[Tarnwick Add-In\\Options]\r\n  DumpArgument = 1 \r\n"
                               "UseLineNo=0\r\n\r\n[Other]\r\nx=y\r\n");
}

TEST_F(SettingsTest, UnchangedValueWritesNothing) {
    SaveSetting(kApp, "Options", "UseLineNo", "1");
    // Comparing inode numbers detects a replaced file, as a write through a temporary file and a
    // rename would cause; an unchanged value must leave the same file in place.
    struct stat before {};
    ::stat(file_.c_str(), &before);
    SaveSetting(kApp, "Options", "uselineno", "1");
    struct stat after {};
    ::stat(file_.c_str(), &after);
    EXPECT_EQ(before.st_ino, after.st_ino);
}

TEST_F(SettingsTest, CorruptFileRaisesNamingFileAndLineAndIsKept) {
    // Each case pairs a malformed file with the line its error must name: a line that is no key, a
    // header without ], a key before any section, an empty key name, a bad escape in a quoted
    // value, and text after a closing quote.
    const struct {
        const char* Bytes;
        const char* Line;
    } cases[] = {
        {"[A\\B]\nk=v\njunk\n", "line 3"},      {"[A\\B\nk=v\n", "line 1"},
        {"; comment\nk=v\n[A\\B]\n", "line 2"}, {"[A\\B]\n=v\n", "line 2"},
        {"[A\\B]\n\nk=\"bad\\q\"\n", "line 3"}, {"[A\\B]\nk=\"x\"y\"\n", "line 2"},
    };
    for (const auto& c : cases) {
        WriteSettings(c.Bytes);
        // Both the read and the write must refuse the file, and neither may change it, as the
        // check after this loop confirms.
        for (int write = 0; write < 2; ++write) {
            try {
                if (write)
                    SaveSetting("A", "B", "k", "new");
                else
                    GetSetting("A", "B", "k");
                ADD_FAILURE() << c.Bytes << " was accepted";
            } catch (const VBError& e) {
                EXPECT_NE(e.Description.find(file_), Text::npos) << e.Description;
                EXPECT_NE(e.Description.find(c.Line), Text::npos) << e.Description;
            }
        }
        EXPECT_EQ(ReadFile(file_), c.Bytes);
    }
}

#ifndef _WIN32 // file modes, links and FIFOs as POSIX has them
TEST_F(SettingsTest, UnreadableFileRaises) {
    // chmod 0 does not stop root from reading, so the read would succeed and the test would fail.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    WriteSettings("[A\\B]\nk=v\n");
    ::chmod(file_.c_str(), 0);
    try {
        GetSetting("A", "B", "k");
        ADD_FAILURE() << "read an unreadable file";
    } catch (const VBError& e) {
        EXPECT_NE(e.Description.find(file_), Text::npos) << e.Description;
    }
}

TEST_F(SettingsTest, ALinkedFileStaysALink) {
    // Settings kept with the user's other dotfiles, linked into place.
    std::filesystem::create_directories(dir_.Path() / "tnwk");
    WriteFile(dir_ / "dotfiles.ini", "[Tarnwick Add-In\\Options]\nUseLineNo=1\n");
    // The relative target resolves from the tnwk folder to dotfiles.ini in the temporary
    // directory; the save must write through the link and not replace it with a regular file.
    std::filesystem::create_symlink("../dotfiles.ini", file_);
    SaveSetting(kApp, "Options", "UseLineNo", "0");
    EXPECT_TRUE(std::filesystem::is_symlink(file_));
    EXPECT_EQ(ReadFile(dir_ / "dotfiles.ini"), "[Tarnwick Add-In\\Options]\nUseLineNo=0\n");
}

TEST_F(SettingsTest, ASettingsPathThatIsNoFileRaisesAtOnce) {
    std::filesystem::create_directories(dir_.Path() / "tnwk");
    ASSERT_EQ(::mkfifo(file_.c_str(), 0600), 0); // opening it would wait for a writer
    try {
        GetSetting(kApp, "Options", "UseLineNo");
        ADD_FAILURE() << "read a FIFO";
    } catch (const VBError& e) {
        EXPECT_EQ(e.Number, 75);
        EXPECT_NE(e.Description.find(file_), Text::npos) << e.Description;
    }
}

#endif

TEST_F(SettingsTest, NamesTheFormatCannotHoldAreRefused) {
    // Names the format cannot hold: empty parts, leading or trailing blanks, and characters such
    // as =, ;, [, CR and LF that would end or change a header or key line.
    const struct {
        Text App, Section, Key;
    } cases[] = {
        {"", "S", "k"},    {"A", "", "k"},   {"A", "S", ""},   {"A", "S", "k=1"},
        {"A\r", "S", "k"}, {"A", "S", ";k"}, {"A", "S ", "k"}, {"A", "S", "k\nx"},
        {"A", "S", " k"},  {"A", "S", "[k"},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(SaveSetting(c.App, c.Section, c.Key, "v"), VBError) << c.Key;
    }
    // No refused save may create the file, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(file_));
}

#ifndef _WIN32
// Four forked processes each save 25 keys into three sections at once; the test passes only if
// every save survives the other processes' rewrites of the same file.
TEST_F(SettingsTest, ConcurrentWritersLoseNoKey) {
    constexpr int kWriters = 4, kKeys = 25;
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int rc = 0;
            try {
                for (int k = 0; k < kKeys; ++k) {
                    const Text key = "W" + std::to_string(w) + "K" + std::to_string(k);
                    SaveSetting(kApp, "Section" + std::to_string(k % 3), key, key + "-value");
                }
            } catch (...) {
                // A child must not return into the test framework, so a failure becomes exit code
                // 1 for the parent to check.
                rc = 1;
            }
            ::_exit(rc);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int w = 0; w < kWriters; ++w) {
        for (int k = 0; k < kKeys; ++k) {
            const Text key = "W" + std::to_string(w) + "K" + std::to_string(k);
            EXPECT_EQ(GetSetting(kApp, "Section" + std::to_string(k % 3), key), key + "-value");
        }
    }
}
#endif

} // namespace
} // namespace tnwk
