// Spilling a component's code out of memory must change nothing anyone can
// see: each scenario runs twice on the same files, once with its spill steps
// and once without, and what every step answered and what ended up on disk
// must be the same.
#include "host/Workspace.h"
#include "host/tests/TestUtil.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tnwk::host {
namespace {

namespace fs = std::filesystem;
using test::Crlf;
using test::TempDir;

// Two projects of a group share Shared/s.bas; m.bas holds a double-byte
// string whose second byte is an ASCII "a", which only the code page's lead
// bytes keep a search for "A" from finding.
struct Group {
    TempDir dir;
    std::unique_ptr<Workspace> ws;

    // With `whenUsed`, each component's code is read from its file when it
    // is used.
    explicit Group(bool whenUsed = false) {
        dir.Write("src/A/A.vbp", Crlf({"Type=Exe", "Module=m; m.bas", "Module=u; u.bas",
                                       "Module=s; ..\\Shared\\s.bas", "Name=\"A\""}));
        dir.Write("src/A/m.bas", Crlf({"Attribute VB_Name = \"m\"", "Sub M()",
                                       "    x = \"\x82\x61\"", "End Sub"}));
        dir.Write("src/A/u.bas", Crlf({"Attribute VB_Name = \"u\"", "Sub U()", "End Sub"}));
        dir.Write("src/B/B.vbp", Crlf({"Type=Exe", "Module=s; ..\\Shared\\s.bas", "Name=\"B\""}));
        dir.Write("src/Shared/s.bas", "Attribute VB_Name = \"s\"\nSub S()\nEnd Sub\n"); // LF only
        dir.Write("src/G.vbg",
                  Crlf({"VBGROUP 5.0", "StartupProject=A\\A.vbp", "Project=B\\B.vbp"}));
        Workspace::Options o;
        o.CodePage = "cp932";
        o.CodeWhenUsed = whenUsed;
        ws = Workspace::Open(dir / "src/G.vbg", o);
    }
    // "m", "u" or "s" of project A, "s@B" of project B.
    std::shared_ptr<Component> Find(const std::string& name) const {
        const bool inB = name.size() > 2 && name.substr(name.size() - 2) == "@B";
        return ws->Projects().at(inB ? 1 : 0)->ComponentByName(name.substr(0, 1));
    }
};

// Runs the steps; spill and release steps are skipped unless `spill`.
// Returns what the steps answered, then every file under the folder with its
// bytes.
std::string RunScenario(const std::vector<std::string>& steps, bool spill, bool whenUsed = false) {
    Group g(whenUsed);
    std::ostringstream log;
    for (const std::string& step : steps) {
        std::istringstream words(step);
        std::string verb, name;
        words >> verb >> name;
        log << step << ":\n";
        if (verb == "edit") {
            auto code = g.Find(name)->CodeModule();
            code->InsertLines(code->CountOfLines() + 1, "' edited through " + name);
        } else if (verb == "spill") {
            if (!spill) continue;
            g.ws->Spill(*g.Find(name));
            EXPECT_TRUE(g.Find(name)->Module()->IsSpilled()) << step;
        } else if (verb == "release") {
            if (!spill) continue;
            g.ws->Release(*g.Find(name));
            EXPECT_TRUE(g.Find(name)->Module()->IsSpilled()) << step;
        } else if (verb == "text") {
            auto code = g.Find(name)->CodeModule();
            log << code->Lines(1, code->CountOfLines()) << "\n";
        } else if (verb == "find") {
            long sl = 0, sc = 0, el = -1, ec = -1;
            log << g.Find(name)->CodeModule()->Find("A", sl, sc, el, ec) << "\n";
        } else if (verb == "diff") {
            log << g.ws->ChangeCount() << " changed\n" << g.ws->Diff();
        } else if (verb == "save") {
            for (const fs::path& f : g.ws->Save())
                log << f.lexically_relative(g.dir.Path()).generic_string() << "\n";
        } else if (verb == "copy") {
            g.ws->SaveTo(g.dir / "copy");
        } else {
            ADD_FAILURE() << "unknown step " << step;
        }
    }
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(g.dir.Path()))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files)
        log << "== " << f.lexically_relative(g.dir.Path()).generic_string() << "\n"
            << TempDir::ReadFile(f);
    return log.str();
}

TEST(Spill, ChangesNothingThatCanBeSeen) {
    const std::vector<std::vector<std::string>> scenarios = {
        // Spilled changed and unchanged code is saved, diffed and copied as it was.
        {"edit m", "spill m", "spill u", "diff", "save", "diff"},
        {"edit m", "spill m", "spill u", "copy"},
        {"spill m", "spill u", "spill s", "diff", "save"},
        // Read back by a later edit: the diff is still against the file on disk.
        {"edit m", "spill m", "edit m", "diff", "text m", "save", "text m"},
        {"spill m", "edit m", "diff", "save"},
        // Saved while spilled, then read back: the saved bytes are the new base.
        {"edit m", "spill m", "save", "diff", "edit m", "diff", "save"},
        // The code page's lead bytes come back with the code.
        {"find m", "spill m", "find m", "edit m", "spill m", "find m"},
        // A file two projects share is one file, whichever project spills it.
        {"edit s", "spill s", "edit s@B", "diff", "save", "text s@B"},
        {"edit s@B", "spill s@B", "diff", "spill s", "save", "diff", "copy"},
        // Released code is read from its file again; edited code keeps its edits.
        {"text m", "release m", "find m", "release m", "edit m", "release m", "diff", "save"},
        {"release s", "edit s@B", "release s", "diff", "text s", "copy"},
        {"text u", "release u", "copy", "text u", "save"},
    };
    for (const auto& steps : scenarios) {
        std::string name;
        for (const std::string& s : steps)
            name += s + "; ";
        SCOPED_TRACE(name);
        // Also on a workspace that reads each component's code when it is used.
        for (const bool whenUsed : {false, true})
            EXPECT_EQ(RunScenario(steps, true, whenUsed), RunScenario(steps, false)) << whenUsed;
    }
}

TEST(Spill, AFileChangedOnDiskMeanwhileIsNamedNotDiffed) {
    Group g;
    auto code = g.Find("m")->CodeModule();
    code->InsertLines(1, "' edited");
    g.ws->Spill(*g.Find("m"));
    g.dir.Write("src/A/m.bas", "Attribute VB_Name = \"m\"\r\n' someone else's\r\n");
    std::string text;
    EXPECT_EQ(test::ErrorOf([&] { g.ws->Diff(); }, &text), 75);
    EXPECT_NE(text.find("m.bas\" changed on disk"), std::string::npos) << text;
}

TEST(Spill, CodeReadWhenUsedFromAFileChangedMeanwhileIsNamed) {
    Group g(true);
    g.dir.Write("src/A/m.bas", "Attribute VB_Name = \"m\"\r\n' someone else's\r\n");
    std::string text;
    EXPECT_EQ(test::ErrorOf([&] { g.Find("m")->CodeModule()->CountOfLines(); }, &text), 75);
    EXPECT_NE(text.find("m.bas\" changed on disk"), std::string::npos) << text;
}

TEST(Spill, TheSearchSkipsTrailBytes) {
    // The scenario above compares with this: a search for "A" finds nothing.
    Group g;
    long sl = 0, sc = 0, el = -1, ec = -1;
    EXPECT_FALSE(g.Find("m")->CodeModule()->Find("A", sl, sc, el, ec));
}

} // namespace
} // namespace tnwk::host
