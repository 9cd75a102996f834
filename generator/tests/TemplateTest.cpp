// The support form's template: a VB6 form file that the host loads as a form,
// offering every member the generated code calls, with compatible signatures,
// and built so that it cannot disturb the error it reports.
#include "testing/GeneratorFixture.h"

#include "shell/runtime/App.h"

#include <cctype>
#include <regex>
#include <sstream>

namespace tnwk::testing {
namespace {

using TemplateTest = GeneratorTest;

fs::path TemplateFile() {
    return fs::path(std::getenv("TNWK_HOME")) / "Template" / "frmErrMn.frm";
}

TEST_F(TemplateTest, LoadsAsAFormWithTheCalledMembers) {
    const std::string bytes = ReadFile(TemplateFile());
    // CR LF throughout, single-byte text, no binary sidecar.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at byte " << i;
        }
        ASSERT_LT(static_cast<unsigned char>(bytes[i]), 0x80) << "byte " << i;
    }
    EXPECT_EQ(bytes.find(".frx\":"), std::string::npos); // no property stored in a sidecar
    EXPECT_EQ(bytes.rfind("VERSION 5.00\r\nBegin VB.Form frmErrMn", 0), 0u);

    fs::copy_file(TemplateFile(), Path("frmErrMn.frm"));
    Vbp({"Form=frmErrMn.frm"});
    Open();
    auto form = Active()->ComponentByName("frmErrMn");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->Type(), vbide::vbext_ct_VBForm);
    auto code = form->CodeModule();

    // The declaration of each member as the generated code calls it.
    struct Called {
        const char* Name;
        const char* Declaration; // a pattern for the declaration line
    };
    const Called called[] = {
        {"EnterCall", R"(Public Function EnterCall\((ByRef )?\w+ As String\) As clsErrMnCall)"},
        {"LeaveCall", R"(Public Sub LeaveCall\((ByVal )?\w+ As Long\))"},
        {"AddCall", R"(Public Sub AddCall\((ByRef )?\w+ As String\))"},
        {"RemoveLastCall", R"(Public Sub RemoveLastCall\(\))"},
        {"AddArgumentsNames", R"(Public Sub AddArgumentsNames\(ParamArray \w+\(\) As Variant\))"},
        {"AddArgumentsValues", R"(Public Sub AddArgumentsValues\(ParamArray \w+\(\) As Variant\))"},
        {"AddVariablesNames", R"(Public Sub AddVariablesNames\(ParamArray \w+\(\) As Variant\))"},
        {"AddVariablesValues", R"(Public Sub AddVariablesValues\(ParamArray \w+\(\) As Variant\))"},
        {"DysplayMessage",
         R"(Public Function DysplayMessage\((ByRef )?\w+ As String, (ByRef )?\w+ As String\) As Integer)"},
        {"ExitProgram", R"(Public Sub ExitProgram\(\))"},
    };
    for (const Called& c : called) {
        SCOPED_TRACE(c.Name);
        long line = 0;
        ASSERT_NO_THROW(line = code->ProcBodyLine(c.Name, vbide::vbext_pk_Proc));
        EXPECT_TRUE(std::regex_match(code->Lines(line, 1), std::regex(c.Declaration)))
            << code->Lines(line, 1);
    }

    // DysplayMessage copies Err and Erl before its first other statement.
    const long begin = code->ProcBodyLine("DysplayMessage", vbide::vbext_pk_Proc);
    long first = begin + 1;
    auto trimmed = [&](long l) {
        std::string s = code->Lines(l, 1);
        s.erase(0, s.find_first_not_of(' '));
        return s;
    };
    while (trimmed(first).empty() || trimmed(first).rfind("Dim ", 0) == 0 ||
           trimmed(first)[0] == '\'')
        ++first;
    const char* captures[] = {"= Err.Number", "= Err.Description", "= Err.Source", "= Erl",
                              "= Err.LastDllError"};
    for (std::size_t i = 0; i < std::size(captures); ++i)
        EXPECT_NE(trimmed(first + static_cast<long>(i)).find(captures[i]), std::string::npos)
            << trimmed(first + static_cast<long>(i));

    // Nothing that runs before the capture may reset the error: the recording
    // members and the load handler hold no On Error statement, and there is no
    // Initialize handler.
    for (const char* name :
         {"EnterCall", "LeaveCall", "AddCall", "RemoveLastCall", "AddArgumentsNames",
          "AddArgumentsValues", "AddVariablesNames", "AddVariablesValues", "Form_Load"}) {
        const long start = code->ProcBodyLine(name, vbide::vbext_pk_Proc);
        const long count = code->ProcCountLines(name, vbide::vbext_pk_Proc);
        EXPECT_EQ(code->Lines(start, count).find("On Error"), std::string::npos) << name;
    }
    EXPECT_THROW(code->ProcBodyLine("Form_Initialize", vbide::vbext_pk_Proc), std::exception);

    // The dialog's controls are in the designer block.
    for (const char* control : {"Begin VB.TextBox txtOutput", "Begin VB.CommandButton cmdCommands",
                                "Begin VB.PictureBox imgNotify", "Begin VB.PictureBox imgPowered",
                                "Caption         =   \"Run-Time Error\""})
        EXPECT_NE(bytes.find(control), std::string::npos) << control;
}

