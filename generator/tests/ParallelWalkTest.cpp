// The walk of an entire project on several threads gives what the walk on one
// thread gives: the same text, counts, warnings and error reports, in order.
#include "testing/GeneratorFixture.h"

#include "shell/runtime/Err.h"
#include "shell/runtime/ErrorTrap.h"
#include "support_form/frmErrMn.h"

#include <map>

namespace tnwk::testing {
namespace {

class ParallelWalkTest : public GeneratorTest {
protected:
    // Every file of the project folder.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(Path("")))
            if (e.is_regular_file())
                out[e.path().lexically_relative(Path("")).generic_string()] = ReadFile(e.path());
        return out;
    }
    // Returns the project file's path below the project folder.
    std::string CopyIn(const fs::path& from) {
        fs::remove_all(Path(""));
        fs::create_directories(Path(""));
        return CopyExample(from, Path("")).Vbp;
    }

    struct Outcome {
        std::map<std::string, std::string> Files;
        long Changed = 0;
        std::vector<Text> Warnings;
        long Steps = 0;
        std::vector<Text> Reports;
    };
    Outcome Walk(const std::string& vbp, bool add, bool parallel,
                 CodeGeneratorEvents* alsoListening = nullptr) {
        Open(vbp);
        progress_ = std::make_shared<RecordingProgress>();
        reports_->Shown.clear();
        const CommandReport& inserter = Run(add, true, parallel, alsoListening);
        Outcome o;
        o.Changed = inserter.ProceduresChanged;
        for (const GenerationWarning& w : inserter.Warnings)
            o.Warnings.push_back(w.Message);
        o.Steps = progress_->Steps;
        // Without the time each report names.
        for (Text report : reports_->Shown) {
            if (const auto on = report.find("\r\nOn "); on != Text::npos)
                report.erase(on, report.find("\r\n", on + 2) - on);
            o.Reports.push_back(report);
        }
        Save();
        o.Files = Files();
        return o;
    }
};

void ExpectSame(const auto& one, const auto& many) {
    EXPECT_EQ(one.Files, many.Files);
    EXPECT_EQ(one.Changed, many.Changed);
    EXPECT_EQ(one.Warnings, many.Warnings);
    EXPECT_EQ(one.Steps, many.Steps);
    EXPECT_EQ(one.Reports, many.Reports);
}

TEST_F(ParallelWalkTest, ExampleProjectsGiveWhatOneThreadGives) {
    const fs::path examples = fs::path(std::getenv("TNWK_HOME")) / "examples";
    struct Options {
        const char* Name;
        int CallStack, Arguments, Variables, LineNo, CommentOut, SourceStyle;
    };
    const Options cases[] = {
        {"nothing", 0, 0, 0, 0, 0, 0},
        {"everything", 1, 1, 1, 1, 1, 0},
        {"source numbers", 0, 1, 0, 1, 1, 1},
    };
    for (const auto& example : fs::directory_iterator(examples)) {
        for (const Options& c : cases) {
            SCOPED_TRACE(example.path().filename().string() + ", " + c.Name);
            Option("UseCallStack", c.CallStack);
            Option("DumpArgument", c.Arguments);
            Option("DumpVariable", c.Variables);
            Option("UseLineNo", c.LineNo);
            Option("CommentOut", c.CommentOut);
            Option("LineNoStyle", c.SourceStyle);
            const std::string vbp = CopyIn(example.path());
            const Outcome insertedOnOne = Walk(vbp, true, false);
            const Outcome removedOnOne = Walk(vbp, false, false);
            CopyIn(example.path());
            const Outcome insertedOnMany = Walk(vbp, true, true);
            const Outcome removedOnMany = Walk(vbp, false, true);
            ExpectSame(insertedOnOne, insertedOnMany);
            ExpectSame(removedOnOne, removedOnMany);
            EXPECT_GT(insertedOnMany.Changed, 5);
        }
    }
}

// A listener that takes part in a parallel walk and fails at one procedure;
// it records the components it heard, its parts' through Join.
class FailingAt : public CodeGeneratorEvents {
public:
    explicit FailingAt(std::string at) : at_(std::move(at)) {}
    void Start(bool&, bool&) override {}
    void OnProcessComponent(std::shared_ptr<vbide::VBComponent>& c, bool&) override {
        Heard.push_back(c->Name());
    }
    void OnProcessProcedure(std::shared_ptr<vbide::VBComponent>& c, clsProc& proc, bool&) override {
        ErrorTrap trap("modTest", "Sub FailingAt");
        if (c->Name() + "." + proc.This()->Name() == at_) trap([] { RaiseError(9); });
    }
    void OnDone(bool&, bool&) override {}
    std::unique_ptr<CodeGeneratorEvents> ForComponent() override {
        return std::make_unique<FailingAt>(at_);
    }
    void Join(CodeGeneratorEvents& part) override {
        const auto& heard = static_cast<FailingAt&>(part).Heard;
        Heard.insert(Heard.end(), heard.begin(), heard.end());
    }
    std::vector<std::string> Heard;

private:
    std::string at_;
};

// An error met on a helper thread is reported on the calling thread in its
// turn: its component and every later one are put back and walked again
// there, so that the report, the call stack it shows and the text are those
// of the walk on one thread.
TEST_F(ParallelWalkTest, AnErrorIsReportedInItsTurn) {
    std::vector<std::string> items;
    for (int m = 1; m <= 6; ++m) {
        const std::string name = "Module" + std::to_string(m);
        Module(name, "Public Sub One(ByVal a As Long)\n    Beep\nEnd Sub\n"
                     "Public Sub Two()\n    Dim b As Long\n    b = 1\nEnd Sub\n"
                     "Public Sub Three()\n    Beep\nEnd Sub\n");
        items.push_back("Module=" + name + "; " + name + ".bas");
    }
    Vbp({items[0], items[1], items[2], items[3], items[4], items[5]});
    for (const char* at : {"Module1.One", "Module4.Two", "Module6.Three"}) {
        SCOPED_TRACE(at);
        const auto before = Files();
        FailingAt one(at);
        const Outcome onOne = Walk("Project1.vbp", true, false, &one);
        for (const auto& [name, bytes] : before)
            WriteFile(Path(name), bytes);
        fs::remove(Path("frmErrMn.frm"));
        FailingAt many(at);
        const Outcome onMany = Walk("Project1.vbp", true, true, &many);
        ExpectSame(onOne, onMany);
        ASSERT_EQ(onMany.Reports.size(), 1u);
        // The call stack names the procedure as ">Module4![Two]" (built by
        // appending: GCC 12's -Wrestrict misreads "literal" + std::string at -O3).
        const std::string_view where(at);
        std::string entry(">");
        entry += where.substr(0, where.find('.'));
        entry += "![";
        entry += where.substr(where.find('.') + 1);
        entry += "]";
        EXPECT_NE(onMany.Reports[0].find(entry), std::string::npos) << onMany.Reports[0];
        EXPECT_EQ(one.Heard, many.Heard);
        EXPECT_EQ(SupportForm().CallStack().Count(), 0);
        for (const auto& [name, bytes] : before)
            WriteFile(Path(name), bytes);
        fs::remove(Path("frmErrMn.frm"));
    }
}

} // namespace
} // namespace tnwk::testing
