// Insertion and removal of error handling through the real host, on small
// project files in a temporary folder.
#include "testing/GeneratorFixture.h"

#include "generator/CodeBlocks.h"
#include "generator/SupportComponents.h"
#include "shell/runtime/App.h"

#include <functional>
#include <map>

namespace tnwk::testing {
namespace {

const char* const kDivide = "Option Explicit\n"
                            "\n"
                            "Public Function Divide(ByVal a As Long, ByVal b As Long) As Long\n"
                            "    Dim result As Long\n"
                            "    On Error Resume Next\n"
                            "    result = a / b\n"
                            "    Divide = result\n"
                            "End Function\n";

const std::string kS = "'" + std::string(80, '-');

const std::string kDivideInserted =
    "Option Explicit\n"
    "\n"
    "Public Function Divide(ByVal a As Long, ByVal b As Long) As Long\n"
    "'<<BEGIN_ONERROR_INS_LOC>> (WARNING: Don't delete or edit from this ...)\n" +
    kS + "\n" +
    "    On Error Goto ErrorHandlerEx\n"
    "    Dim ErrMnCallEx As clsErrMnCall\n"
    "    Set ErrMnCallEx = frmErrMn.EnterCall(\"Module1![Function Divide]\")\n" +
    kS + "\n" +
    "'<<END_ONERROR_INS_LOC>> (... to this line!)\n"
    "1:    Dim result As Long\n"
    "'--TNWK_COMMENTED_OUT     On Error Resume Next\n"
    "2:    result = a / b\n"
    "3:    Divide = result\n"
    "'<<BEGIN_ERRORHANDLER_INS_LOC>> (WARNING: Don't delete or edit from this ...)\n" +
    kS + "\n" +
    "    Exit Function\n"
    "ErrorHandlerEx:\n"
    "    With frmErrMn\n"
    "        call .AddArgumentsNames (\"a\" , \"b\")\n"
    "        call .AddArgumentsValues (a , b)\n"
    "    call .AddVariablesNames (\"result\")\n"
    "    call .AddVariablesValues (result)\n"
    "        Select Case .DysplayMessage (\"Module1\", \"Function Divide\")\n"
    "        Case vbRetry\n"
    "            Resume\n"
    "        Case vbIgnore\n"
    "            Resume Next\n"
    "        End Select\n"
    "    End With\n" +
    kS + "\n" +
    "'<<END_ERRORHANDLER_INS_LOC>> (... to this line!)\n"
    "End Function\n";

// The same procedure as earlier versions instrumented it: the call stack was
// pushed with AddCall and popped with RemoveLastCall before the Exit.
const std::string kDivideInsertedByEarlierVersions =
    "Option Explicit\n"
    "\n"
    "Public Function Divide(ByVal a As Long, ByVal b As Long) As Long\n"
    "'<<BEGIN_ONERROR_INS_LOC>> (WARNING: Don't delete or edit from this ...)\n" +
    kS + "\n" +
    "    On Error Goto ErrorHandlerEx\n"
    "    Call frmErrMn.AddCall(\"Module1![Function Divide]\")\n" +
    kS + "\n" +
    "'<<END_ONERROR_INS_LOC>> (... to this line!)\n"
    "1:    Dim result As Long\n"
    "'--TNWK_COMMENTED_OUT     On Error Resume Next\n"
    "2:    result = a / b\n"
    "3:    Divide = result\n"
    "'<<BEGIN_ERRORHANDLER_INS_LOC>> (WARNING: Don't delete or edit from this ...)\n" +
    kS + "\n" +
    "    Call frmErrMn.RemoveLastCall()\n"
    "    Exit Function\n"
    "ErrorHandlerEx:\n"
    "    With frmErrMn\n"
    "        call .AddArgumentsNames (\"a\" , \"b\")\n"
    "        call .AddArgumentsValues (a , b)\n"
    "    call .AddVariablesNames (\"result\")\n"
    "    call .AddVariablesValues (result)\n"
    "        Select Case .DysplayMessage (\"Module1\", \"Function Divide\")\n"
    "        Case vbRetry\n"
    "            Resume\n"
    "        Case vbIgnore\n"
    "            Resume Next\n"
    "        End Select\n"
    "    End With\n" +
    kS + "\n" +
    "'<<END_ERRORHANDLER_INS_LOC>> (... to this line!)\n"
    "End Function\n";

void AllOptionsOn() {
    for (const char* key :
         {"UseCallStack", "DumpArgument", "DumpVariable", "UseLineNo", "CommentOut"})
        SaveOption(key, 1);
}

TEST_F(GeneratorTest, WorkedExampleCharacterForCharacter) {
    Module("Module1", kDivide);
    Vbp({"Module=Module1; Module1.bas"});
    const std::string original = Read("Module1.bas");
    AllOptionsOn();

    Open();
    InsertAll();
    Save();
    EXPECT_TRUE(reports_->Shown.empty());
    EXPECT_EQ(Read("Module1.bas"), Crlf("Attribute VB_Name = \"Module1\"\n" + kDivideInserted));
    // The support form and its call-stack class came from the templates, byte
    // for byte, and the project lists them.
    EXPECT_EQ(Read("frmErrMn.frm"),
              ReadFile(fs::path(std::getenv("TNWK_HOME")) / "Template" / "frmErrMn.frm"));
    EXPECT_EQ(Read("clsErrMnCall.cls"),
              ReadFile(fs::path(std::getenv("TNWK_HOME")) / "Template" / "clsErrMnCall.cls"));
    EXPECT_NE(Read("Project1.vbp").find("Form=frmErrMn.frm\r\n"), std::string::npos);
    EXPECT_NE(Read("Project1.vbp").find("Class=clsErrMnCall; clsErrMnCall.cls\r\n"),
              std::string::npos);

    Open();
    RemoveAll();
    Save();
    EXPECT_EQ(Read("Module1.bas"), original);
    EXPECT_TRUE(fs::exists(Path("frmErrMn.frm"))); // removal leaves the support form
}

// Each option adds or drops its lines; removal (with the same options) always
// gives the original back.
TEST_F(GeneratorTest, EachOptionShapesTheText) {
    struct Case {
        const char* Option;            // switched off (the rest on)
        std::vector<std::string> Gone; // lines of the full text that are missing
        bool Processed;
    };
    const std::vector<Case> cases = {
        {"UseCallStack",
         {"    Dim ErrMnCallEx As clsErrMnCall",
          "    Set ErrMnCallEx = frmErrMn.EnterCall(\"Module1![Function Divide]\")"},
         true},
        {"DumpArgument",
         {"        call .AddArgumentsNames (\"a\" , \"b\")",
          "        call .AddArgumentsValues (a , b)"},
         true},
        {"DumpVariable",
         {"    call .AddVariablesNames (\"result\")", "    call .AddVariablesValues (result)"},
         true},
        {"UseLineNo", {"1:    Dim result As Long", "2:    result = a / b"}, true},
        {"CommentOut", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Option);
        Module("Module1", kDivide);
        Vbp({"Module=Module1; Module1.bas"});
        const std::string original = Read("Module1.bas");
        AllOptionsOn();
        Option(c.Option, 0);
        Open();
        InsertAll();
        const std::string code = Code("Module1");
        EXPECT_EQ(code.find("<<BEGIN_ERRORHANDLER_INS_LOC>>") != std::string::npos, c.Processed);
        for (const std::string& line : c.Gone)
            EXPECT_EQ(code.find(line + "\r\n"), std::string::npos) << line;
        if (c.Processed) {
            std::string full = Crlf(kDivideInserted);
            if (std::string(c.Option) == "UseLineNo") {
                for (const char* n : {"1:", "2:", "3:"})
                    full.erase(full.find(std::string("\r\n") + n) + 2, 2);
            } else {
                for (const std::string& line : c.Gone) {
                    const auto at = full.find(line + "\r\n");
                    ASSERT_NE(at, std::string::npos);
                    full.erase(at, line.size() + 2);
                }
            }
            EXPECT_EQ(code + "\r\n", full);
        }
        Save();
        Open();
        RemoveAll();
        Save();
        EXPECT_EQ(Read("Module1.bas"), original);
        fs::remove_all(Path(""));
        fs::create_directories(Path(""));
    }
}

// Which procedures receive the blocks, by their error statements and the
// CommentOut option.
TEST_F(GeneratorTest, QualificationRules) {
    struct Case {
        const char* Body;
        bool WithoutCommentOut;
        bool WithCommentOut;
        bool Warns = false; // with CommentOut: left alone, and a warning names it
    };
    const std::vector<Case> cases = {
        {"    x = 1\n", true, true},
        {"    On Error Resume Next\n    x = 1\n", false, true},
        {"    on error goto 0\n    x = 1\n", false, true},
        {"    On Error GoTo Handler\n    x = 1\n    Exit Sub\nHandler:\n    x = 2\n", false, false},
        // A handler of the user's own stays in charge even where it is turned
        // off with Goto 0 or a Resume Next follows: ours would be dead code.
        {"    On Error GoTo X_Err\n    x = 1\n    On Error GoTo 0\n    Exit Sub\nX_Err:\n"
         "    x = 2\n",
         false, false},
        {"    On Local Error GoTo 10\n    On Error Resume Next\n    Exit Sub\n10  x = 2\n", false,
         false},
        {"    If x Then On Error GoTo Fail\n    on error goto 0\n    Exit Sub\nFail:\n", false,
         false},
        // GoTo -1 clears an error; it sets no handler.
        {"    On Error GoTo -1\n    On Error Resume Next\n    x = 1\n", false, true},
        {"    x = 1 ' On Error Resume Next\n", true, true},
        {"\tOn Error Resume Next ' tab-indented\n    x = 1\n", false, true},
        // Commented out only where the statement stands alone on its line:
        // anything else on the line would be commented out with it.
        {"    x = 1: On Error Resume Next ' first\n", false, false, true},
        {"    If x Then On Error Resume Next: Kill \"f\"\n", false, false, true},
        {"10  On Error Resume Next\n    GoTo 10\n", false, false, true},
        {"    Select Case x\n    Case 1: On Error Resume Next\n    End Select\n", false, false,
         true},
        // Inside a string or a Rem comment it is no statement: such a
        // procedure has no error handling and receives the blocks.
        {"    s = \"On Error Resume Next\"\n", true, true},
        {"    Rem On Error GoTo 0\n    x = 1\n", true, true},
        // A statement continued over two lines cannot be commented out whole.
        {"    On Error _\n        Resume Next\n", false, false, true},
    };
    for (bool commentOut : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.Body) + (commentOut ? " (CommentOut)" : ""));
            Module("Module1",
                   std::string("Option Explicit\nPrivate x As Long\n\nPublic Sub P()\n") + c.Body +
                       "End Sub\n");
            Vbp({"Module=Module1; Module1.bas"});
            Option("CommentOut", commentOut ? 1 : 0);
            Open();
            InsertAll();
            const std::string code = Code("Module1");
            const bool processed = code.find("<<BEGIN_ERRORHANDLER_INS_LOC>>") != std::string::npos;
            EXPECT_EQ(processed, commentOut ? c.WithCommentOut : c.WithoutCommentOut);
            EXPECT_EQ(Report().Warnings.size(), commentOut && c.Warns ? 1u : 0u);
            if (processed && commentOut) {
                // Every statement the option names is commented out as a
                // whole line; nothing in a string is touched.
                std::istringstream lines(code);
                for (std::string line; std::getline(lines, line);) {
                    std::string lower = line;
                    for (char& ch : lower)
                        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                    const auto at = lower.find("on error resume next");
                    if (at == std::string::npos || line.rfind("'--TNWK_COMMENTED_OUT ", 0) == 0)
                        continue;
                    EXPECT_LT(lower.find_first_of("'\""), at) << line;
                }
            }
            // A second insertion changes nothing.
            InsertAll();
            EXPECT_EQ(Code("Module1"), code);
        }
    }
}