// What the template does with a report, read from its text (no VB runs here):
// in the raise mode it logs, then raises the error it copied to the caller
// before the dialog is touched; it keeps the call stack; it escapes the
// error's texts; and no loop grows a text by concatenation.
TEST_F(TemplateTest, ReportRaisesWhenUnattendedAndIsBuiltInLinearTime) {
    fs::copy_file(TemplateFile(), Path("frmErrMn.frm"));
    Vbp({"Form=frmErrMn.frm"});
    Open();
    auto code = Active()->ComponentByName("frmErrMn")->CodeModule();
    const auto body = [&](const char* name) {
        const long start = code->ProcBodyLine(name, vbide::vbext_pk_Proc);
        return code->Lines(start, code->ProcCountLines(name, vbide::vbext_pk_Proc));
    };
    const std::string report = body("DysplayMessage");
    const auto raise = report.find("Err.Raise lNumber, sSource, sDescription");
    ASSERT_NE(raise, std::string::npos);
    EXPECT_LT(report.find("WriteErrorLog sReport"), raise);
    EXPECT_LT(raise, report.find("txtOutput.Text = sReport"));
    EXPECT_NE(report.find("If bRaise Then"), std::string::npos);
    EXPECT_NE(report.find("RAISE_ERRORS Or App.UnattendedApp"), std::string::npos);
    EXPECT_EQ(report.find("EmptyCollection m_CallStack"), std::string::npos);
    EXPECT_NE(report.find("\"Description: \" & Escaped(sDescription)"), std::string::npos);
    EXPECT_NE(report.find("\"Source: \" & Escaped(sSource)"), std::string::npos);
    // The constant that installation sets, as the inserter finds it.
    EXPECT_NE(code->Lines(1, code->CountOfDeclarationLines())
                  .find("\r\nPrivate Const RAISE_ERRORS As Boolean = False\r\n"),
              std::string::npos);
    // Inside a loop no text grows by concatenation: the parts go into a
    // buffer sized once and are joined after it.
    static const std::regex growing(R"((\w+) = \1 & )");
    for (const char* name : {"DumpValue", "Shown", "Escaped", "JoinLines", "JoinParts"}) {
        std::istringstream lines(body(name));
        int loops = 0;
        for (std::string line; std::getline(lines, line);) {
            line.erase(0, line.find_first_not_of(' '));
            if (line.rfind("For ", 0) == 0) ++loops;
            if (line.rfind("Next", 0) == 0) --loops;
            EXPECT_FALSE(loops > 0 && std::regex_search(line, growing)) << name << ": " << line;
        }
    }
    for (const char* name : {"DumpValue", "Escaped", "JoinLines"})
        EXPECT_NE(body(name).find("JoinParts("), std::string::npos) << name;
    // Join, Split and Replace are VB6's; the template compiles in VB5 too.
    const std::string all = code->Lines(1, code->CountOfLines());
    for (const char* vb6 : {"Join(", "Split(", "Replace(", "Replace$("}) {
        for (auto at = all.find(vb6); at != std::string::npos; at = all.find(vb6, at + 1))
            EXPECT_TRUE(at > 0 && std::isalnum(static_cast<unsigned char>(all[at - 1])))
                << vb6 << " at " << at;
    }
    EXPECT_NE(body("DumpValue").find("MAX_ELEMENTS"), std::string::npos);
    EXPECT_NE(body("Shown").find("MAX_CHARS"), std::string::npos);
}

