// The platform layer on its own, on real files in a temporary folder and a
// real shell: what its callers count on and a port has to keep.
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/Log.h"
#include "platform/Process.h"

#include <gtest/gtest.h>

#include <chrono>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace tnwk::platform {
namespace {

namespace fs = std::filesystem;

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ =
            fs::temp_directory_path() /
            ("tnwk-platform-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(PlatformTest, QuotedArgumentReachesTheCommandAsOneWord) {
    const char* const arguments[] = {
        "plain",       "two words",   "it's",  "''", "$HOME `id` $(id)",
        "back\\slash", "line\nbreak", "*?[a]", "",   "-n",
    };
    for (const char* argument : arguments) {
        const fs::path out = dir_ / "out";
        const CommandOutcome outcome = RunShellCommand("printf %s " + QuoteShellArgument(argument) +
                                                       " > " + QuoteShellArgument(out.string()));
        ASSERT_EQ(outcome.How, CommandOutcome::Exited) << argument;
        EXPECT_EQ(outcome.ExitStatus, 0) << argument;
        auto bytes = ReadFile(out);
        ASSERT_TRUE(bytes) << argument;
        EXPECT_EQ(*bytes, argument);
    }
}

// A build command names the project as {project}, bare or in the quotes the
// user thought it needed; a folder's name must never run as a command.
TEST_F(PlatformTest, SubstitutedArgumentIsLiteralWhateverQuotesSurroundIt) {
    const char* const arguments[] = {
        "plain",      "two words",   "$(touch pwned)", "`touch pwned`", "it's",
        "say \"hi\"", "back\\slash", "$HOME",          "100% & (Co)",
    };
    const struct {
        const char* Command; // printf's argument; {p} is the placeholder
        const char* Before;  // what the shell prints around the argument
        const char* After;
    } shapes[] = {
        {"{p}", "", ""},
        {"\"{p}\"", "", ""},
        {"'{p}'", "", ""},
        {"\"x-{p}-y\"", "x-", "-y"},
        {"'x-{p}-y'", "x-", "-y"},
        {"x-{p}", "x-", ""},
        {"\"a'b\"{p}'c\"d'", "a'b", "c\"d"},
    };
    const std::string cwd = QuoteShellArgument(dir_.string());
    for (const char* argument : arguments) {
        for (const auto& shape : shapes) {
            const std::string command = SubstituteShellArgument(
                std::string("cd ") + cwd + " && printf %s " + shape.Command + " > out", "{p}",
                argument);
            const CommandOutcome outcome = RunShellCommand(command);
            EXPECT_EQ(outcome.ExitStatus, 0) << command;
            auto bytes = ReadFile(dir_ / "out");
            ASSERT_TRUE(bytes) << command;
            EXPECT_EQ(*bytes, std::string(shape.Before) + argument + shape.After) << command;
            EXPECT_FALSE(fs::exists(dir_ / "pwned")) << command;
        }
    }
}

// The add-in's own log: the owner's alone, appended whole, turned over once
// it would pass its limit, keeping one older log.
TEST_F(PlatformTest, LogIsAppendedAndTurnedOverAtItsLimit) {
    const fs::path log = dir_ / "tnwk.ErrorLog.txt";
    const std::string entries[] = {"first entry\n", "second\n", "third entry\n", "4\n"};
    for (const std::string& entry : entries)
        ASSERT_FALSE(AppendToLog(log, entry, 20));
    EXPECT_EQ(*ReadFile(log), "third entry\n4\n");
    EXPECT_EQ(*ReadFile(dir_ / "tnwk.ErrorLog.txt.1"), "first entry\nsecond\n");
    struct stat st {};
    ASSERT_EQ(::stat(log.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // An entry larger than the limit still goes in whole.
    ASSERT_FALSE(AppendToLog(log, std::string(50, 'x'), 20));
    EXPECT_EQ(*ReadFile(log), std::string(50, 'x'));
    EXPECT_TRUE(AppendToLog(dir_ / "no such folder" / "log", "x", 20));
}

// A lock that another holder keeps is given up on after the patience asked
// for, naming the holder; once it is let go it can be taken.
TEST_F(PlatformTest, LockHeldElsewhereIsNamedAfterThePatience) {
    const fs::path file = dir_ / "settings.ini.lock";
    auto held = FileLock::Acquire(file, std::chrono::milliseconds(0));
    ASSERT_TRUE(held);
    const auto start = std::chrono::steady_clock::now();
    auto waiting = FileLock::Acquire(file, std::chrono::milliseconds(200));
    ASSERT_FALSE(waiting);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_NE(waiting.error().Reason.find(
                  std::string("(process ").append(std::to_string(::getpid())).append(")")),
              std::string::npos)
        << waiting.error().Reason;
    { auto gone = std::move(*held); }
    EXPECT_TRUE(FileLock::Acquire(file, std::chrono::milliseconds(0)));
}

TEST_F(PlatformTest, CommandOutcomes) {
    struct Case {
        const char* Command;
        CommandOutcome::State How;
        int Status;
    };
    const Case cases[] = {
        {"true", CommandOutcome::Exited, 0},
        {"exit 3", CommandOutcome::Exited, 3},
        {"kill -KILL $$", CommandOutcome::Killed, 0},
    };
    for (const Case& c : cases) {
        const CommandOutcome outcome = RunShellCommand(c.Command);
        EXPECT_EQ(outcome.How, c.How) << c.Command;
        EXPECT_EQ(outcome.ExitStatus, c.Status) << c.Command;
    }
}

TEST_F(PlatformTest, CreatedFoldersAreTheOwnersAlone) {
    const fs::path deep = dir_ / "a" / "b";
    ASSERT_FALSE(CreateFolders(deep, /*ownerOnly=*/true));
    for (const fs::path& folder : {dir_ / "a", deep}) {
        struct stat st {};
        ASSERT_EQ(::stat(folder.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
    }
    EXPECT_FALSE(CreateFolders(deep, true)); // existing folders are fine
    std::ofstream(dir_ / "file") << "x";
    auto failure = CreateFolders(dir_ / "file" / "sub", true);
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->What.find((dir_ / "file").string()), std::string::npos) << failure->What;
}

TEST_F(PlatformTest, OneFileHasOneIdWhateverItIsCalled) {
    std::ofstream(dir_ / "one") << "1";
    std::ofstream(dir_ / "two") << "1";
    fs::create_symlink("one", dir_ / "link");
    fs::create_hard_link(dir_ / "one", dir_ / "hard");
    const auto one = IdOf(dir_ / "one");
    ASSERT_TRUE(one);
    EXPECT_EQ(IdOf(dir_ / "link"), one);
    EXPECT_EQ(IdOf(dir_ / "hard"), one);
    EXPECT_NE(IdOf(dir_ / "two"), one);
    EXPECT_FALSE(IdOf(dir_ / "missing"));
}

TEST_F(PlatformTest, SettingsFolderFollowsTheXdgRule) {
    const char* home = std::getenv("HOME");
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const std::string savedHome = home ? home : "", savedXdg = xdg ? xdg : "";
    ::setenv("HOME", "/home/someone", 1);
    struct Case {
        const char* Xdg; // nullptr: unset
        const char* Folder;
    };
    const Case cases[] = {
        {"/cfg", "/cfg/tnwk"},
        {"/cfg//", "/cfg/tnwk"},
        {"relative/cfg", "/home/someone/.config/tnwk"}, // ignored, as the rule says
        {"", "/home/someone/.config/tnwk"},
        {nullptr, "/home/someone/.config/tnwk"},
    };
    for (const Case& c : cases) {
        if (c.Xdg)
            ::setenv("XDG_CONFIG_HOME", c.Xdg, 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        EXPECT_EQ(SettingsFolder().string(), c.Folder) << (c.Xdg ? c.Xdg : "(unset)");
    }
    ::setenv("HOME", savedHome.c_str(), 1);
    if (xdg)
        ::setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

} // namespace
} // namespace tnwk::platform
