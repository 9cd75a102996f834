// The atomic batch write on real files in a temporary folder: all of its
// files or none, whatever step fails, whatever signal comes, whoever else
// writes them meanwhile, and what the user set on them kept.
#include "platform/Console.h"
#include "platform/Faults.h"
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace tnwk::platform {
namespace {

namespace fs = std::filesystem;
using faults::Effect;
using faults::Step;

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Put(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

class AtomicBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("tnwk-batch-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        faults::Disarm();
        fs::remove_all(dir_);
    }

    // Three files to replace in two folders, and one to create.
    void MakeProject() {
        old_.clear();
        fs::remove_all(dir_);
        for (const char* name : {"a.bas", "sub/b.cls", "P.vbp"}) {
            Put(dir_ / name, std::string("old ") + name);
            old_[name] = std::string("old ") + name;
        }
    }
    std::vector<AtomicWrite> Batch() {
        news_.clear();
        std::vector<AtomicWrite> out;
        for (const char* name : {"a.bas", "sub/b.cls", "frmNew.frm", "P.vbp"}) {
            news_[name] = std::string("new ") + name + std::string(100, 'x');
            AtomicWrite w{dir_ / name, news_[name]};
            w.MustBeNew = old_.count(name) == 0;
            if (!w.MustBeNew) w.Expected = ReadStamp::Of(old_[name]);
            out.push_back(std::move(w));
        }
        return out;
    }
    // Every file of the folders, by name relative to the project's folder.
    std::map<std::string, std::string> Tree() const {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(dir_))
            if (e.is_regular_file())
                out[e.path().lexically_relative(dir_).string()] = Read(e.path());
        return out;
    }
    std::map<std::string, std::string> Old() const { return old_; }
    std::map<std::string, std::string> New() const { return news_; }

    fs::path dir_;
    std::map<std::string, std::string> old_, news_;
};

// How many times each step runs in the batch above.
struct StepCalls {
    Step Which;
    int Calls;
    const char* Name;
};
const StepCalls kSteps[] = {
    {Step::WriteTemporary, 4, "write"}, {Step::FlushFile, 4, "flush"},
    {Step::CheckUnchanged, 3, "check"}, {Step::Backup, 3, "backup"},
    {Step::Journal, 3, "journal"},      {Step::Move, 4, "move"},
    {Step::FlushFolder, 2, "folder"},
};

TEST_F(AtomicBatchTest, AFailureAtAnyStepLeavesEveryFileAsItWas) {
    for (const StepCalls& s : kSteps) {
        for (int k = 0; k < s.Calls; ++k) {
            MakeProject();
            const std::vector<AtomicWrite> batch = Batch();
            faults::Arm(s.Which, k);
            int heard = 0;
            const auto failure = WriteFilesAtomically(
                batch, [&](std::size_t) { ++heard; }, dir_);
            faults::Disarm();
            ASSERT_TRUE(failure) << s.Name << " " << k;
            EXPECT_FALSE(failure->Committed) << s.Name << " " << k;
            EXPECT_EQ(failure->Cause.Reason.find("injected failure"), 0u)
                << s.Name << " " << k << ": " << failure->Cause.Reason;
            EXPECT_EQ(heard, 0) << s.Name << " " << k;
            EXPECT_EQ(Tree(), Old()) << s.Name << " " << k; // nothing else left either
        }
    }
    MakeProject();
    EXPECT_FALSE(WriteFilesAtomically(Batch(), {}, dir_));
    EXPECT_EQ(Tree(), New());
}

TEST_F(AtomicBatchTest, OldContentsThatCannotBeRemovedAreReportedAndRemovedByTheNextRun) {
    MakeProject();
    faults::Arm(Step::Remove, 1);
    const auto failure = WriteFilesAtomically(Batch(), {}, dir_);
    faults::Disarm();
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->Committed);
    for (const auto& [name, bytes] : New())
        EXPECT_EQ(Read(dir_ / name), bytes) << name;
    EXPECT_NE(Tree(), New()); // the journal and one old copy are left
    const std::vector<std::string> notes = RecoverInterruptedWrites(dir_);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("was finished"), std::string::npos) << notes[0];
    EXPECT_EQ(Tree(), New());
}

