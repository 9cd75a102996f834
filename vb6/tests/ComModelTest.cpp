// The engine on the environment's object model over IDispatch: the host's
// project behind the test environment, the add-in's COM client in front.
#include "vb6/ComModel.h"
#include "testing/GeneratorFixture.h"
#include "vb6/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <objbase.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>

namespace tnwk::vb6 {
namespace {

namespace fs = std::filesystem;
using tnwk::testing::CopiedExample;
using tnwk::testing::CopyExample;
using vb6::testing::CallLog;
using vb6::testing::ExposeVBE;

class ComModelTest : public tnwk::testing::GeneratorTest {
protected:
    void SetUp() override {
        GeneratorTest::SetUp();
        ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    }
    void TearDown() override {
        GeneratorTest::TearDown();
        ::CoUninitialize();
    }

    // The command through `vbe`, reported on this test's support form.
    void RunOn(const std::shared_ptr<vbide::VBE>& vbe, GenerationCommand command) {
        CommandContext context(vbe);
        context.ReportThrough(SupportForm());
        context.SourceLineNumbers = sourceLineNumbers_;
        context.Progress = progress_;
        RunGenerationCommand(context, command);
        EXPECT_EQ(context.Report.ErrorReports, 0);
    }

    // The command through the COM client over the workspace's environment;
    // the edits written back, then saved by the host.
    void RunThroughCom(host::Workspace& ws, GenerationCommand command, CallLog& log,
                       WriteBack mode = WriteBack::ChangedLines) {
        auto shared = std::shared_ptr<CallLog>(&log, [](CallLog*) {});
        auto com = std::make_shared<ComVBE>(ExposeVBE(ws.VBE(), 1252, shared), 1252);
        RunOn(com, command);
        com->Sync(mode);
        ws.Save();
    }

    static std::map<std::string, std::string> Files(const fs::path& dir) {
        return tnwk::testing::FilesUnder(dir);
    }