TEST_F(GeneratorTest, LineNumberingRules) {
    Module("Module1", "Public Sub P(ByVal n As Long)\n"
                      "    Dim s As String\n"
                      "\n"
                      "    ' a comment\n"
                      "    Select Case n\n"
                      "    Case 1\n"
                      "        s = \"one\"\n"
                      "    End Select\n"
                      "#If DEBUG Then\n"
                      "    Debug.Print s\n"
                      "#End If\n"
                      "Again:\n"
                      "    s = s & _\n"
                      "        \"y\"\n"
                      "    ' a comment that goes on _\n"
                      "      here\n"
                      "    Call Beep: s = \"\"\n"
                      "\tSelect Case n\n"
                      "\t\t' Case 1 commented out, and so every Case\n"
                      "\tEnd Select\n"
                      "\t#If DEBUG Then\n"
                      "\t\tDebug.Print s\n"
                      "\t#End If\n"
                      "\t' tab comment\n"
                      "\t\n"
                      "\tSelect Case n\n"
                      "\t\t' first\n"
                      "\tCase 2\n"
                      "\t\ts = \"two\"\n"
                      "\tEnd Select\n"
                      "Again2:\ts = \"\"\n"
                      "End Sub\n");
    Vbp({"Module=Module1; Module1.bas"});
    Option("DumpVariable", 0);
    Option("DumpArgument", 0);
    Open();
    InsertAll();
    const std::string code = Code("Module1");
    const auto body = code.substr(code.find("<<END_ONERROR_INS_LOC>>"));
    const std::string expected = "1:    Dim s As String\r\n"
                                 "\r\n"
                                 "    ' a comment\r\n"
                                 "2:    Select Case n\r\n"
                                 "    Case 1\r\n"
                                 "3:        s = \"one\"\r\n"
                                 "4:    End Select\r\n"
                                 "#If DEBUG Then\r\n"
                                 "5:    Debug.Print s\r\n"
                                 "#End If\r\n"
                                 "Again:\r\n"
                                 "6:    s = s & _\r\n"
                                 "        \"y\"\r\n"
                                 "    ' a comment that goes on _\r\n"
                                 "      here\r\n"
                                 "    Call Beep: s = \"\"\r\n"
                                 "7:\tSelect Case n\r\n"
                                 "\t\t' Case 1 commented out, and so every Case\r\n"
                                 "\tEnd Select\r\n"
                                 "\t#If DEBUG Then\r\n"
                                 "8:\t\tDebug.Print s\r\n"
                                 "\t#End If\r\n"
                                 "\t' tab comment\r\n"
                                 "\t\r\n"
                                 "9:\tSelect Case n\r\n"
                                 "\t\t' first\r\n"
                                 "\tCase 2\r\n"
                                 "10:\t\ts = \"two\"\r\n"
                                 "11:\tEnd Select\r\n"
                                 "Again2:\ts = \"\"\r\n";
    EXPECT_NE(body.find(expected), std::string::npos) << body;
}

