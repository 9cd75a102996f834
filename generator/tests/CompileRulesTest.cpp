// The example projects, instrumented with every combination of options, obey
// the rules VB6 enforces when it compiles a procedure, and removal gives back
// every byte the user wrote.
//
// The rules are read from the text with a small reader of its own (over the
// lexical layer of shell/basic), so that a fault of the analysis the inserter
// uses cannot hide itself here.
#include "testing/GeneratorFixture.h"

#include "analysis/ErrorStatements.h"
#include "shell/basic/Scanner.h"

#include <algorithm>
#include <map>
#include <regex>
#include <set>

namespace tnwk::testing {
namespace {

// Splits only on CRLF, so a lone LF stays inside a line. The loop runs while pos <= size, so
// "a\r\n" gives {"a", ""} and an empty string gives one empty line.
std::vector<std::string> SplitLines(const std::string& code) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos <= code.size()) {
        std::size_t eol = code.find("\r\n", pos);
        if (eol == std::string::npos) eol = code.size();
        lines.push_back(code.substr(pos, eol - pos));
        pos = eol + 2;
    }
    return lines;
}

bool EndsContinued(const std::string& line) {
    return basic::EndsWithContinuation(line);
}

// The line without its comment and its outer blanks.
std::string CodeOf(const std::string& line) {
    // A line that is blank or holds only a comment gives "".
    const std::string_view code = basic::CodeOfLine(line);
    const auto b = code.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    return std::string(code.substr(b, code.find_last_not_of(" \t") - b + 1));
}

// Each char is cast to unsigned char before tolower, because passing a negative char value is
// undefined.
std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The code of a header line, without the " _" that continues it.
std::string HeaderPart(const std::string& line) {
    return CodeOf(line); // the lexical layer leaves the marker out
}

// The label or line number a line starts with ("" when none), and the code
// after it.
std::string LeadingLabel(const std::string& code, std::string* rest = nullptr) {
    const basic::LineLabel label = basic::LeadingLabel(code);
    if (rest) *rest = label.Name.empty() ? code : code.substr(label.Rest);
    return std::string(label.Name);
}

// Compares case-insensitively and requires a non-alphanumeric character, or the end of the line,
// after the word. So "Case 1" and "case else" match "Case", and "Cases" does not. A multi-word key
// such as "End Select" works the same way.
bool StartsWithWord(const std::string& code, const std::string& word) {
    const std::string l = Lower(code);
    const std::string w = Lower(word);
    return l.compare(0, w.size(), w) == 0 &&
           (l.size() == w.size() || !std::isalnum(static_cast<unsigned char>(l[w.size()])));
}

// Any run of modifiers may come first, then Sub, Function or Property Get/Let/Set, then whitespace
// and a word character. The second search rejects a line that also ends with its own End
// Sub/Function/Property. That second pattern is case-sensitive and is compiled on every call.
bool IsHeader(const std::string& code) {
    static const std::regex re(
        R"(^((Public|Private|Friend|Static)\s+)*(Sub|Function|Property\s+(Get|Let|Set))\s+\w)",
        std::regex::icase);
    return std::regex_search(code, re) &&
           !std::regex_search(code, std::regex(R"(\bEnd\s+(Sub|Function|Property)\s*$)"));
}

// Case-sensitive, and only at the start of the code. Callers strip any label before calling it.
bool IsEnd(const std::string& code) {
    static const std::regex re(R"(^End\s+(Sub|Function|Property)\b)");
    return std::regex_search(code, re);
}

// The names between the parentheses of a header.
std::set<std::string> Parameters(const std::string& header) {
    std::set<std::string> names;
    const auto open = header.find('(');
    if (open == std::string::npos) return names;
    std::string part;
    int depth = 0;
    bool inString = false;
    // Takes the first identifier after any Optional/ByVal/ByRef/ParamArray keywords, keeping its
    // type suffix, then clears the part. An empty part adds nothing.
    auto take = [&] {
        static const std::regex re(
            R"(^\s*(?:(?:Optional|ByVal|ByRef|ParamArray)\s+)*([A-Za-z]\w*[%&!#@$]?))");
        std::smatch m;
        if (std::regex_search(part, m, re)) names.insert(m[1]);
        part.clear();
    };
    for (std::size_t i = open + 1; i < header.size(); ++i) {
        const char c = header[i];
        if (c == '"') inString = !inString;
        if (!inString && c == '(') ++depth;
        if (!inString && c == ')' && depth-- == 0) break;
        if (!inString && c == ',' && depth == 0) {
            take();
            continue;
        }
        part += c;
    }
    take();
    return names;
}