    std::optional<bool> sourceLineNumbers_;
};

// Every file the engine writes through the COM client is the one it writes
// on the host directly, and removal through the client gives back every byte.
TEST_F(ComModelTest, InsertAndRemoveThroughComWriteWhatTheHostWrites) {
    // The add-in's home (the source tree here) holds the examples.
    const char* home = std::getenv("TNWK_HOME");
    ASSERT_TRUE(home) << "TNWK_HOME names no folder";
    const fs::path examples = fs::path(home) / "examples";
    struct Case {
        const char* example;
        std::optional<bool> sourceLineNumbers; // numbered as the file's lines
        WriteBack mode = WriteBack::ChangedLines;
    };
    for (const Case& c : {Case{"Ledger", {}}, Case{"PostingApi", {}}, Case{"Stockroom", {}},
                          Case{"Stockroom", true}, Case{"Ledger", {}, WriteBack::OneRange}}) {
        const char* example = c.example;
        sourceLineNumbers_ = c.sourceLineNumbers;
        const std::string tag = std::string(example) + (c.sourceLineNumbers ? "-source" : "") +
                                (c.mode == WriteBack::OneRange ? "-one-range" : "");
        SCOPED_TRACE(tag);
        const fs::path direct = Path("direct-" + tag);
        const fs::path com = Path("com-" + tag);
        fs::create_directories(direct);
        fs::create_directories(com);
        const CopiedExample original = CopyExample(examples / example, direct);
        CopyExample(examples / example, com);

        auto wsDirect = host::Workspace::Open(direct / platform::PathFromUtf8(original.Vbp));
        RunOn(wsDirect->VBE(), GenerationCommand::InsertAll);
        wsDirect->Save();

        auto ws = host::Workspace::Open(com / platform::PathFromUtf8(original.Vbp));
        CallLog log;
        const long before = Dispatcher::CallsMade;
        RunThroughCom(*ws, GenerationCommand::InsertAll, log, c.mode);
        const long calls = Dispatcher::CallsMade - before;

        const auto expected = Files(direct);
        EXPECT_NE(expected, original.Files);
        EXPECT_EQ(Files(com), expected);

        // One read of each module's text, whatever the engine asked.
        const long modules = log.Of(L"VBComponent.CodeModule");
        EXPECT_GT(modules, 0);
        EXPECT_LE(log.Of(L"CodeModule.Lines"), modules);
        std::cout << tag << ": insert-all, " << calls << " COM calls (" << log.Total()
                  << " answered) for " << modules << " modules:";
        for (const auto& [member, count] : log.Counts())
            std::wcout << L" " << member << L"=" << count;
        std::cout << std::endl;

        // Removal leaves the support form in the project, as on the host; every
        // file the user wrote is back as it was.
        RunOn(wsDirect->VBE(), GenerationCommand::RemoveAll);
        wsDirect->Save();
        log.Clear();
        RunThroughCom(*ws, GenerationCommand::RemoveAll, log, c.mode);
        const auto removed = Files(com);
        EXPECT_EQ(removed, Files(direct));
        for (const auto& [file, bytes] : original.Files)
            if (fs::path(file).extension() != ".vbp") {
                EXPECT_EQ(removed.at(file), bytes) << file;
            }
        EXPECT_LE(log.Of(L"CodeModule.Lines"), log.Of(L"VBComponent.CodeModule"));
    }
    EXPECT_EQ(DispatchObject::Alive, 0);
}

// Edits reach the environment as the changed ranges only: a line the engine
// did not change (or set to the text it had) is never written.
TEST_F(ComModelTest, WritesBackOnlyTheLinesThatChanged) {
    using Edit = std::function<void(vbide::CodeModule&)>;
    struct Case {
        const char* name;
        Edit edit;
        std::string after;
        std::map<std::wstring, long> writes;
        WriteBack mode = WriteBack::ChangedLines;
    };
    const std::string code = "Option Explicit\n"
                             "Sub A()\n"
                             "    x = 1\n"
                             "End Sub\n"
                             "Sub B()\n"
                             "    y = 2\n"
                             "End Sub";
    const Case cases[] = {
        {"nothing", [](vbide::CodeModule&) {}, code, {}},
        {"the same text again",
         [](vbide::CodeModule& m) { m.ReplaceLine(3, "    x = 1"); },
         code,
         {}},
        {"one line",
         [](vbide::CodeModule& m) { m.ReplaceLine(6, "    y = 3"); },
         "Option Explicit\nSub A()\n    x = 1\nEnd Sub\nSub B()\n    y = 3\nEnd Sub",
         {{L"CodeModule.ReplaceLine", 1}}},
        {"two places",
         [](vbide::CodeModule& m) {
             m.InsertLines(7, "    On Error GoTo 0");
             m.InsertLines(3, "    On Error GoTo 0\r\n");
         },
         "Option Explicit\nSub A()\n    On Error GoTo 0\n\n    x = 1\nEnd Sub\nSub B()\n    y = "
         "2\n    On Error GoTo 0\nEnd Sub",
         {{L"CodeModule.InsertLines", 2}}},
        {"two places in one range",
         [](vbide::CodeModule& m) {
             m.InsertLines(7, "    On Error GoTo 0");
             m.InsertLines(3, "    On Error GoTo 0\r\n");
         },
         "Option Explicit\nSub A()\n    On Error GoTo 0\n\n    x = 1\nEnd Sub\nSub B()\n    y = "
         "2\n    On Error GoTo 0\nEnd Sub",
         {{L"CodeModule.DeleteLines", 1}, {L"CodeModule.InsertLines", 1}},
         WriteBack::OneRange},
        {"inserted and taken out again",
         [](vbide::CodeModule& m) {
             m.InsertLines(3, "    z = 0");
             m.DeleteLines(3, 1);
             m.DeleteLines(5, 3);
         },
         "Option Explicit\nSub A()\n    x = 1\nEnd Sub",
         {{L"CodeModule.DeleteLines", 1}}},
        {"a range rewritten, its equal ends kept",
         [](vbide::CodeModule& m) {
             m.DeleteLines(2, 5);
             m.InsertLines(2, "Sub A()\r\n    x = 10\r\n    x = 11\r\nEnd Sub\r\nSub B()");
         },
         "Option Explicit\nSub A()\n    x = 10\n    x = 11\nEnd Sub\nSub B()\nEnd Sub",
         {{L"CodeModule.DeleteLines", 1}, {L"CodeModule.InsertLines", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Module("Module1", code);
        Vbp({"Module=Module1; Module1.bas"});
        Open();
        CallLog log;
        auto shared = std::shared_ptr<CallLog>(&log, [](CallLog*) {});
        auto com = std::make_shared<ComVBE>(ExposeVBE(ws_->VBE(), 1252, shared), 1252);
        auto module = com->ActiveVBProject()->VBComponents()->Item(1)->CodeModule();
        c.edit(*module);
        com->Sync(c.mode);
        EXPECT_EQ(Code("Module1"), tnwk::testing::Crlf(c.after));
        std::map<std::wstring, long> writes;
        for (const auto& [member, count] : log.Counts())
            if (member.find(L"Line") != std::wstring::npos && member != L"CodeModule.Lines" &&
                member != L"CodeModule.CountOfLines")
                writes[member] = count;
        EXPECT_EQ(writes, c.writes);
        EXPECT_LE(log.Of(L"CodeModule.Lines"), 1);
    }
}

// The environment's errors reach the engine as the VB errors it raised; a
// module whose text cannot be kept line for line is refused by name.
TEST_F(ComModelTest, ErrorsArriveAsTheEnvironmentRaisedThem) {
    Module("Module1", "Option Explicit\nSub A()\nEnd Sub");
    Vbp({"Module=Module1; Module1.bas"});
    Open();
    // A visible line that reads as a hidden attribute.
    Active()->ComponentByName("Module1")->CodeModule()->InsertLines(
        2, "Attribute A.VB_Description = \"x\"");
    CallLog log;
    auto shared = std::shared_ptr<CallLog>(&log, [](CallLog*) {});
    auto com = std::make_shared<ComVBE>(ExposeVBE(ws_->VBE(), 1252, shared), 1252);
    const auto component = com->ActiveVBProject()->VBComponents()->Item(1);
    struct Case {
        const char* name;
        std::function<void()> call;
        long number;
        const char* says;
    };
    const Case cases[] = {
        {"no designer", [&] { component->DesignerWindow(); }, 5, ""},
        {"no such component", [&] { com->ActiveVBProject()->VBComponents()->Item(2); }, 9, ""},
        {"text not kept line for line", [&] { component->CodeModule()->CountOfLines(); }, 5,
         "Module1, line 2: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.call();
            ADD_FAILURE() << "no error";
        } catch (const VBError& e) {
            EXPECT_EQ(e.Number, c.number);
            EXPECT_EQ(e.Description.rfind(c.says, 0), 0u) << e.Description;
        }
    }
}

// The time and the calls of insert-all on a large project (bench/'s
// tnwk_bench_project) whose .vbp TNWK_COM_BENCH_PROJECT names.
TEST_F(ComModelTest, LargeProjectCost) {
    const char* vbp = std::getenv("TNWK_COM_BENCH_PROJECT");
    if (!vbp) GTEST_SKIP() << "TNWK_COM_BENCH_PROJECT names no project";
    const auto timed = [](const std::function<void()>& run) {
        const auto start = std::chrono::steady_clock::now();
        run();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    // The same command on the host directly, for the cost of the calls.
    const double direct = timed([&] {
        auto ws = host::Workspace::Open(fs::path(vbp));
        RunOn(ws->VBE(), GenerationCommand::InsertAll);
    });
    std::cout << "insert-all on the host: " << direct << " s" << std::endl;
    for (const WriteBack mode : {WriteBack::ChangedLines, WriteBack::OneRange}) {
        auto ws = host::Workspace::Open(fs::path(vbp));
        CallLog log;
        const long before = Dispatcher::CallsMade;
        const double seconds = timed([&] {
            auto shared = std::shared_ptr<CallLog>(&log, [](CallLog*) {});
            auto com = std::make_shared<ComVBE>(ExposeVBE(ws->VBE(), 1252, shared), 1252);
            RunOn(com, GenerationCommand::InsertAll);
            com->Sync(mode);
        });
        const long modules = log.Of(L"VBComponent.CodeModule");
        std::cout << "insert-all through COM"
                  << (mode == WriteBack::OneRange ? ", one range a module: " : ": ") << seconds
                  << " s, " << (Dispatcher::CallsMade - before) << " COM calls for " << modules
                  << " modules:";
        for (const auto& [member, count] : log.Counts())
            std::wcout << L" " << member << L"=" << count;
        std::cout << std::endl;
    }
}

} // namespace
} // namespace tnwk::vb6