// A batch killed at any step: each file is old or new, and the next run's
// recovery makes them all old or all new, leaves nothing of its own behind
// and says what it did.
TEST_F(AtomicBatchTest, AKilledBatchIsFinishedOrUndoneByTheNextRun) {
    std::vector<StepCalls> steps(std::begin(kSteps), std::end(kSteps));
    steps.push_back({Step::Remove, 3, "remove"});
    for (const StepCalls& s : steps) {
        for (int k = 0; k < s.Calls; ++k) {
            MakeProject();
            const std::vector<AtomicWrite> batch = Batch();
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                faults::Arm(s.Which, k, Effect::Kill);
                (void)WriteFilesAtomically(batch, {}, dir_);
                ::_exit(0);
            }
            int status = 0;
            ::waitpid(pid, &status, 0);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 137) << s.Name << " " << k;
            const auto left = Tree();
            for (const auto& [name, bytes] : New())
                if (left.count(name)) {
                    EXPECT_TRUE(left.at(name) == bytes || left.at(name) == Old()[name])
                        << s.Name << " " << k << " " << name;
                }
            std::vector<std::string> notes = RecoverInterruptedWrites(dir_);
            std::vector<fs::path> files;
            for (const auto& [name, bytes] : New())
                files.push_back(dir_ / name);
            for (std::string& n : RemoveLeftoverTemporaries(files, {dir_}))
                notes.push_back(std::move(n));
            const auto after = Tree();
            EXPECT_TRUE(after == Old() || after == New()) << s.Name << " " << k;
            EXPECT_EQ(notes.empty(), left == after) << s.Name << " " << k;
        }
    }
}

// What a signal to end the program does to a batch: held until the batch is
// done, or undone when it came before any file was replaced; then acted on
// with the disposition the signal had before.
TEST_F(AtomicBatchTest, ASignalWaitsForTheBatchAndThenActs) {
    struct Case {
        const char* Name;
        int Signal;
        bool DuringTheMoves; // else while the temporary files are written
        bool Watched;        // Ctrl+C noted by the program instead of ending it
    };
    const Case cases[] = {
        {"SIGTERM before the moves", SIGTERM, false, false},
        {"SIGHUP during the moves", SIGHUP, true, false},
        {"SIGINT during the moves", SIGINT, true, false},
        {"SIGINT watched, before the moves", SIGINT, false, true},
    };
    for (const Case& c : cases) {
        MakeProject();
        std::vector<AtomicWrite> batch = Batch();
        if (!c.DuringTheMoves)
            batch[1].Fetch = [&] {
                ::kill(::getpid(), c.Signal);
                return news_["sub/b.cls"];
            };
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (c.Watched) WatchInterrupts(true);
            const auto failure = WriteFilesAtomically(
                batch,
                [&](std::size_t k) {
                    if (c.DuringTheMoves && k == 0) ::kill(::getpid(), c.Signal);
                },
                dir_);
            if (c.Watched && failure && failure->Cause.Kind == ErrorKind::Interrupted &&
                TakeInterrupt())
                ::_exit(42);
            ::_exit(failure ? 1 : 0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (c.Watched)
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 42) << c.Name;
        else
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.Signal) << c.Name;
        EXPECT_EQ(Tree(), c.DuringTheMoves ? New() : Old()) << c.Name;
    }
}

TEST_F(AtomicBatchTest, AHoldGivesBackTheDispositionThereWas) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        static volatile std::sig_atomic_t heard = 0;
        struct sigaction sa {};
        sa.sa_handler = [](int) { heard = heard + 1; };
        ::sigaction(SIGHUP, &sa, nullptr);
        {
            const SignalHold outer;
            {
                const SignalHold inner;
                ::raise(SIGHUP);
            }
            if (heard != 0 || !outer.Noted()) ::_exit(1);
        }
        if (heard != 1) ::_exit(2);
        struct sigaction now {};
        ::sigaction(SIGHUP, nullptr, &now);
        ::_exit(now.sa_handler == sa.sa_handler ? 0 : 3);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(AtomicBatchTest, AFileChangedByAnotherProgramMeanwhileStopsTheBatch) {
    struct Case {
        const char* Name;
        std::function<void(const fs::path&)> Edit;
    };
    const Case cases[] = {
        {"a line appended", [](const fs::path& f) { std::ofstream(f, std::ios::app) << "\n'x"; }},
        {"the same size", [](const fs::path& f) { Put(f, std::string(Read(f).size(), 'z')); }},
        {"removed", [](const fs::path& f) { fs::remove(f); }},
    };
    for (const Case& c : cases) {
        MakeProject();
        std::vector<AtomicWrite> batch = Batch();
        c.Edit(dir_ / "sub/b.cls");
        const auto edited = Tree();
        const auto failure = WriteFilesAtomically(batch, {}, dir_);
        ASSERT_TRUE(failure) << c.Name;
        EXPECT_EQ(failure->File, dir_ / "sub/b.cls") << c.Name;
        EXPECT_NE(failure->Cause.Reason.find("since it was read"), std::string::npos)
            << c.Name << ": " << failure->Cause.Reason;
        EXPECT_EQ(Tree(), edited) << c.Name;
    }
}