// The quoted names of a generated "call .Add...Names (...)" line.
std::vector<std::string> DumpedNames(const std::string& line) {
    std::vector<std::string> names;
    static const std::regex re("\"([^\"]*)\"");
    for (std::sregex_iterator it(line.begin(), line.end(), re), end; it != end; ++it)
        names.push_back((*it)[1]);
    return names;
}

struct Procedure {
    std::vector<std::string> Lines; // header to End, as they stand
    // One-based, so a procedure whose header is the module's first line has FirstLine 1.
    long FirstLine = 0;             // in the module
};

// A continuation line is given empty code, so it can neither open a procedure nor close one. Lines
// outside procedures are dropped, and a procedure with no End runs to the end of the text.
std::vector<Procedure> ProceduresOf(const std::vector<std::string>& lines) {
    std::vector<Procedure> procs;
    Procedure* open = nullptr;
    bool continued = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string code = continued ? std::string() : CodeOf(lines[i]);
        // A header only opens a procedure when none is open. Two alternative headers inside #If
        // branches therefore land in one Procedure, and both are checked later.
        if (!open && IsHeader(code)) {
            procs.push_back({{}, static_cast<long>(i) + 1});
            open = &procs.back();
        }
        if (open) open->Lines.push_back(lines[i]);
        std::string rest;
        LeadingLabel(code, &rest);
        // The End is looked for after any label, so "5: End Sub" still closes the procedure.
        if (open && IsEnd(rest)) open = nullptr;
        continued = EndsContinued(lines[i]);
    }
    return procs;
}