// The call stack's class: a class module that the host loads as one, whose
// objects take a depth and give their entries back when released, without
// touching Err (it may run while an error goes to the caller).
TEST_F(TemplateTest, CallStackClassLoadsAsAClass) {
    const fs::path file = TemplateFile().parent_path() / "clsErrMnCall.cls";
    const std::string bytes = ReadFile(file);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at byte " << i;
        }
        ASSERT_LT(static_cast<unsigned char>(bytes[i]), 0x80) << "byte " << i;
    }
    fs::copy_file(file, Path("clsErrMnCall.cls"));
    Vbp({"Class=clsErrMnCall; clsErrMnCall.cls"});
    Open();
    auto cls = Active()->ComponentByName("clsErrMnCall");
    ASSERT_TRUE(cls);
    EXPECT_EQ(cls->Type(), vbide::vbext_ct_ClassModule);
    auto code = cls->CodeModule();
    const long let = code->ProcBodyLine("Depth", vbide::vbext_pk_Let);
    EXPECT_TRUE(std::regex_match(
        code->Lines(let, 1), std::regex(R"(Public Property Let Depth\((ByVal )?\w+ As Long\))")));
    const long start = code->ProcBodyLine("Class_Terminate", vbide::vbext_pk_Proc);
    const std::string terminate =
        code->Lines(start, code->ProcCountLines("Class_Terminate", vbide::vbext_pk_Proc));
    EXPECT_NE(terminate.find("frmErrMn.LeaveCall "), std::string::npos) << terminate;
    EXPECT_EQ(terminate.find("On Error"), std::string::npos);
    EXPECT_EQ(terminate.find("Err."), std::string::npos);
}

// A template that is not the support form (damaged, replaced) is never
// installed: the insertion stops with a report naming it, and neither the
// project nor its code changes, whatever the answer.
TEST_F(TemplateTest, AnythingButTheSupportFormIsRefused) {
    const std::string good = ReadFile(TemplateFile());
    std::string random(5000, '\0');
    unsigned state = 7;
    for (char& c : random) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 16);
    }
    const struct {
        const char* Name;
        std::string Bytes;
        const char* Says; // the report holds it
    } cases[] = {
        {"random bytes", random, "frmErrMn.frm("},
        {"a module", "Attribute VB_Name = \"frmErrMn\"\r\nSub S()\r\nEnd Sub\r\n",
         "frmErrMn.frm(1): "},
        {"another form",
         std::string(good).replace(good.find("Begin VB.Form frmErrMn"), 22,
                                   "Begin VB.Form frmOther"),
         "frmErrMn.frm(2): "},
        {"no name",
         std::string(good).replace(good.find("Attribute VB_Name"), 17, "Attribute VB_Nome"),
         "no Attribute VB_Name"},
        {"empty", "", "frmErrMn.frm(1): "},
    };
    const Text oldPath = App().Path;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteFile(dir_ / "addin" / "Template" / "frmErrMn.frm", c.Bytes);
        App().Path = (dir_ / "addin").string();
        Module("Module1", "Sub A()\n    Beep\nEnd Sub\n");
        Vbp({"Module=Module1; Module1.bas"});
        const std::string vbp = Read("Project1.vbp"), module = Read("Module1.bas");
        for (int answer : {0, 2}) { // Abort, Ignore
            reports_->Shown.clear();
            reports_->Buttons = {answer};
            Open();
            InsertAll();
            Save();
            ASSERT_EQ(reports_->Shown.size(), 1u);
            EXPECT_NE(reports_->Shown[0].find(c.Says), std::string::npos) << reports_->Shown[0];
            EXPECT_EQ(Read("Project1.vbp"), vbp);
            EXPECT_EQ(Read("Module1.bas"), module);
            EXPECT_FALSE(fs::exists(Path("frmErrMn.frm")));
        }
    }
    App().Path = oldPath;
}

} // namespace
} // namespace tnwk::testing