TEST_F(AtomicBatchTest, WhatTheUserSetOnAFileIsKept) {
    MakeProject();
    const fs::path a = dir_ / "a.bas";
    const fs::path b = dir_ / "sub/b.cls";
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(a.c_str(), 1234, 2345), 0);
    }
    ASSERT_EQ(::chmod(a.c_str(), 04750), 0);
    // An ACL for user 1234 (the kernel's binary form), and an attribute of the user's.
    const std::uint32_t none = 0xffffffff;
    const std::uint32_t acl[] = {2,    0x00060001, none, 0x00060002, 1234, 0x00040004,
                                 none, 0x00060010, none, 0x00040020, none};
    const bool attributes =
        ::setxattr(b.c_str(), "user.tnwk", "kept", 4, 0) == 0 &&
        ::setxattr(b.c_str(), "system.posix_acl_access", acl, sizeof acl, 0) == 0;
    struct stat before {};
    ASSERT_EQ(::stat(b.c_str(), &before), 0);
    ASSERT_FALSE(WriteFilesAtomically(Batch(), {}, dir_));
    EXPECT_EQ(Tree(), New());
    struct stat st {};
    ASSERT_EQ(::stat(a.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0750u); // without set-user-ID
    if (root) {
        EXPECT_EQ(st.st_uid, 1234u);
        EXPECT_EQ(st.st_gid, 2345u);
    }
    if (attributes) {
        char value[16] = {};
        EXPECT_EQ(::getxattr(b.c_str(), "user.tnwk", value, sizeof value), 4);
        EXPECT_STREQ(value, "kept");
        std::uint32_t got[16] = {};
        EXPECT_EQ(::getxattr(b.c_str(), "system.posix_acl_access", got, sizeof got),
                  static_cast<ssize_t>(sizeof acl));
        EXPECT_EQ(std::vector<std::uint32_t>(got, got + 11),
                  std::vector<std::uint32_t>(acl, acl + 11));
        ASSERT_EQ(::stat(b.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, before.st_mode & 0777);
    }
}

TEST_F(AtomicBatchTest, AFileTheBatchMustNotReplaceIsRefusedAndNamed) {
    struct Case {
        const char* Name;
        std::function<void(const fs::path&)> Make;
        const char* Says;
    };
    const Case cases[] = {
        {"read-only",
         [](const fs::path& f) {
             fs::permissions(f, fs::perms::owner_read | fs::perms::group_read |
                                    fs::perms::others_read);
         },
         "read-only"},
        {"hard link",
         [](const fs::path& f) { fs::create_hard_link(f, f.parent_path() / "other.cls"); },
         "1 other name"},
    };
    for (const Case& c : cases) {
        MakeProject();
        const fs::path b = dir_ / "sub/b.cls";
        c.Make(b);
        const auto before = Tree();
        const auto failure = WriteFilesAtomically(Batch(), {}, dir_);
        ASSERT_TRUE(failure) << c.Name;
        EXPECT_EQ(failure->File, b) << c.Name;
        EXPECT_NE(failure->Cause.Reason.find(c.Says), std::string::npos)
            << c.Name << ": " << failure->Cause.Reason;
        EXPECT_EQ(Tree(), before) << c.Name;
    }
}

// A file with another name (a hard link outside the batch), written in place
// when the batch asks for it: every name sees the new text; a failure at any
// step, or a kill at any step and the next run's recovery, leaves every name
// with the old text or (a kill after the commit) every file new.
TEST_F(AtomicBatchTest, ALinkedFileAskedForIsWrittenInPlaceUnderTheJournal) {
    const fs::path b = dir_ / "sub/b.cls";
    const fs::path alias = dir_ / "b-alias.cls";
    const auto makeProject = [&] {
        MakeProject();
        fs::create_hard_link(b, alias);
        old_["b-alias.cls"] = old_["sub/b.cls"];
    };
    const auto batch = [&] {
        std::vector<AtomicWrite> out = Batch();
        for (AtomicWrite& w : out)
            w.InPlaceIfLinked = true;
        news_["b-alias.cls"] = news_["sub/b.cls"];
        return out;
    };

    // Written: one file under both names, and nothing of the batch's left.
    makeProject();
    const auto inode = IdOf(b);
    ASSERT_FALSE(WriteFilesAtomically(batch(), {}, dir_));
    EXPECT_EQ(Tree(), New());
    EXPECT_EQ(IdOf(b), inode);
    EXPECT_EQ(IdOf(alias), inode);
    // Without a journal folder named, the batch keeps one all the same.
    makeProject();
    std::vector<AtomicWrite> one = batch();
    one.erase(one.begin() + 2, one.end());
    one.erase(one.begin());
    ASSERT_FALSE(WriteFilesAtomically(one, {}));
    EXPECT_EQ(Read(alias), New()["sub/b.cls"]);

    // The steps as this batch calls them: the folder of the file written in
    // place is not flushed.
    const StepCalls steps[] = {
        {Step::WriteTemporary, 4, "write"}, {Step::FlushFile, 4, "flush"},
        {Step::CheckUnchanged, 3, "check"}, {Step::Backup, 3, "backup"},
        {Step::Journal, 3, "journal"},      {Step::Move, 4, "move"},
        {Step::FlushFolder, 1, "folder"},   {Step::Remove, 3, "remove"},
    };
    for (const StepCalls& s : steps) {
        for (int k = 0; k < s.Calls; ++k) {
            if (s.Which != Step::Remove) { // a failure to remove comes after the save
                makeProject();
                faults::Arm(s.Which, k);
                const auto failure = WriteFilesAtomically(batch(), {}, dir_);
                faults::Disarm();
                ASSERT_TRUE(failure) << s.Name << " " << k;
                EXPECT_FALSE(failure->Committed) << s.Name << " " << k;
                EXPECT_EQ(failure->Cause.Reason.find("injected failure"), 0u)
                    << s.Name << " " << k << ": " << failure->Cause.Reason;
                EXPECT_EQ(Tree(), Old()) << s.Name << " " << k;
                EXPECT_EQ(IdOf(alias), IdOf(b)) << s.Name << " " << k;
            }

            makeProject();
            const std::vector<AtomicWrite> killed = batch();
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                faults::Arm(s.Which, k, Effect::Kill);
                (void)WriteFilesAtomically(killed, {}, dir_);
                ::_exit(0);
            }
            int status = 0;
            ::waitpid(pid, &status, 0);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 137) << s.Name << " " << k;
            // Killed after b.cls was written in place: as if the write had
            // been cut short, half of it is there; the old text comes back.
            if (s.Which == Step::Move && k == 2) {
                ASSERT_EQ(Read(alias), New()["sub/b.cls"]);
                std::ofstream(b, std::ios::binary | std::ios::in) << "half";
            }
            std::vector<std::string> notes = RecoverInterruptedWrites(dir_);
            std::vector<fs::path> files;
            for (const auto& [name, bytes] : New())
                files.push_back(dir_ / name);
            for (std::string& n : RemoveLeftoverTemporaries(files, {dir_}))
                notes.push_back(std::move(n));
            const auto after = Tree();
            EXPECT_TRUE(after == Old() || after == New()) << s.Name << " " << k;
            EXPECT_EQ(IdOf(alias), IdOf(b)) << s.Name << " " << k;
        }
    }
}