// Every broken rule of one procedure, each naming its line.
std::vector<std::string> BrokenRules(const Procedure& p) {
    std::vector<std::string> broken;
    // Appended piece by piece: GCC 12's -Wrestrict misreads "text" + string&&
    // in optimised builds.
    auto fail = [&](std::size_t i, std::initializer_list<std::string_view> why) {
        std::string text = "line ";
        // Numbers start at FirstLine for index 0, so each report names the line's place in the
        // module. The report text is "line N: reason: the line".
        text += std::to_string(p.FirstLine + static_cast<long>(i));
        text += ": ";
        for (std::string_view w : why)
            text += w;
        text += ": ";
        text += p.Lines[i];
        broken.push_back(std::move(text));
    };
    // Keys are lower-cased, so labels match case-insensitively, as VB6 does.
    std::map<std::string, int> labels;
    std::vector<std::pair<std::size_t, std::string>> targets;
    // One parameter set per header, because #If branches can give one procedure several headers.
    std::vector<std::set<std::string>> headers;
    // Variable declarations with the #If branches they stand in: (block, branch).
    std::vector<std::pair<std::string, std::vector<std::pair<int, int>>>> declared;
    // The stack of open #If blocks, as (block number, branch index) pairs. Branch 0 is the #If
    // itself.
    std::vector<std::pair<int, int>> path;
    // Set only once an #Else or #ElseIf is seen, and holds the number of branches so far.
    std::map<int, int> branchesOfBlock;
    std::set<int> blocksWithElse;
    int blocks = 0;
    bool continued = false;
    bool selectHead = false;
    std::string header;
    for (std::size_t i = 0; i < p.Lines.size(); ++i) {
        const std::string& line = p.Lines[i];
        std::vector<std::string> jumps;
        AddJumpTargets(line, jumps);
        // "0" and "Next" are skipped: "GoTo 0" and "Resume Next" name no label. Targets are
        // gathered even from continuation lines, before the continue below.
        for (const std::string& t : jumps)
            if (t != "0" && Lower(t) != "next") targets.emplace_back(i, t);
        // On a continuation line, only the numbered-continuation rule applies. When a header spans
        // several lines, its pieces are joined, and its parameters are read once the last piece
        // arrives.
        if (continued) {
            if (std::regex_search(line, std::regex(R"(^\d+:)"))) fail(i, {"numbered continuation"});
            if (!header.empty()) {
                header += ' ';
                header += HeaderPart(line);
            }
            continued = EndsContinued(line);
            if (!continued && !header.empty()) {
                headers.push_back(Parameters(header));
                header.clear();
            }
            continue;
        }
        continued = EndsContinued(line);
        const std::string code = CodeOf(line);
        std::string rest;
        const std::string label = LeadingLabel(code, &rest);
        // Fires on the second use only, so a label used three times gives one report.
        if (!label.empty() && ++labels[Lower(label)] == 2) fail(i, {"label ", label, " repeated"});
        if (!label.empty() && !rest.empty() && rest[0] == '#') fail(i, {"labelled directive"});
        if (!label.empty() && StartsWithWord(rest, "Case")) fail(i, {"labelled Case"});
        // Checks the line with its label, so in "2:  End Select" the label comes first and the
        // line fails. A comment-only line has empty code and is allowed.
        if (selectHead) {
            if (StartsWithWord(code, "Case") || StartsWithWord(code, "End Select"))
                selectHead = false;
            else if (!code.empty())
                fail(i, {"code between Select Case and its first Case"});
        }
        // Set after the check above, so the Select line itself is never checked. Uses rest, so a
        // labelled Select still counts.
        if (StartsWithWord(rest, "Select Case")) selectHead = true;
        if (IsHeader(code)) {
            header = HeaderPart(line);
            // A header continued onto later lines is finished in the continuation branch above.
            if (!continued) {
                headers.push_back(Parameters(header));
                header.clear();
            }
        }
        // Conditional blocks, for the declarations inside them.
        if (std::regex_search(code, std::regex(R"(^#If\b)", std::regex::icase))) {
            // Blocks are numbered in order of appearance. For example, #If, #ElseIf, #Else raises
            // the branch to 1 and then 2, records 3 branches, and marks the block as having an
            // #Else. A stray #Else or #End If with no open block is ignored.
            path.emplace_back(blocks++, 0);
        } else if (std::regex_search(code, std::regex(R"(^#(Else|ElseIf)\b)", std::regex::icase)) &&
                   !path.empty()) {
            ++path.back().second;
            branchesOfBlock[path.back().first] = path.back().second + 1;
            if (std::regex_search(code, std::regex(R"(^#Else\s*$)", std::regex::icase)))
                blocksWithElse.insert(path.back().first);
        } else if (std::regex_search(code, std::regex(R"(^#End\s*If\b)", std::regex::icase)) &&
                   !path.empty()) {
            path.pop_back();
        }
        // Case-sensitive Dim or Static. A name is taken only at the start or after a comma, so
        // "Dim a As Long, b$" gives a and b$ and never the type. Each name is stored with a copy
        // of the current #If path.
        static const std::regex dim(R"(^(Dim|Static)\s+(.*)$)");
        std::smatch m;
        // !IsHeader keeps a "Static Sub ..." header from being read as a declaration.
        if (std::regex_match(rest, m, dim) && !IsHeader(rest)) {
            for (const std::string& part : {std::string(m[2])}) {
                static const std::regex name(R"((?:^|,)\s*([A-Za-z]\w*[%&!#@$]?))");
                for (std::sregex_iterator it(part.begin(), part.end(), name), end; it != end; ++it)
                    declared.emplace_back((*it)[1], path);
            }
        }
    }
    // True if any declaration of the name stands outside every #If. Otherwise, only the outermost
    // block of each declaration is weighed: it must have a plain #Else and a declaration in each
    // of its branches. For example, #If Dim b / #Else Dim b gives branches {0, 1} against 2
    // recorded, so the name passes; an #If with no #Else never passes.
    auto declaredEverywhere = [&](const std::string& n) {
        std::map<int, std::set<int>> branchesDeclaring;
        for (const auto& [name, where] : declared) {
            if (name != n) continue;
            if (where.empty()) return true;
            branchesDeclaring[where[0].first].insert(where[0].second);
        }
        for (const auto& [block, branches] : branchesDeclaring)
            if (blocksWithElse.count(block) &&
                static_cast<int>(branches.size()) == branchesOfBlock[block])
                return true;
        return false;
    };
    // The call stack's guard: declared once, before the statement that sets
    // it, and never dumped (it is ours, not the user's).
    std::size_t guardDims = 0;
    for (std::size_t i = 0; i < p.Lines.size(); ++i) {
        const std::string code = CodeOf(p.Lines[i]);
        static const std::regex dimGuard(R"(^Dim\s+ErrMnCallEx\s+As\s+clsErrMnCall$)",
                                         std::regex::icase);
        static const std::regex setGuard(R"(^Set\s+ErrMnCallEx\s*=)", std::regex::icase);
        // Only the second Dim is reported. A Set seen while the count is still 0 comes before any
        // Dim.
        if (std::regex_match(code, dimGuard) && ++guardDims == 2)
            fail(i, {"the call stack's guard declared twice"});
        if (std::regex_search(code, setGuard) && guardDims == 0)
            fail(i, {"the call stack's guard set before it is declared"});
    }
    // The third pass runs once every header and declaration is known, because a dump line can come
    // after all of them.
    for (std::size_t i = 0; i < p.Lines.size(); ++i) {
        const std::string& line = p.Lines[i];
        if (line.find("call .Add") != std::string::npos &&
            Lower(line).find("errmncallex") != std::string::npos)
            fail(i, {"the call stack's guard dumped"});
        // Each dumped argument must be a parameter of every header. With #If headers "(a, b)" and
        // "(a)", b fails.
        if (line.find("call .AddArgumentsNames (") != std::string::npos) {
            for (const std::string& n : DumpedNames(line))
                for (const auto& h : headers)
                    if (!h.count(n)) fail(i, {"argument ", n, " not in every header"});
        }
        if (line.find("call .AddVariablesNames (") != std::string::npos) {
            for (const std::string& n : DumpedNames(line))
                if (!declaredEverywhere(n))
                    fail(i, {"variable ", n, " not declared in every branch"});
        }
    }
    for (const auto& [i, t] : targets)
        if (!labels.count(Lower(t))) fail(i, {"jump to a missing label ", t});
    return broken;
}