// The user's own line numbers and labels: a procedure that numbers its own
// lines gets no numbers of ours, and removal strips only ours, so that every
// GoTo, GoSub and Resume keeps its target and the round trip is the identity.
TEST_F(GeneratorTest, UserLineNumbersSurviveTheRoundTrip) {
    struct Case {
        const char* Body;
        bool Numbered; // insertion numbers the procedure
    };
    const std::vector<Case> cases = {
        {"10  x = 1\n20  If x > 1 Then GoTo 10\n30  x = 2\n", false},
        {"1 x = 1\n2 x = 2\n    GoTo 2\n", false},
        {"1: x = 1\n    GoTo 1\n", false},
        {"    x = 1\n40\n    GoSub 40\n", false},
        {"\t10\tx = 1\n\tGoTo 10\n", false},
        {"Retry:\n    x = 1\n    If x = 1 Then GoTo Retry\n", true},
        {"    x = 1\n    x = 2\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Body);
        Module("Module1", std::string("Option Explicit\nPrivate x As Long\n\nPublic Sub P()\n") +
                              c.Body + "End Sub\n");
        Vbp({"Module=Module1; Module1.bas"});
        const std::string original = Read("Module1.bas");
        AllOptionsOn();
        Open();
        InsertAll();
        const std::string code = Code("Module1");
        EXPECT_NE(code.find("<<BEGIN_ERRORHANDLER_INS_LOC>>"), std::string::npos);
        EXPECT_EQ(code.find("\r\n1:    ") != std::string::npos, c.Numbered) << code;
        Save();
        for (int commentOut : {1, 0}) {
            Option("CommentOut", commentOut);
            Open();
            RemoveAll();
            EXPECT_EQ(Code("Module1") + "\r\n", original.substr(original.find("Option")));
        }
        EXPECT_TRUE(reports_->Shown.empty());
    }
}

TEST_F(GeneratorTest, HeaderOverSeveralLinesEmptyAndOneLineProcedures) {
    Module("Module1", "Public Function F(ByVal a As Long, _\n"
                      "                  ByVal b As Long, _\n"
                      "                  ByVal c As Long) As Long\n"
                      "    F = a + b + c\n"
                      "End Function\n"
                      "\n"
                      "Public Sub Empty1()\n"
                      "End Sub\n"
                      "\n"
                      "Public Sub OneLine(): Beep: End Sub\n");
    Vbp({"Module=Module1; Module1.bas"});
    const std::string original = Read("Module1.bas");
    Open();
    InsertAll();
    auto m = Active()->ComponentByName("Module1")->CodeModule();
    EXPECT_EQ(m->Lines(4, 1), MarkerLine(Marker::BeginOnError));
    EXPECT_EQ(m->Lines(9, 1), "1:    F = a + b + c");
    const std::string code = Code("Module1");
    // The empty Sub has both blocks and no number; the one-line Sub is untouched.
    const auto empty = code.substr(code.find("Public Sub Empty1()"));
    EXPECT_NE(empty.find(
                  "<<END_ONERROR_INS_LOC>> (... to this line!)\r\n'<<BEGIN_ERRORHANDLER_INS_LOC>>"),
              std::string::npos);
    EXPECT_NE(code.find("\r\nPublic Sub OneLine(): Beep: End Sub"), std::string::npos);
    EXPECT_EQ(code.find("OneLine\""), std::string::npos);
    Save();
    Open();
    RemoveAll();
    Save();
    EXPECT_EQ(Read("Module1.bas"), original);
}

// Comment-out reaches every body line, also below a header of several lines.
TEST_F(GeneratorTest, CommentOutBelowAContinuedHeader) {
    Option("CommentOut", 1);
    Module("Module1", "Public Sub P(ByVal a As Long, _\n"
                      "             ByVal b As Long, _\n"
                      "             ByVal c As Long)\n"
                      "    Beep\n"
                      "    On Error Resume Next\n"
                      "    On Error Resume Next\n"
                      "End Sub\n");
    Vbp({"Module=Module1; Module1.bas"});
    const std::string original = Read("Module1.bas");
    Open();
    InsertAll();
    const std::string code = Code("Module1");
    const std::string commented = "\r\n'--TNWK_COMMENTED_OUT     On Error Resume Next\r\n";
    const auto first = code.find(commented);
    ASSERT_NE(first, std::string::npos) << code;
    EXPECT_NE(code.find(commented, first + 1), std::string::npos) << code;
    Save();
    Open();
    RemoveAll();
    Save();
    EXPECT_EQ(Read("Module1.bas"), original);
}

// A property's accessors are handled one by one: Let carries the handler,
// Get does not.
TEST_F(GeneratorTest, PropertyAccessorsOneByOne) {
    Class("Class1", "Option Explicit\nPrivate m As Long\n\n"
                    "Public Property Let Value(ByVal v As Long)\n    m = v\nEnd Property\n");
    Vbp({"Class=Class1; Class1.cls"});
    Open();
    InsertAll();
    Save();
    // The Get is written by hand after the Let received its blocks.
    WriteFile(Path("Class1.cls"),
              Read("Class1.cls") +
                  Crlf("\nPublic Property Get Value() As Long\n    Value = m\nEnd Property\n"));
    const std::string letOnly = Read("Class1.cls");

    Open();
    RemoveAll(); // removes the Let's blocks alone
    std::string code = Code("Class1");
    EXPECT_EQ(code.find("<<BEGIN_"), std::string::npos);
    EXPECT_NE(code.find("Public Property Get Value() As Long\r\n    Value = m\r\nEnd Property"),
              std::string::npos);

    WriteFile(Path("Class1.cls"), letOnly);
    Open();
    InsertAll(); // processes the Get alone
    code = Code("Class1");
    const auto get = code.substr(code.find("Public Property Get Value()"));
    const auto let = code.substr(0, code.find("Public Property Get Value()"));
    EXPECT_NE(get.find("Select Case .DysplayMessage (\"Class1\", \"Property Get Value\")"),
              std::string::npos);
    EXPECT_NE(get.find("    Exit Property\r\n"), std::string::npos);
    EXPECT_NE(get.find("1:    Value = m"), std::string::npos);
    // The Let still has exactly one pair of blocks, its numbers unchanged.
    EXPECT_EQ(let.find("<<BEGIN_ONERROR_INS_LOC>>"), let.rfind("<<BEGIN_ONERROR_INS_LOC>>"));
    EXPECT_NE(let.find("1:    m = v"), std::string::npos);
    EXPECT_EQ(let.find("2:"), std::string::npos);
}

TEST_F(GeneratorTest, SupportFormAddedOnceAndNeverEdited) {
    Module("Module1", "Public Sub P()\n    Beep\nEnd Sub\n");
    // A file of the same name that is not part of the project stays as it is.
    Write("frmErrMn.frm", "not the support form\n");
    Vbp({"Module=Module1; Module1.bas"});
    Open();
    InsertAll();
    InsertAll();
    long forms = 0;
    for (const auto& c : Active()->Components())
        if (IsSupportClass(c->Name())) ++forms;
    EXPECT_EQ(forms, 1);
    auto form = Active()->ComponentByName("frmErrMn");
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->CodeModule()->CodePane()->Window()->Visible());
    EXPECT_FALSE(form->DesignerWindow()->Visible());
    const std::string formCode = Code("frmErrMn");
    EXPECT_EQ(formCode.find("<<BEGIN_"), std::string::npos); // walked, never edited
    Save();
    EXPECT_EQ(Read("frmErrMn.frm"), Crlf("not the support form\n"));
    EXPECT_EQ(ReadFile(Path("frmErrMn1.frm")),
              ReadFile(fs::path(std::getenv("TNWK_HOME")) / "Template" / "frmErrMn.frm"));
    EXPECT_NE(Read("Project1.vbp").find("Form=frmErrMn1.frm\r\n"), std::string::npos);

    // Current-procedure commands on the selected support form touch nothing.
    Open();
    Cursor("frmErrMn", form->CodeModule()->ProcBodyLine("AddCall", vbide::vbext_pk_Proc) + 1);
    Run(true, false);
    EXPECT_EQ(Code("frmErrMn"), formCode);
    RemoveAll();
    EXPECT_TRUE(Active()->ComponentByName("frmErrMn"));
}

