// Start-up: the help file's place, the support form's name test, and the
// add-in list entry written into a real INI file in a temporary folder.
#include "shell/addin/modMaIN.h"

#include "shell/runtime/App.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tnwk {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ =
            fs::temp_directory_path() /
            ("tnwk-startup-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        testing::UseSettingsUnder(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST(Main, HelpFileInTheAddInFolder) {
    Main();
    const Text& help = App().HelpFile;
    ASSERT_GE(help.size(), 9u);
    EXPECT_EQ(help.substr(help.size() - 9), "\\tnwk.HLP");
    EXPECT_EQ(help.find("\\\\"), Text::npos);
}

TEST_F(TempFolder, AddToIniCreatesTheEntry) {
    AddToINI();
    EXPECT_EQ(AddInListFile(), (dir_ / "tnwk" / "vbaddin.ini").string());
    EXPECT_EQ(ReadFile(dir_ / "tnwk" / "vbaddin.ini"), "[Add-Ins32]\r\ntnwk.Connect=0\r\n");
}

TEST_F(TempFolder, AddToIniKeepsWhatIsThere) {
    struct Case {
        const char* Before;
        const char* After;
    };
    const Case cases[] = {
        // Another add-in's entry stays; ours joins the section.
        {"[Add-Ins32]\r\nOther.Connect=1\r\n\r\n[Else]\r\nx=1\r\n",
         "[Add-Ins32]\r\nOther.Connect=1\r\ntnwk.Connect=0\r\n\r\n[Else]\r\nx=1\r\n"},
        // An existing entry is updated in place, found without letter case.
        {"; list\r\n[add-ins32]\r\nTNWK.CONNECT=1\r\nOther=1\r\n",
         "; list\r\n[add-ins32]\r\ntnwk.Connect=0\r\nOther=1\r\n"},
        // No section yet: appended at the end; LF-only files stay LF.
        {"[Else]\nx=1\n", "[Else]\nx=1\n[Add-Ins32]\ntnwk.Connect=0\n"},
    };
    const fs::path ini = dir_ / "tnwk" / "vbaddin.ini";
    fs::create_directories(ini.parent_path());
    for (const Case& c : cases) {
        WriteFile(ini, c.Before);
        AddToINI();
        EXPECT_EQ(ReadFile(ini), c.After);
        // Writing again changes nothing.
        AddToINI();
        EXPECT_EQ(ReadFile(ini), c.After);
    }
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(ini.parent_path()), fs::directory_iterator()),
              1);
}

} // namespace
} // namespace tnwk