class CompileRulesTest : public GeneratorTest {};

// Bit k of options sets keys[k], so 0 through 31 covers all 32 combinations. For example, 5 turns
// on UseCallStack and UseLineNo. Every combination starts from a fresh copy of the example.
TEST_F(CompileRulesTest, ExampleProjectsUnderEveryOptionCombination) {
    const fs::path examples = fs::path(std::getenv("TNWK_HOME")) / "examples";
    const char* const keys[] = {"UseCallStack", "DumpArgument", "DumpVariable", "UseLineNo",
                                "CommentOut"};
    for (const auto& example : fs::directory_iterator(examples)) {
        for (int options = 0; options < 32; ++options) {
            SCOPED_TRACE(example.path().filename().string() + " options " +
                         std::to_string(options));
            // Clearing and recopying the directory means no combination sees files written by an
            // earlier one.
            fs::remove_all(Path(""));
            fs::create_directories(Path(""));
            const CopiedExample copied = CopyExample(example.path(), Path(""));
            const std::map<std::string, std::string>& before = copied.Files;
            const std::string vbp = copied.Vbp;
            ASSERT_FALSE(vbp.empty()) << example.path();
            for (int k = 0; k < 5; ++k)
                Option(keys[k], (options >> k) & 1);

            Open(vbp);
            InsertAll();
            EXPECT_TRUE(reports_->Shown.empty()) << reports_->Shown.front();
            // Each example must have more than five procedures changed by the insertion.
            EXPECT_GT(Report().ProceduresChanged, 5);
            const auto components = Active()->VBComponents();
            bool entersCalls = false;
            // Components are indexed from 1. Components without a code module and the two support
            // components are skipped, since only the user's code is held to the rules.
            for (long i = 1; i <= components->Count(); ++i) {
                const auto c = components->Item(i);
                if (!c->CodeModule() || c->Name() == "frmErrMn" || c->Name() == "clsErrMnCall")
                    continue;
                const std::string code = Code(c->Name());
                entersCalls = entersCalls || code.find("frmErrMn.EnterCall(") != std::string::npos;
                const auto lines = SplitLines(code);
                for (const Procedure& p : ProceduresOf(lines))
                    for (const std::string& why : BrokenRules(p))
                        ADD_FAILURE() << c->Name() << " " << why;
            }
            // The generated code names the support form and, with the call
            // stack, its class: both are in the project, as a form and a class.
            EXPECT_EQ(entersCalls, (options & 1) != 0);
            // These checks run under every combination, so both support components are added
            // whatever the options.
            const auto form = Active()->ComponentByName("frmErrMn");
            ASSERT_TRUE(form);
            EXPECT_EQ(form->Type(), vbide::vbext_ct_VBForm);
            const auto guard = Active()->ComponentByName("clsErrMnCall");
            ASSERT_TRUE(guard);
            EXPECT_EQ(guard->Type(), vbide::vbext_ct_ClassModule);
            Save();

            // The saved project is reopened and stripped. Every file but the project file must
            // then read back byte for byte as it was copied.
            Open(vbp);
            RemoveAll();
            Save();
            for (const auto& [name, bytes] : before) {
                if (name == vbp) continue; // it now lists the support form
                EXPECT_EQ(Read(name), bytes) << name;
            }
        }
    }
}