TEST_F(GeneratorTest, CurrentProcedure) {
    Module("Module1", "Option Explicit\n\nPublic Sub A()\n    Beep\nEnd Sub\n\nPublic Sub B()\n    "
                      "Beep\nEnd Sub\n");
    Vbp({"Module=Module1; Module1.bas"});
    struct Case {
        long Line;
        bool A, B;
    };
    const std::vector<Case> cases = {
        {1, false, false}, {3, true, false}, {4, true, false}, {5, false, false}, {8, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        Open();
        Cursor("Module1", c.Line);
        Run(true, false);
        const std::string code = Code("Module1");
        EXPECT_EQ(code.find("DysplayMessage (\"Module1\", \"Sub A\")") != std::string::npos, c.A);
        EXPECT_EQ(code.find("DysplayMessage (\"Module1\", \"Sub B\")") != std::string::npos, c.B);
        // The support form comes in only with a procedure that needs it.
        EXPECT_EQ(Active()->ComponentByName("frmErrMn") != nullptr, c.A || c.B);
    }
}

// Removal restores the prefix only where insertion put it (at the start of a
// line), whatever CommentOut says at the time of removal.
TEST_F(GeneratorTest, RemovalRestoresOnlyWhatInsertionCommentedOut) {
    for (int commentOutAtRemoval : {1, 0}) {
        SCOPED_TRACE(commentOutAtRemoval);
        Option("CommentOut", 1);
        Module("Module1", "Public Sub P()\n    On Error Resume Next\n    x = 1\nEnd Sub\n");
        Vbp({"Module=Module1; Module1.bas"});
        Open();
        InsertAll();
        auto m = Active()->ComponentByName("Module1")->CodeModule();
        // A hand edit between the blocks: a line that quotes the prefix.
        const long body = m->ProcBodyLine("P", vbide::vbext_pk_Proc) + 6;
        m->InsertLines(body, "    s = \"'--TNWK_COMMENTED_OUT x\"");
        Option("CommentOut", commentOutAtRemoval);
        RemoveAll();
        EXPECT_EQ(Code("Module1"), "Public Sub P()\r\n"
                                   "    s = \"'--TNWK_COMMENTED_OUT x\"\r\n"
                                   "    On Error Resume Next\r\n"
                                   "    x = 1\r\n"
                                   "End Sub");
        EXPECT_TRUE(reports_->Shown.empty());
    }
}

// Removal takes out whole blocks only: a procedure whose markers are damaged
// is left exactly as it is, with a warning that names it and the marker.
TEST_F(GeneratorTest, RemovalTakesOnlyWholeBlocks) {
    struct Case {
        const char* Damage;
        std::function<void(std::vector<std::string>&)> Apply; // to P's lines
        const char* Says;
    };
    const auto without = [](const char* key) {
        return [key](std::vector<std::string>& lines) {
            std::erase_if(lines, [&](const std::string& l) { return l.find(key) != l.npos; });
        };
    };
    const auto at = [](std::vector<std::string>& lines, const char* key) {
        return std::find_if(lines.begin(), lines.end(),
                            [&](const std::string& l) { return l.find(key) != l.npos; });
    };
    const std::vector<Case> cases = {
        {"entry begin deleted", without("<<BEGIN_ONERROR_INS_LOC>>"),
         "the marker <<BEGIN_ONERROR_INS_LOC>> is missing"},
        {"entry end deleted", without("<<END_ONERROR_INS_LOC>>"),
         "the marker <<END_ONERROR_INS_LOC>> is missing"},
        {"handler begin deleted", without("<<BEGIN_ERRORHANDLER_INS_LOC>>"),
         "the marker <<BEGIN_ERRORHANDLER_INS_LOC>> is missing"},
        {"handler end deleted", without("<<END_ERRORHANDLER_INS_LOC>>"),
         "the marker <<END_ERRORHANDLER_INS_LOC>> is missing"},
        {"both handler markers deleted",
         [&](std::vector<std::string>& l) {
             without("<<BEGIN_ERRORHANDLER_INS_LOC>>")(l);
             without("<<END_ERRORHANDLER_INS_LOC>>")(l);
         },
         "<<BEGIN_ERRORHANDLER_INS_LOC>>, <<END_ERRORHANDLER_INS_LOC>> is missing"},
        {"entry markers swapped",
         [&](std::vector<std::string>& l) {
             std::iter_swap(at(l, "<<BEGIN_ONERROR_INS_LOC>>"), at(l, "<<END_ONERROR_INS_LOC>>"));
         },
         "its markers are out of order"},
        {"handler begin twice",
         [&](std::vector<std::string>& l) {
             const auto m = at(l, "<<BEGIN_ERRORHANDLER_INS_LOC>>");
             l.insert(m, *m);
         },
         "the marker <<BEGIN_ERRORHANDLER_INS_LOC>> appears twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Damage);
        fs::remove_all(Path(""));
        Module("Module1", "Public Sub P()\n    Beep\n    Beep\nEnd Sub\n\nPublic Sub Q()\n    "
                          "Beep\nEnd Sub\n");
        Vbp({"Module=Module1; Module1.bas"});
        const std::string original = Read("Module1.bas");
        Open();
        InsertAll();
        // P's lines damaged by hand; Q's left as inserted.
        const std::string code = Code("Module1");
        const std::size_t q = code.find("Public Sub Q()");
        std::vector<std::string> p;
        std::istringstream in(code.substr(0, q));
        for (std::string line; std::getline(in, line);)
            p.push_back(line.substr(0, line.size() - 1)); // without its CR
        c.Apply(p);
        std::string damaged;
        for (const std::string& line : p)
            damaged += line + "\n";
        std::string rest = code.substr(q) + "\n";
        std::erase(rest, '\r');
        Module("Module1", damaged + rest);
        const std::string before = Read("Module1.bas");
        Open();
        RemoveAll();
        Save();
        const std::string after = Read("Module1.bas");
        // P stands as it was damaged, Q is clean again.
        EXPECT_EQ(after.substr(0, after.find("Public Sub Q()")),
                  before.substr(0, before.find("Public Sub Q()")));
        EXPECT_EQ(after.substr(after.find("Public Sub Q()")),
                  original.substr(original.find("Public Sub Q()")));
        EXPECT_EQ(Report().ProceduresChanged, 1);
        ASSERT_EQ(Report().Warnings.size(), 1u);
        const std::string& message = Report().Warnings[0].Message;
        EXPECT_EQ(message.rfind(Path("Module1.bas").string() + ":", 0), 0u) << message;
        EXPECT_NE(message.find(": Module1.P (Sub P): "), std::string::npos) << message;
        EXPECT_NE(message.find(c.Says), std::string::npos) << message;
        EXPECT_TRUE(reports_->Shown.empty());
    }
}

// Line numbers written in either style are recognised by removal, whatever
// LineNoStyle says at the time; numbers that look inserted but follow
// neither style leave the procedure unchanged, with a warning.
TEST_F(GeneratorTest, RemovalRecognisesEitherLineNumberStyle) {
    const std::string module = "Option Explicit\nPrivate x As Long\n\nPublic Sub A()\n    x = 1\n"
                               "    x = 2\nEnd Sub\n\nPublic Sub B()\n    x = 3\n\n    x = 4\n"
                               "    If x Then _\n        x = 5\n    x = 6\nEnd Sub\n";
    for (int inserted : {0, 1}) {
        for (int removed : {0, 1}) {
            SCOPED_TRACE(std::to_string(inserted) + " then " + std::to_string(removed));
            fs::remove_all(Path(""));
            Module("Module1", module);
            Vbp({"Module=Module1; Module1.bas"});
            const std::string original = Read("Module1.bas");
            Option("LineNoStyle", inserted);
            Open();
            InsertAll();
            Save();
            EXPECT_NE(Read("Module1.bas").find(inserted ? "\r\n11:    x = 3" : "\r\n1:    x = 3"),
                      std::string::npos);
            Option("LineNoStyle", removed);
            Open();
            RemoveAll();
            Save();
            EXPECT_EQ(Read("Module1.bas"), original);
            EXPECT_TRUE(Report().Warnings.empty());
        }
    }
    // A numbered line taken out by hand: 1, 3 is neither style.
    for (int style : {0, 1}) {
        SCOPED_TRACE(style);
        fs::remove_all(Path(""));
        Module("Module1", module);
        Vbp({"Module=Module1; Module1.bas"});
        const std::string original = Read("Module1.bas");
        Option("LineNoStyle", style);
        Open();
        InsertAll();
        auto m = Active()->ComponentByName("Module1")->CodeModule();
        long start = 1, column = 1, end = m->CountOfLines(), endColumn = 1;
        ASSERT_TRUE(m->Find("x = 4", start, column, end, endColumn));
        m->DeleteLines(start);
        Save();
        const std::string damaged = Read("Module1.bas");
        Open();
        RemoveAll();
        Save();
        const std::string after = Read("Module1.bas");
        EXPECT_EQ(after.substr(after.find("Public Sub B()")),
                  damaged.substr(damaged.find("Public Sub B()")));
        // A is clean, B keeps its numbers.
        EXPECT_EQ(after.substr(0, after.find("Public Sub B()")),
                  original.substr(0, original.find("Public Sub B()")));
        EXPECT_NE(after.find(style ? "\r\n11:    x = 3" : "\r\n1:    x = 3"), std::string::npos)
            << after;
        EXPECT_EQ(after.find("<<BEGIN_ONERROR_INS_LOC>>"),
                  after.rfind("<<BEGIN_ONERROR_INS_LOC>>"));
        ASSERT_EQ(Report().Warnings.size(), 1u);
        EXPECT_NE(Report().Warnings[0].Message.find("Module1.B (Sub B): its line numbers"),
                  std::string::npos)
            << Report().Warnings[0].Message;
    }
}

// The support form comes in with the first procedure that needs it, on one
// thread or many; a run that changes nothing adds nothing.
TEST_F(GeneratorTest, SupportFormOnlyWhenAProcedureChanges) {
    const char* const handled = "Public Sub H()\n    On Error GoTo Failed\n    Beep\n"
                                "    Exit Sub\nFailed:\n    Beep\nEnd Sub\n";
    for (bool parallel : {false, true}) {
        for (bool needed : {false, true}) {
            SCOPED_TRACE(std::string(parallel ? "parallel" : "one thread") +
                         (needed ? ", needed" : ", not needed"));
            fs::remove_all(Path(""));
            Module("Module1", handled);
            Module("Module2", needed ? "Public Sub N()\n    Beep\nEnd Sub\n" : handled);
            Module("Module3", "Private x As Long\n");
            Vbp({"Module=Module1; Module1.bas", "Module=Module2; Module2.bas",
                 "Module=Module3; Module3.bas"});
            const std::string vbp = Read("Project1.vbp");
            Open();
            Run(true, true, parallel);
            EXPECT_EQ(Report().ProceduresChanged, needed ? 1 : 0);
            EXPECT_EQ(Active()->ComponentByName("frmErrMn") != nullptr, needed);
            Save();
            EXPECT_EQ(fs::exists(Path("frmErrMn.frm")), needed);
            EXPECT_EQ(Read("Project1.vbp") == vbp, !needed);
            EXPECT_TRUE(reports_->Shown.empty());
        }
    }
}

TEST_F(GeneratorTest, ProcedureWithoutEndIsLeftAloneWithAWarning) {
    Module("Module1", "Public Sub Good()\n    Beep\nEnd Sub\n\nPublic Sub Broken()\n    Beep\n");
    Vbp({"Module=Module1; Module1.bas"});
    const std::string before = Read("Module1.bas");
    Open();
    InsertAll();
    const std::string code = Code("Module1");
    EXPECT_NE(code.find("\"Sub Good\""), std::string::npos);
    EXPECT_NE(code.find("Public Sub Broken()\r\n    Beep"), std::string::npos);
    EXPECT_EQ(code.find("\"Sub Broken\""), std::string::npos);
    ASSERT_EQ(Report().Warnings.size(), 1u);
    // The file and its line as an editor numbers them in the file on disk,
    // before the command changed it (the hidden header counted, Good's new
    // blocks above not), the component and member, the kind.
    EXPECT_EQ(Report().Warnings[0].Message.rfind(
                  Path("Module1.bas").string() + ":6: Module1.Broken (Sub Broken): ", 0),
              0u)
        << Report().Warnings[0].Message;
    EXPECT_TRUE(reports_->Shown.empty());
    std::istringstream onDisk(before);
    std::string line;
    for (int i = 0; i < 6; ++i)
        std::getline(onDisk, line);
    EXPECT_EQ(line, "Public Sub Broken()\r");
}

// Source shapes that real projects have and VB6 accepts: every procedure is
// seen and either handled or named in a warning, never skipped silently, no
// error report is shown, and removal gives every byte back.
TEST_F(GeneratorTest, SourceShapesOfRealProjects) {
    struct Case {
        const char* Name;
        std::string Code;                 // of Class1
        std::vector<std::string> Handled; // display names that receive the blocks
        std::vector<std::string> Warned;  // display names a warning names
        std::string Contains = {};        // a text the result holds
    };
    const std::vector<Case> cases = {
        {"an event and a property of one name",
         "Public Event Error(ByVal n As Long)\n"
         "Private m As Long\n"
         "Public Property Get Error() As Long\n    Error = m\nEnd Property\n"
         "Public Property Let Error(ByVal v As Long)\n    m = v\nEnd Property\n",
         {"Property Get Error", "Property Let Error"},
         {}},
        {"complete variants under #If",
         "#If VBA7 Then\nPublic Sub V()\n    Beep\nEnd Sub\n#Else\nPublic Sub V()\n    Beep\n"
         "End Sub\n#End If\nPublic Sub W()\n    Beep\nEnd Sub\n",
         {"Sub W"},
         {"Sub V"}},
        {"a declaration that runs off the module",
         "Public Sub W()\n    Beep\nEnd Sub\nPublic Sub Z(ByVal a As Long, _\n",
         {"Sub W"},
         {"Sub Z"}},
        {"a one-line accessor after a multi-line one",
         "Private m As Long\nPublic Property Let V(ByVal x As Long)\n    m = x\nEnd Property\n"
         "Public Property Get V() As Long: V = m: End Property\n",
         {"Property Let V"},
         {}},
        {"tab-indented procedures",
         "\tPublic Sub T()\n\t\tBeep\n\tEnd Sub\nPublic\tFunction U() As Long\n\tU = "
         "1\nEnd\tFunction\n",
         {"Sub T", "Function U"},
         {}},
        {"variables of one #If branch are not dumped",
         "Public Sub D()\n    Dim a As Long\n#If DEBUG Then\n    Dim b As Long\n    Dim c As Long\n"
         "#Else\n    Dim b As Long\n#End If\n#If X Then\n    Dim d As Long\n#End If\n"
         "    a = 1\nEnd Sub\n",
         {"Sub D"},
         {},
         "    call .AddVariablesNames (\"a\" , \"b\")\r\n"},
        {"a procedure closed by another kind of End",
         "Public Property Get P() As Long\n    P = 1\nEnd Function\nPublic Sub W()\n    Beep\n"
         "End Sub\n",
         {"Sub W"},
         {"Property Get P"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        fs::remove_all(Path(""));
        Class("Class1", c.Code);
        Vbp({"Class=Class1; Class1.cls"});
        const std::string original = Read("Class1.cls");
        AllOptionsOn();
        Open();
        InsertAll();
        const std::string code = Code("Class1");
        for (const std::string& name : c.Handled)
            EXPECT_NE(code.find("DysplayMessage (\"Class1\", \"" + name + "\")"), std::string::npos)
                << name << "\n"
                << code;
        const auto& warnings = Report().Warnings;
        EXPECT_EQ(warnings.size(), c.Warned.size());
        for (std::size_t i = 0; i < std::min(warnings.size(), c.Warned.size()); ++i) {
            EXPECT_EQ(warnings[i].Component, "Class1");
            EXPECT_EQ(warnings[i].Procedure, c.Warned[i]);
            EXPECT_EQ(warnings[i].File, Path("Class1.cls").string());
            EXPECT_NE(warnings[i].Message.find(" (" + c.Warned[i] + "): "), std::string::npos);
        }
        if (!c.Contains.empty()) {
            EXPECT_NE(code.find(c.Contains), std::string::npos) << code;
        }
        EXPECT_TRUE(reports_->Shown.empty()) << reports_->Shown.front();
        Save();
        Open();
        RemoveAll();
        Save();
        EXPECT_EQ(Read("Class1.cls"), original);
    }
}

// A procedure without an End whose last statement is continued over many
// lines: finding that there is no End takes time in proportion to the lines.
TEST_F(GeneratorTest, LongContinuedTailWithoutAnEnd) {
    std::string code = "Public Sub W()\n    Beep\nEnd Sub\nPublic Sub L()\n    x = 1";
    for (int i = 0; i < 20000; ++i)
        code += " _\n        + 1";
    Module("Module1", code + "\n");
    Vbp({"Module=Module1; Module1.bas"});
    Open();
    InsertAll();
    EXPECT_NE(Code("Module1").find("\"Sub W\""), std::string::npos);
    ASSERT_EQ(Report().Warnings.size(), 1u);
    EXPECT_EQ(Report().Warnings[0].Procedure, "Sub L");
}

// A procedure with tens of thousands of jump targets: every number comes
// off and every label stays. (Removal reads each target once; its cost is
// the benchmarks' to watch, not a timed test's.)
TEST_F(GeneratorTest, RemovalWithManyJumpTargetsGivesTheModuleBack) {
    std::string code = "Public Sub Jumps()\n    Dim x As Long\n";
    for (int i = 0; i < 60000; ++i) {
        // Built by appending: GCC 12's -Wrestrict takes "L" + std::string&&
        // for an overlapping copy in optimised builds.
        const std::string n = std::to_string(i);
        code.append("L").append(n).append(":\n    If x Then GoTo L").append(n).append("\n");
    }
    Module("Module1", code + "End Sub\n");
    Vbp({"Module=Module1; Module1.bas"});
    const std::string original = Read("Module1.bas");
    Open();
    Run(true, true);
    ASSERT_NE(Code("Module1").find("\r\n60001:    If x Then GoTo L59999\r\n"), std::string::npos);
    Run(false, true);
    EXPECT_EQ(Code("Module1") + "\r\n", original.substr(original.find("Public Sub")));
}

// A component that takes the support form's name but is not a form: the
// inserted calls could not compile, so the run changes nothing and its error
// report names the component.
TEST_F(GeneratorTest, SupportFormNameTakenByAModule) {
    Module("frmErrMn", "Public Sub AddCall(ByVal s As String)\nEnd Sub\n");
    Module("Module1", "Public Sub P()\n    Beep\nEnd Sub\n");
    Vbp({"Module=frmErrMn; frmErrMn.bas", "Module=Module1; Module1.bas"});
    Open();
    reports_->Buttons = {2}; // Ignore: the run still changes nothing
    InsertAll();
    ASSERT_EQ(reports_->Shown.size(), 1u);
    EXPECT_NE(reports_->Shown[0].find("frmErrMn is not a form"), std::string::npos)
        << reports_->Shown[0];
    EXPECT_EQ(Code("Module1"), "Public Sub P()\r\n    Beep\r\nEnd Sub");
    EXPECT_EQ(Active()->VBComponents()->Count(), 2);
}

TEST_F(GeneratorTest, RoundTripOfTheExampleProject) {
    const fs::path example = fs::path(std::getenv("TNWK_HOME")) / "examples" / "Ledger";
    const CopiedExample copied = CopyExample(example, Path(""));
    for (bool allOn : {false, true}) {
        SCOPED_TRACE(allOn);
        if (allOn) AllOptionsOn();
        std::map<std::string, std::string> before;
        for (const auto& e : fs::recursive_directory_iterator(Path("")))
            if (e.is_regular_file() && e.path().extension() != ".vbp")
                before[e.path().lexically_relative(Path("")).generic_string()] = ReadFile(e.path());
        Open(copied.Vbp);
        InsertAll();
        EXPECT_GT(Report().ProceduresChanged, 10);
        // "On Error" in a Rem comment or a string is no error handling.
        for (const char* name : {"Function IsBlank", "Function ImportHint"})
            EXPECT_NE(Code("modText").find(std::string("\"modText\", \"") + name + "\")"),
                      std::string::npos)
                << name;
        Save();
        Open(copied.Vbp);
        RemoveAll();
        Save();
        for (const auto& [name, bytes] : before)
            EXPECT_EQ(Read(name), bytes) << name;
        EXPECT_TRUE(reports_->Shown.empty());
    }
}

// Code instrumented by earlier versions (AddCall in the entry block,
// RemoveLastCall before the exit) is removed byte for byte like today's.
TEST_F(GeneratorTest, RemovalTakesTheBlocksOfEarlierVersions) {
    const std::string leave = "Public Sub Leave(ByVal n As Long)\n"
                              "    If n = 0 Then Exit Sub\n"
                              "    n = n - 1\n"
                              "End Sub\n";
    const std::string leaveInserted =
        "Public Sub Leave(ByVal n As Long)\n"
        "'<<BEGIN_ONERROR_INS_LOC>> (WARNING: Don't delete or edit from this ...)\n" +
        kS + "\n" +
        "    On Error Goto ErrorHandlerEx\n"
        "    Call frmErrMn.AddCall(\"Module1![Sub Leave]\")\n" +
        kS + "\n" +
        "'<<END_ONERROR_INS_LOC>> (... to this line!)\n"
        "1:    If n = 0 Then Exit Sub\n"
        "2:    n = n - 1\n"
        "'<<BEGIN_ERRORHANDLER_INS_LOC>> (WARNING: Don't delete or edit from this ...)\n" +
        kS + "\n" +
        "    Call frmErrMn.RemoveLastCall()\n"
        "    Exit Sub\n"
        "ErrorHandlerEx:\n"
        "    With frmErrMn\n"
        "        Select Case .DysplayMessage (\"Module1\", \"Sub Leave\")\n"
        "        Case vbRetry\n"
        "            Resume\n"
        "        Case vbIgnore\n"
        "            Resume Next\n"
        "        End Select\n"
        "    End With\n" +
        kS + "\n" +
        "'<<END_ERRORHANDLER_INS_LOC>> (... to this line!)\n"
        "End Sub\n";
    const struct {
        const char* Name;
        std::string Instrumented, Original;
    } cases[] = {
        {"every option", kDivideInsertedByEarlierVersions, kDivide},
        {"an Exit Sub in the body", leaveInserted, leave},
        {"both, and today's text", kDivideInsertedByEarlierVersions + "\n" + leaveInserted,
         std::string(kDivide) + "\n" + leave},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Module("Module1", c.Instrumented);
        Vbp({"Module=Module1; Module1.bas"});
        Option("CommentOut", 1);
        Open();
        RemoveAll();
        Save();
        EXPECT_EQ(Read("Module1.bas"), Crlf("Attribute VB_Name = \"Module1\"\n" + c.Original));
        EXPECT_TRUE(Report().Warnings.empty());
    }
}

// The call stack's entry is held by a local object of the support class,
// released whichever way the procedure is left, so the handler pops nothing.
// A Static procedure (whose locals outlive the call) and one that already
// uses the variable's name get no entry; a support form from before the class
// makes the entry blocks push nothing, with a warning.
TEST_F(GeneratorTest, CallStackEntryIsHeldByAGuardObject) {
    const std::string guardDim = "    Dim ErrMnCallEx As clsErrMnCall\r\n";
    const std::string oldForm = "VERSION 5.00\nBegin VB.Form frmErrMn\nEnd\n"
                                "Attribute VB_Name = \"frmErrMn\"\n"
                                "Public Sub AddCall(ByRef CallName As String)\nEnd Sub\n";
    const struct {
        const char* Name;
        std::string Procedure;
        std::string ExistingForm; // "" for none
        bool Instrumented;
        bool Guarded;
        bool Warns;
    } cases[] = {
        {"plain", "Public Sub P(ByVal n As Long)\n    If n = 0 Then Exit Sub\n    Beep\nEnd Sub\n",
         "", true, true, false},
        {"static", "Private Static Function Counter() As Long\n    Counter = 1\nEnd Function\n", "",
         true, false, false},
        {"static, continued header", "Public _\n  Static Sub Tick()\n    Beep\nEnd Sub\n", "", true,
         false, false},
        {"the variable's name in use",
         "Public Sub P()\n    Dim errmncallex As Long\n    errmncallex = 1\nEnd Sub\n", "", false,
         false, true},
        {"an earlier support form", "Public Sub P()\n    Beep\nEnd Sub\n", oldForm, true, false,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        fs::remove_all(Path(""));
        fs::create_directories(Path(""));
        Module("Module1", "Option Explicit\n\n" + c.Procedure);
        if (c.ExistingForm.empty()) {
            Vbp({"Module=Module1; Module1.bas"});
        } else {
            Write("frmErrMn.frm", c.ExistingForm);
            Vbp({"Module=Module1; Module1.bas", "Form=frmErrMn.frm"});
        }
        const std::string original = Read("Module1.bas");
        AllOptionsOn();
        Open();
        InsertAll();
        Save();
        const std::string code = Read("Module1.bas");
        EXPECT_EQ(code.find("<<BEGIN_ERRORHANDLER_INS_LOC>>") != std::string::npos, c.Instrumented);
        EXPECT_EQ(code.find(guardDim) != std::string::npos, c.Guarded) << code;
        EXPECT_EQ(code.find(".EnterCall(\"Module1![") != std::string::npos, c.Guarded);
        EXPECT_EQ(code.find("RemoveLastCall"), std::string::npos);
        EXPECT_EQ(code.find("AddCall"), std::string::npos);
        EXPECT_EQ(Report().Warnings.size(), c.Warns ? 1u : 0u);
        if (c.Warns && !Report().Warnings.empty()) {
            EXPECT_NE(
                Report().Warnings[0].Message.find(c.Instrumented ? "frmErrMn" : "ErrMnCallEx"),
                std::string::npos)
                << Report().Warnings[0].Message;
        }
        // The class comes with the current form only: an earlier form does
        // not declare its objects.
        EXPECT_EQ(fs::exists(Path("clsErrMnCall.cls")), c.Instrumented && c.ExistingForm.empty());
        if (!c.ExistingForm.empty()) {
            EXPECT_EQ(Read("frmErrMn.frm"), Crlf(c.ExistingForm));
        }
        Open();
        RemoveAll();
        Save();
        EXPECT_EQ(Read("Module1.bas"), original);
    }
}

// The call stack's class joins the project with the support form, under the
// same checks: a component of its name that is no class module, or a template
// that is not the class, stops the insertion with nothing changed.
TEST_F(GeneratorTest, TheCallStackClassIsCheckedLikeTheForm) {
    const fs::path home = std::getenv("TNWK_HOME");
    const std::string goodClass = ReadFile(home / "Template" / "clsErrMnCall.cls");
    const struct {
        const char* Name;
        std::string Template; // "" for the real one
        bool ModuleNamedLikeTheClass;
        const char* Says;
    } cases[] = {
        {"a module of the class's name", "", true, "is not a class module"},
        {"a foreign class of that name", "", false, "is not the support form's call-stack class"},
        {"a template that is a module", "Attribute VB_Name = \"clsErrMnCall\"\r\n", false,
         "clsErrMnCall.cls(1): "},
        {"another class",
         std::string(goodClass).replace(goodClass.find("\"clsErrMnCall\""), 14, "\"clsOther\""),
         false, "expected Attribute VB_Name = \"clsErrMnCall\""},
    };
    const Text oldPath = App().Path;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        fs::remove_all(Path(""));
        fs::create_directories(Path(""));
        fs::remove_all(dir_ / "addin");
        fs::create_directories(dir_ / "addin" / "Template");
        fs::copy_file(home / "Template" / "frmErrMn.frm",
                      dir_ / "addin" / "Template" / "frmErrMn.frm");
        WriteFile(dir_ / "addin" / "Template" / "clsErrMnCall.cls",
                  c.Template.empty() ? goodClass : c.Template);
        App().Path = (dir_ / "addin").string();
        Module("Module1", "Sub A()\n    Beep\nEnd Sub\n");
        if (c.ModuleNamedLikeTheClass) {
            Module("clsErrMnCall", "Public x As Long\n");
            Vbp({"Module=Module1; Module1.bas", "Module=clsErrMnCall; clsErrMnCall.bas"});
        } else if (std::string(c.Name) == "a foreign class of that name") {
            Class("clsErrMnCall", "Public Depth As Long\n");
            Vbp({"Module=Module1; Module1.bas", "Class=clsErrMnCall; clsErrMnCall.cls"});
        } else {
            Vbp({"Module=Module1; Module1.bas"});
        }
        const std::string vbp = Read("Project1.vbp"), module = Read("Module1.bas");
        reports_->Shown.clear();
        reports_->Buttons = {0};
        Open();
        InsertAll();
        Save();
        ASSERT_EQ(reports_->Shown.size(), 1u);
        EXPECT_NE(reports_->Shown[0].find(c.Says), std::string::npos) << reports_->Shown[0];
        EXPECT_EQ(Read("Project1.vbp"), vbp);
        EXPECT_EQ(Read("Module1.bas"), module);
        EXPECT_FALSE(fs::exists(Path("frmErrMn.frm")));
        if (c.Template.empty())
            EXPECT_EQ(Active()->ComponentByName("clsErrMnCall")->Type() ==
                          vbide::vbext_ct_ClassModule,
                      !c.ModuleNamedLikeTheClass);
        else
            EXPECT_FALSE(fs::exists(Path("clsErrMnCall.cls")));
    }
    App().Path = oldPath;
}

// Unattended programs: the support form's error mode follows the project's
// type (ActiveX DLL or EXE, Unattended=-1: log and raise) unless the option
// ErrorMode chooses; an installed form is set again when the choice changes.
TEST_F(GeneratorTest, ErrorModeFollowsTheProjectTypeAndTheOption) {
    const struct {
        const char* TypeLines;
        int Option;
        const char* Constant;
    } cases[] = {
        {"Type=Exe\n", 0, "False"},
        {"Type=OleDll\n", 0, "True"},
        {"Type=OleExe\n", 0, "True"},
        {"Type=Control\n", 0, "False"},
        {"Type=Exe\nUnattended=-1\n", 0, "True"},
        {"Type=Exe\nUnattended=0\n", 0, "False"},
        {"Type=OleDll\n", 1, "False"},
        {"Type=Exe\n", 2, "True"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.TypeLines) + " option " + std::to_string(c.Option));
        fs::remove_all(Path(""));
        fs::create_directories(Path(""));
        Class("clsApi", "Public Function Twice(ByVal n As Long) As Long\n    Twice = 2 * n\n"
                        "End Function\n");
        Write("Project1.vbp",
              std::string(c.TypeLines) + "Class=clsApi; clsApi.cls\nName=\"Api\"\n");
        Option("ErrorMode", c.Option);
        Open();
        InsertAll();
        Save();
        const std::string form = Read("frmErrMn.frm");
        EXPECT_NE(form.find(std::string("\r\nPrivate Const RAISE_ERRORS As Boolean = ") +
                            c.Constant + "\r\n"),
                  std::string::npos);
        // Everything else is the template's.
        std::string expected =
            ReadFile(fs::path(std::getenv("TNWK_HOME")) / "Template" / "frmErrMn.frm");
        const std::string off = "RAISE_ERRORS As Boolean = False";
        expected.replace(expected.find(off), off.size(),
                         std::string("RAISE_ERRORS As Boolean = ") + c.Constant);
        EXPECT_EQ(form, expected);
    }
    // Chosen again for a project that has the form: the copy follows.
    Option("ErrorMode", 1);
    Open();
    InsertAll();
    Save();
    EXPECT_NE(Read("frmErrMn.frm").find("RAISE_ERRORS As Boolean = False\r\n"), std::string::npos);
    EXPECT_EQ(Report().ProceduresChanged, 0);
}

} // namespace
} // namespace tnwk::testing