TEST_F(AtomicBatchTest, ALongNameAndHelpersThatCannotStart) {
    const std::string longName = std::string(250, 'm') + ".bas";
    struct Case {
        const char* Name;
        int FailThread; // the helper thread whose start fails; -1: none
    };
    for (const Case c : {Case{"long name", -1}, Case{"no helper for the writes", 0},
                         Case{"no helper for the flushes", 1}}) {
        MakeProject();
        Put(dir_ / longName, "old");
        std::vector<AtomicWrite> batch = Batch();
        const std::string bytes = "new " + std::string(c.Name);
        batch.push_back({dir_ / longName, bytes});
        if (c.FailThread >= 0) faults::Arm(Step::StartThread, c.FailThread);
        const auto failure = WriteFilesAtomically(batch, {}, dir_);
        faults::Disarm();
        EXPECT_FALSE(failure) << c.Name << ": " << (failure ? failure->Cause.Reason : "");
        auto expected = New();
        expected[longName] = bytes;
        EXPECT_EQ(Tree(), expected) << c.Name;
    }
}

// A file of the batch copied from another file: byte for byte, whatever its
// size, with the permissions of the file it replaces; a source that cannot be
// read is named and leaves every file of the batch as it was.
TEST_F(AtomicBatchTest, AFileCopiedFromAnotherIsWholeAndKeepsWhatTheUserSet) {
    // Larger than any piece the copy holds at once, and not a multiple of one.
    std::string big(3 * (1 << 20) + 12345, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>((i * 7919) >> 5);
    struct Case {
        const char* Name;
        const char* Source;   // below the folder "src"
        const char* Existing; // what the target holds first; null: no file
        mode_t Mode;          // the existing target's permissions
        const char* Fails;    // a failure's text naming the source; null: copied
    };
    const Case cases[] = {
        {"new file", "form.frx", nullptr, 0, nullptr},
        {"replaces a file with other permissions", "form.frx", "old frx", 0640, nullptr},
        {"empty source", "empty.frx", "old frx", 0600, nullptr},
        {"missing source", "gone.frx", "old frx", 0640, "gone.frx"},
        {"source is a folder", "folder.frx", "old frx", 0640, "folder.frx"},
    };
    for (const Case& c : cases) {
        MakeProject();
        const fs::path src = dir_ / "src";
        Put(src / "form.frx", big);
        Put(src / "empty.frx", "");
        fs::create_directories(src / "folder.frx");
        const fs::path target = dir_ / "out/form.frx";
        fs::create_directories(target.parent_path());
        if (c.Existing) {
            Put(target, c.Existing);
            ASSERT_EQ(::chmod(target.c_str(), c.Mode), 0);
        }
        std::vector<AtomicWrite> batch = Batch();
        AtomicWrite copy{target, "unused", !c.Existing};
        copy.CopyOf = src / c.Source;
        batch.insert(batch.begin() + 1, copy);
        const auto before = Tree();
        const auto failure = WriteFilesAtomically(batch, {}, dir_);
        if (c.Fails) {
            ASSERT_TRUE(failure) << c.Name;
            EXPECT_EQ(failure->Index, 1u) << c.Name;
            EXPECT_NE(failure->Cause.What.find(c.Fails), std::string::npos)
                << c.Name << ": " << failure->Cause.What;
            EXPECT_EQ(Tree(), before) << c.Name;
            continue;
        }
        ASSERT_FALSE(failure) << c.Name << ": " << failure->Cause.What << failure->Cause.Reason;
        EXPECT_EQ(Read(target), Read(src / c.Source)) << c.Name;
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        if (c.Existing) {
            EXPECT_EQ(st.st_mode & 0777, c.Mode) << c.Name;
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << c.Name;
        }
        auto expected = before;
        for (const auto& [name, bytes] : New())
            expected[name] = bytes;
        expected["out/form.frx"] = Read(src / c.Source);
        EXPECT_EQ(Tree(), expected) << c.Name;
    }
}

TEST_F(AtomicBatchTest, SameBytesReadsBothFilesThrough) {
    std::string big(2 * (1 << 20) + 7, 'x');
    std::string lastDiffers = big;
    lastDiffers.back() = 'y';
    Put(dir_ / "a", big);
    Put(dir_ / "same", big);
    Put(dir_ / "last", lastDiffers);
    Put(dir_ / "short", big.substr(1));
    struct Case {
        const char* File;
        bool Same;
    };
    for (const Case c :
         {Case{"same", true}, Case{"last", false}, Case{"short", false}, Case{"missing", false}}) {
        const Result<bool> same = SameBytes(dir_ / "a", dir_ / c.File);
        ASSERT_TRUE(same) << c.File;
        EXPECT_EQ(*same, c.Same) << c.File;
    }
    const Result<bool> noSource = SameBytes(dir_ / "missing", dir_ / "a");
    ASSERT_FALSE(noSource);
    EXPECT_NE(noSource.error().What.find("missing"), std::string::npos) << noSource.error().What;
}

} // namespace
} // namespace tnwk::platform