// Numbers in the source style: every inserted number is the line's own in the
// file as it was, the same rules hold, and removal in that style gives every
// byte back.
TEST_F(CompileRulesTest, SourceLineNumbersAreTheOriginalFileLines) {
    // All six options are on, LineNoStyle included.
    const fs::path examples = fs::path(std::getenv("TNWK_HOME")) / "examples";
    for (const auto& example : fs::directory_iterator(examples)) {
        SCOPED_TRACE(example.path().filename().string());
        fs::remove_all(Path(""));
        fs::create_directories(Path(""));
        const CopiedExample copied = CopyExample(example.path(), Path(""));
        const std::map<std::string, std::string>& before = copied.Files;
        const std::string vbp = copied.Vbp;
        for (const char* key : {"UseCallStack", "DumpArgument", "DumpVariable", "UseLineNo",
                                "CommentOut", "LineNoStyle"})
            Option(key, 1);
        Open(vbp);
        InsertAll();
        EXPECT_TRUE(reports_->Shown.empty()) << reports_->Shown.front();
        Save();
        long numbered = 0;
        for (const auto& [name, original] : before) {
            if (name == vbp) continue;
            const auto was = SplitLines(original);
            const auto now = SplitLines(Read(name));
            for (const std::string& line : now) {
                static const std::regex number(R"(^(\d+):(.*)$)");
                std::smatch m;
                if (!std::regex_match(line, m, number)) continue;
                // For example, "12:    x = 1" counts as inserted when the original file's twelfth
                // line is "    x = 1".
                const auto at = static_cast<std::size_t>(std::stol(m[1]));
                // A number the user wrote (a label that is no line of the
                // file, such as 10:) stands as it stood.
                const bool inserted = at >= 1 && at <= was.size() && was[at - 1] == m[2].str();
                // Any other numbered line must be unchanged from the original, or the asserts
                // below fail on it.
                if (!inserted && std::find(was.begin(), was.end(), line) != was.end()) continue;
                ++numbered;
                ASSERT_LE(at, was.size()) << name << ": " << line;
                EXPECT_EQ(was[at - 1], std::string(m[2])) << name << ": " << line;
            }
        }
        // Each example must yield more than 20 numbered lines that match the original file.
        EXPECT_GT(numbered, 20);
        const auto components = Active()->VBComponents();
        for (long i = 1; i <= components->Count(); ++i) {
            const auto c = components->Item(i);
            // Only the support form is skipped here, so the clsErrMnCall class is held to the
            // rules too.
            if (!c->CodeModule() || c->Name() == "frmErrMn") continue;
            for (const Procedure& p : ProceduresOf(SplitLines(Code(c->Name()))))
                for (const std::string& why : BrokenRules(p))
                    ADD_FAILURE() << c->Name() << " " << why;
        }
        Open(vbp);
        RemoveAll();
        Save();
        for (const auto& [name, bytes] : before) {
            if (name == vbp) continue;
            EXPECT_EQ(Read(name), bytes) << name;
        }
    }
}

