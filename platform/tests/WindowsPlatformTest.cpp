// The Windows side of the platform layer, on real files and the real command
// interpreter (run under Wine on the build machine): what the engine counts on
// where Windows differs from POSIX.
#include "platform/CodePages.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/Paths.h"
#include "platform/Process.h"

#include <gtest/gtest.h>

#include <chrono>

#include <fstream>
#include <windows.h>

#include <aclapi.h>

namespace tnwk::platform {
namespace {

namespace fs = std::filesystem;

class WindowsPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("tnwk-platform-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(WindowsPlatformTest, QuotedPathReachesTheCommandAsOneWord) {
    // Every character a file name may hold that cmd would otherwise take as
    // its own: blanks, "%" (variables even inside quotes), "&", "^", "(", "!".
    // (Not a variable's name between two "%": Windows' cmd expands a value
    // once, but Wine's, which runs these tests, expands it again.)
    const char* const names[] = {"two words", "100% sure", "a&b", "x^y",
                                 "(p)",       "it's",      "!x!", "Caf\xC3\xA9"};
    for (const char* name : names) {
        const fs::path file = dir_ / PathFromUtf8(name);
        std::ofstream(file) << "x";
        const std::string quoted = QuoteShellArgument(Utf8FromPath(file));
        const CommandOutcome there =
            RunShellCommand("if exist " + quoted + " (exit 0) else (exit 7)");
        ASSERT_EQ(there.How, CommandOutcome::Exited) << name;
        EXPECT_EQ(there.ExitStatus, 0) << name << ": " << quoted;
        const std::string missing = QuoteShellArgument(Utf8FromPath(file) + "-missing");
        EXPECT_EQ(RunShellCommand("if exist " + missing + " (exit 0) else (exit 7)").ExitStatus, 7)
            << name;
    }
}

// The project's path stays one literal word whether the user wrote the
// placeholder bare or in double quotes.
TEST_F(WindowsPlatformTest, SubstitutedPathIsLiteralWhateverQuotesSurroundIt) {
    const char* const names[] = {"two words", "100% sure", "a&b", "x^y", "(p)", "a & echo pwned"};
    const char* const shapes[] = {"if exist {p} (exit 0) else (exit 7)",
                                  "if exist \"{p}\" (exit 0) else (exit 7)"};
    for (const char* name : names) {
        const fs::path file = dir_ / PathFromUtf8(name);
        std::ofstream(file) << "x";
        for (const char* shape : shapes) {
            const std::string command = SubstituteShellArgument(shape, "{p}", Utf8FromPath(file));
            EXPECT_EQ(RunShellCommand(command).ExitStatus, 0) << name << ": " << command;
            const std::string missing =
                SubstituteShellArgument(shape, "{p}", Utf8FromPath(file) + "-missing");
            EXPECT_EQ(RunShellCommand(missing).ExitStatus, 7) << name << ": " << missing;
        }
    }
}

// A lock that another holder keeps is given up on after the patience asked
// for, naming the holder; once it is let go it can be taken.
TEST_F(WindowsPlatformTest, LockHeldElsewhereIsNamedAfterThePatience) {
    const fs::path file = dir_ / "settings.ini.lock";
    auto held = FileLock::Acquire(file, std::chrono::milliseconds(0));
    ASSERT_TRUE(held);
    const auto start = std::chrono::steady_clock::now();
    auto waiting = FileLock::Acquire(file, std::chrono::milliseconds(200));
    ASSERT_FALSE(waiting);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_NE(
        waiting.error().Reason.find(
            std::string("(process ").append(std::to_string(::GetCurrentProcessId())).append(")")),
        std::string::npos)
        << waiting.error().Reason;
    { auto gone = std::move(*held); }
    EXPECT_TRUE(FileLock::Acquire(file, std::chrono::milliseconds(0)));
}

TEST_F(WindowsPlatformTest, CommandExitStatus) {
    EXPECT_EQ(RunShellCommand("exit 0").ExitStatus, 0);
    const CommandOutcome three = RunShellCommand("exit 3");
    EXPECT_EQ(three.How, CommandOutcome::Exited);
    EXPECT_EQ(three.ExitStatus, 3);
}

TEST(WindowsCodePages, ConvertBothWaysOrNotAtAll) {
    struct Case {
        const char* CodePage;
        std::string Bytes;
        std::string Utf8;
    };
    const Case cases[] = {
        {"CP1252", "caf\xE9 \x80", "caf\xC3\xA9 \xE2\x82\xAC"},
        {"WINDOWS-1251", "\xCF\xF0\xE8", "\xD0\x9F\xD1\x80\xD0\xB8"},
        {"SHIFT_JIS", "\x95\x5C", "\xE8\xA1\xA8"}, // a second byte that is a backslash
        {"CP932", "\x83\x5F", "\xE3\x83\x80"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(IsKnownCodePage(c.CodePage)) << c.CodePage;
        EXPECT_EQ(CodePageToUtf8(c.CodePage, c.Bytes), c.Utf8) << c.CodePage;
        EXPECT_EQ(Utf8ToCodePage(c.CodePage, c.Utf8), c.Bytes) << c.CodePage;
    }
    EXPECT_FALSE(IsKnownCodePage("NO-SUCH-PAGE"));
    EXPECT_FALSE(Utf8ToCodePage("CP1252", "\xCE\xA9")); // Omega has no byte in 1252
    EXPECT_FALSE(CodePageToUtf8("UTF-8", "\xFF"));
}

TEST_F(WindowsPlatformTest, AtomicWritesReplaceCreateAndRefuse) {
    const fs::path old = dir_ / "old.bas", fresh = dir_ / "new.bas";
    std::ofstream(old) << "before";
    std::vector<std::size_t> replaced;
    ASSERT_FALSE(WriteFilesAtomically({{old, "after", false}, {fresh, "made", true}},
                                      [&](std::size_t k) { replaced.push_back(k); }));
    EXPECT_EQ(*ReadFile(old), "after");
    EXPECT_EQ(*ReadFile(fresh), "made");
    EXPECT_EQ(replaced, (std::vector<std::size_t>{0, 1}));
    // A file that must be new is never written over.
    const auto refused = WriteFilesAtomically({{fresh, "again", true}});
    ASSERT_TRUE(refused);
    EXPECT_EQ(*ReadFile(fresh), "made");
    // No temporary file stays behind.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_))
        ++files;
    EXPECT_EQ(files, 2u);
}

// A file replaced keeps what the user set on it: hidden and system stay, and
// archive is set (its contents changed), whether its old contents were kept
// by a second name (a batch under a journal) or not (one file alone).
TEST_F(WindowsPlatformTest, AReplacedFileKeepsItsAttributes) {
    const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    const fs::path a = dir_ / "a.bas", b = dir_ / "b.bas";
    for (const fs::path& f : {a, b}) {
        std::ofstream(f) << "before";
        ASSERT_TRUE(::SetFileAttributesW(f.c_str(), kept));
    }
    ASSERT_FALSE(WriteFilesAtomically({{a, "after a", false}, {b, "after b", false}}, {}, dir_));
    ASSERT_FALSE(WriteFilesAtomically({{a, "again", false}}));
    EXPECT_EQ(*ReadFile(a), "again");
    EXPECT_EQ(*ReadFile(b), "after b");
    for (const fs::path& f : {a, b}) {
        const DWORD now = ::GetFileAttributesW(f.c_str());
        EXPECT_EQ(now & (kept | FILE_ATTRIBUTE_ARCHIVE), kept | FILE_ATTRIBUTE_ARCHIVE)
            << f.string() << ": " << std::hex << now;
    }
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_))
        ++files;
    EXPECT_EQ(files, 2u);
}

// A file with access rules of its own keeps them when a save replaces it.
TEST_F(WindowsPlatformTest, AReplacedFileKeepsItsAccessRules) {
    const fs::path f = dir_ / "m.bas";
    std::ofstream(f) << "before";
    std::wstring name = f.wstring();
    const auto entries = [&]() -> long {
        PACL dacl = nullptr;
        PSECURITY_DESCRIPTOR sd = nullptr;
        if (::GetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                    nullptr, &dacl, nullptr, &sd) != ERROR_SUCCESS)
            return -1;
        const long count = dacl ? dacl->AceCount : -1;
        ::LocalFree(sd);
        return count;
    };
    // Everyone may read, write and remove it: one entry, not inherited.
    EXPLICIT_ACCESS_W everyone{};
    wchar_t trustee[] = L"EVERYONE";
    ::BuildExplicitAccessWithNameW(&everyone, trustee, GENERIC_READ | GENERIC_WRITE | DELETE,
                                   SET_ACCESS, NO_INHERITANCE);
    PACL acl = nullptr;
    ASSERT_EQ(::SetEntriesInAclW(1, &everyone, nullptr, &acl), static_cast<DWORD>(ERROR_SUCCESS));
    const DWORD set =
        ::SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT,
                                DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                nullptr, nullptr, acl, nullptr);
    ::LocalFree(acl);
    if (set != ERROR_SUCCESS || entries() != 1)
        GTEST_SKIP() << "this system keeps no access rules of a file's own (" << set << ", "
                     << entries() << ")";
    ASSERT_FALSE(
        WriteFilesAtomically({{f, "after", false}, {dir_ / "n.bas", "new", true}}, {}, dir_));
    EXPECT_EQ(*ReadFile(f), "after");
    EXPECT_EQ(entries(), 1);
}

TEST_F(WindowsPlatformTest, ReadingRefusesWhatIsNotAFile) {
    EXPECT_EQ(ReadFile(dir_).error().Kind, ErrorKind::NotRegularFile);
    EXPECT_EQ(ReadFile(dir_ / "missing").error().Kind, ErrorKind::NotFound);
    EXPECT_FALSE(IsRegularFile(dir_));
}

TEST_F(WindowsPlatformTest, OneFileHasOneId) {
    std::ofstream(dir_ / "one") << "1";
    std::ofstream(dir_ / "two") << "1";
    fs::create_hard_link(dir_ / "one", dir_ / "hard");
    const auto one = IdOf(dir_ / "one");
    ASSERT_TRUE(one);
    EXPECT_EQ(IdOf(dir_ / "ONE"), one); // names compare without case
    EXPECT_EQ(IdOf(dir_ / "hard"), one);
    EXPECT_NE(IdOf(dir_ / "two"), one);
}

TEST(WindowsPaths, NamesAndRoots) {
    const std::string cafe = "C:\\Projets\\Caf\xC3\xA9\\modMain.bas";
    EXPECT_EQ(Utf8FromPath(PathFromUtf8(cafe)), cafe);
    EXPECT_EQ(PathFromUtf8(cafe).filename().wstring(), L"modMain.bas");
    EXPECT_EQ(FoldFileNameCase("CAF\xC3\x89.BAS"), "caf\xC3\xA9.bas");
    EXPECT_EQ(FoldFileNameCase("A\xE9.BAS"), "a\xE9.bas"); // not UTF-8: ASCII only
    struct Case {
        const char* Path;
        bool Absolute;
    };
    const Case cases[] = {
        {"C:\\x.bas", true}, {"c:/x.bas", true},       {"\\\\server\\share\\x", true},
        {"x.bas", false},    {"..\\Shared\\x", false}, {"C:x.bas", false},
        {"\\x.bas", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsAbsolutePathHere(c.Path), c.Absolute) << c.Path;
}

TEST(WindowsFolders, SettingsFollowAppData) {
    const std::optional<std::string> saved = GetEnv("APPDATA");
    SetEnv("APPDATA", "C:\\Users\\Someone\\AppData\\Roaming");
    EXPECT_EQ(Utf8FromPath(SettingsFolder()), "C:\\Users\\Someone\\AppData\\Roaming\\tnwk");
    if (saved) SetEnv("APPDATA", *saved);
}

} // namespace
} // namespace tnwk::platform