// The rules reader itself: each rule catches the text that breaks it.
TEST(CompileRules, EachRuleCatchesItsFault) {
    const struct {
        const char* Code;
        const char* Broken; // a text the first report holds; "" when none
    } cases[] = {
        {"Sub A()\r\n1: x = 1\r\n1: y = 2\r\nEnd Sub", "label 1 repeated"},
        {"Sub A()\r\n    GoTo 40\r\nEnd Sub", "missing label 40"},
        {"Sub A()\r\n10  x = 1\r\n    GoTo 10\r\nEnd Sub", ""},
        {"Sub A()\r\n    Select Case x\r\n2:  End Select\r\nEnd Sub", "between Select Case"},
        {"Sub A()\r\n    Select Case x\r\n    ' a\r\n    Case 1\r\n    End Select\r\nEnd Sub", ""},
        {"Sub A()\r\n2:\tCase 1\r\nEnd Sub", "labelled Case"},
        {"Sub A()\r\n3:#If X Then\r\n#End If\r\nEnd Sub", "labelled directive"},
        {"Sub A()\r\n    x = 1 + _\r\n4:  2\r\nEnd Sub", "numbered continuation"},
        {"Sub A()\r\n#If X Then\r\n    Dim b As Long\r\n#End If\r\n"
         "    call .AddVariablesNames (\"b\")\r\nEnd Sub",
         "variable b"},
        {"Sub A()\r\n#If X Then\r\n    Dim b As Long\r\n#Else\r\n    Dim b As Long\r\n#End If\r\n"
         "    call .AddVariablesNames (\"b\")\r\nEnd Sub",
         ""},
        {"#If X Then\r\nSub A(a As Long, b As Long)\r\n#Else\r\nSub A(a As Long)\r\n#End If\r\n"
         "        call .AddArgumentsNames (\"a\" , \"b\")\r\nEnd Sub",
         "argument b"},
        {"Sub A()\r\n    Dim ErrMnCallEx As clsErrMnCall\r\n"
         "    Dim ErrMnCallEx As clsErrMnCall\r\nEnd Sub",
         "declared twice"},
        {"Sub A()\r\n    Set ErrMnCallEx = frmErrMn.EnterCall(\"M![Sub A]\")\r\n"
         "    Dim ErrMnCallEx As clsErrMnCall\r\nEnd Sub",
         "set before it is declared"},
        {"Sub A()\r\n    Dim ErrMnCallEx As clsErrMnCall\r\n"
         "    call .AddVariablesNames (\"ErrMnCallEx\")\r\nEnd Sub",
         "guard dumped"},
        {"Sub A()\r\n    Dim ErrMnCallEx As clsErrMnCall\r\n"
         "    Set ErrMnCallEx = frmErrMn.EnterCall(\"M![Sub A]\")\r\nEnd Sub",
         ""},
    };
    for (const auto& c : cases) {
        const auto procs = ProceduresOf(SplitLines(c.Code));
        // The #If case with two headers must still be one procedure, since the second header comes
        // while the first is open.
        ASSERT_EQ(procs.size(), 1u) << c.Code;
        const auto broken = BrokenRules(procs[0]);
        if (std::string(c.Broken).empty()) {
            EXPECT_TRUE(broken.empty()) << c.Code << "\n" << broken.front();
        } else {
            ASSERT_FALSE(broken.empty()) << c.Code;
            EXPECT_NE(broken.front().find(c.Broken), std::string::npos) << broken.front();
        }
    }
}

} // namespace
} // namespace tnwk::testing
