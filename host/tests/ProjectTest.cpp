/*
 * Tests how projects and groups load from disk. A fixture writes one file of every component kind,
 * mismatched letter case in paths, mixed line endings, keys the loader does not know and an item
 * whose file is missing. Each test opens the files with Workspace::Open and checks components,
 * warnings or errors. A missing or unreadable item file becomes a warning naming the project file
 * and line, while a malformed designer block raises an error. Opening and saving with no edits
 * must leave every file as it was, and the code page decides both file text and file names.
 */
#include "host/Workspace.h"
#include "host/tests/TestUtil.h"
#include "shell/runtime/Err.h"

#include <gtest/gtest.h>

namespace tnwk::host {
namespace {

using test::Crlf;
using test::ErrorOf;
using test::TempDir;

// The designer block holds a caption that reads like code, a menu, a property block and a control
// reference; these and the Attribute lines are hidden, leaving four code lines that start with
// Option Explicit.
const std::string kForm = Crlf({
    "VERSION 5.00",
    "Object = \"{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0\"; \"MSCOMCTL.OCX\"",
    "Begin VB.Form frmMain ",
    "   Caption         =   \"End Sub ' not code\"",
    "   Icon            =   \"frmMain.frx\":0000",
    "   Begin VB.Menu mnuFile ",
    "      Caption         =   \"&File\"",
    "   End",
    "   BeginProperty Font ",
    "      Name            =   \"Tahoma\"",
    "   EndProperty",
    "End",
    "Attribute VB_Name = \"frmMain\"",
    "Attribute VB_GlobalNameSpace = False",
    "Attribute VB_Creatable = False",
    "Attribute VB_PredeclaredId = True",
    "Attribute VB_Exposed = False",
    "Option Explicit",
    "Private Sub Form_Load()",
    "    Caption = \"x\"",
    "End Sub",
});

const std::string kClass = Crlf({
    "VERSION 1.0 CLASS",
    "BEGIN",
    "  MultiUse = -1  'True",
    "END",
    "Attribute VB_Name = \"clsThing\"",
    "Attribute VB_GlobalNameSpace = False",
    "Attribute VB_Creatable = True",
    "Attribute VB_PredeclaredId = False",
    "Attribute VB_Exposed = False",
    "Option Explicit",
    "Public Property Get Value() As Long",
    "Attribute Value.VB_UserMemId = 0",
    "End Property",
});

// A project with one component of each kind, in a folder with a subfolder
// and a shared folder beside it.
struct Fixture {
    TempDir dir;
    std::filesystem::path vbp;
    std::string vbpText;

    Fixture() {
        dir.Write("App/frmMain.frm", kForm);
        // Bytes including zeros and a CR LF pair; the load and save test checks that this file is
        // never rewritten.
        dir.Write("App/frmMain.frx", std::string("\x01\x00\xff\r\n\x00", 6));
        dir.Write("App/Sub/clsThing.cls", kClass);
        dir.Write("App/MDI.frm", Crlf({"VERSION 5.00", "Begin VB.MDIForm MDI ", "End",
                                       "Attribute VB_Name = \"MDI\""}));
        dir.Write("Shared/modShared.bas",
                  "Attribute VB_Name = \"modShared\"\nPublic Sub S()\nEnd Sub\n"); // LF only
        dir.Write("App/modMixed.bas", "Attribute VB_Name = \"modMixed\"\r\nSub M()\nEnd Sub\r\n"
                                      "' caf\xe9 \xcf\xf0\xe8\xe2\xe5\xf2"); // no final newline
        dir.Write("App/ctlX.ctl", Crlf({"VERSION 5.00", "Begin VB.UserControl ctlX ", "End",
                                        "Attribute VB_Name = \"ctlX\""}));
        dir.Write("App/pagX.pag", Crlf({"VERSION 5.00", "Begin VB.PropertyPage pagX ", "End",
                                        "Attribute VB_Name = \"pagX\""}));
        dir.Write("App/docX.dob", Crlf({"VERSION 5.00", "Begin VB.UserDocument docX ", "End",
                                        "Attribute VB_Name = \"docX\""}));
        dir.Write("App/DataEnv.dsr",
                  Crlf({"VERSION 5.00", "Begin {C0E45035-5775-11D0-B388-00A0C9055D8E} DataEnv ",
                        "End", "Attribute VB_Name = \"DataEnv\""}));
        dir.Write("App/readme.txt", "hello");
        dir.Write("App/App.res", "RES");
        vbpText = Crlf({
            "Type=Exe",
            "Reference=*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#..\\..\\stdole2.tlb#OLE",
            "Form=FRMMAIN.FRM",
            "Class=clsThing; sub\\ClsThing.cls",
            "Module=modShared; ..\\Shared\\modShared.bas",
            "Module=modMixed; modMixed.bas",
            "Form=MDI.frm",
            "UserControl=ctlX.ctl",
            "PropertyPage=pagX.pag",
            "UserDocument=docX.dob",
            "Designer=DataEnv.dsr",
            "RelatedDoc=readme.txt",
            "Module=modGone; C:\\Elsewhere\\modGone.bas",
            "ResFile32=\"App.res\"",
            "Startup=\"frmMain\"",
            "Name=\"MyApp\"",
            "SomeFutureKey=42",
            "",
            "[MS Transaction Server]",
            "AutoRefresh=1",
        });
        vbp = dir.Write("App/App.vbp", vbpText);
    }
};

TEST(ProjectLoad, EveryComponentKind) {
    Fixture fx;
    auto ws = Workspace::Open(fx.vbp);
    auto p = ws->ActiveProject();
    EXPECT_EQ(p->Name(), "MyApp");
    struct Row {
        const char* name;
        vbide::vbext_ComponentType type;
        bool hasCode;
    } rows[] = {
        {"frmMain", vbide::vbext_ct_VBForm, true},
        {"clsThing", vbide::vbext_ct_ClassModule, true},
        {"modShared", vbide::vbext_ct_StdModule, true},
        {"modMixed", vbide::vbext_ct_StdModule, true},
        {"MDI", vbide::vbext_ct_VBMDIForm, true},
        {"ctlX", vbide::vbext_ct_UserControl, true},
        {"pagX", vbide::vbext_ct_PropPage, true},
        {"docX", vbide::vbext_ct_DocObject, true},
        {"DataEnv", vbide::vbext_ct_ActiveXDesigner, true},
        {"readme.txt", vbide::vbext_ct_RelatedDocument, false},
        {"App.res", vbide::vbext_ct_ResFile, false},
    };
    auto comps = p->VBComponents();
    // modGone is left out, so eleven components follow the item lines in order.
    ASSERT_EQ(comps->Count(), static_cast<long>(std::size(rows)));
    for (long i = 1; i <= comps->Count(); ++i) {
        const Row& r = rows[i - 1];
        auto c = comps->Item(i);
        EXPECT_EQ(c->Name(), r.name);
        EXPECT_EQ(c->Type(), r.type) << r.name;
        EXPECT_EQ(c->CodeModule() != nullptr, r.hasCode) << r.name;
    }
    // Indexes are 1-based, so 0 and 12 both raise error 9.
    EXPECT_EQ(ErrorOf([&] { comps->Item(0); }), 9);
    EXPECT_EQ(ErrorOf([&] { comps->Item(12); }), 9);
    // The designer block and the header are hidden; the body starts at line 1.
    auto form = comps->Item(1)->CodeModule();
    // Only the four code lines from Option Explicit are counted.
    EXPECT_EQ(form->CountOfLines(), 4);
    EXPECT_EQ(form->Lines(1, 1), "Option Explicit");
    EXPECT_EQ(form->ProcBodyLine("Form_Load", vbide::vbext_pk_Proc), 2);
    EXPECT_EQ(comps->Item(2)->CodeModule()->ProcBodyLine("Value", vbide::vbext_pk_Get), 2);
}

TEST(ProjectLoad, MissingFileIsAWarningNamingTheLine) {
    Fixture fx;
    auto ws = Workspace::Open(fx.vbp);
    ASSERT_EQ(ws->Warnings().size(), 1u);
    // The project file's name with the item's line number in parentheses.
    EXPECT_NE(ws->Warnings()[0].find("App.vbp(13)"), std::string::npos) << ws->Warnings()[0];
    EXPECT_NE(ws->Warnings()[0].find("C:\\Elsewhere\\modGone.bas"), std::string::npos);
}

TEST(ProjectLoad, UnreadableFileIsAWarningToo) {
    TempDir dir;
    std::filesystem::create_directories(dir / "m.bas"); // a folder where a file should be
    auto vbp = dir.Write("P.vbp", Crlf({"Type=Exe", "Module=m; m.bas"}));
    auto ws = Workspace::Open(vbp);
    ASSERT_EQ(ws->Warnings().size(), 1u);
    EXPECT_NE(ws->Warnings()[0].find("P.vbp(2)"), std::string::npos) << ws->Warnings()[0];
    EXPECT_NE(ws->Warnings()[0].find("cannot be read"), std::string::npos);
    // A warning alone leaves nothing to save.
    EXPECT_TRUE(ws->Changes().empty());
}

#ifndef _WIN32
// A link that leads round in a loop is there by name: saying it was not
// found would send the user looking for a file that exists.
TEST(ProjectLoad, ALinkInALoopIsNamedSo) {
    TempDir dir;
    // The link names itself.
    std::filesystem::create_symlink("m.bas", dir.Path() / "m.bas");
    auto vbp = dir.Write("P.vbp", Crlf({"Type=Exe", "Module=m; m.bas"}));
    auto ws = Workspace::Open(vbp);
    ASSERT_EQ(ws->Warnings().size(), 1u);
    EXPECT_NE(
        ws->Warnings()[0].find("P.vbp(2): \"m.bas\" is a symbolic link that leads round in a loop"),
        std::string::npos)
        << ws->Warnings()[0];
}
#endif

TEST(ProjectLoad, LoadAndSaveWithoutEditsIsByteIdentical) {
    Fixture fx;
    // The binary file's write time shows whether it was rewritten.
    auto before = std::filesystem::last_write_time(fx.dir / "App/frmMain.frx");
    auto ws = Workspace::Open(fx.vbp);
    EXPECT_TRUE(ws->Changes().empty());
    // With nothing changed, Save writes no file.
    EXPECT_TRUE(ws->Save().empty());
    EXPECT_EQ(fx.dir.Read("App/App.vbp"), fx.vbpText);
    EXPECT_EQ(fx.dir.Read("App/frmMain.frm"), kForm);
    EXPECT_EQ(fx.dir.Read("App/Sub/clsThing.cls"), kClass);
    EXPECT_EQ(std::filesystem::last_write_time(fx.dir / "App/frmMain.frx"), before);
    for (const auto& c : ws->ActiveProject()->Components()) {
        if (!c->Module()) continue;
        // Serializing each module's parsed source must give back exactly the bytes read, LF-only
        // lines, mixed endings and a missing final newline included.
        EXPECT_EQ(c->Module()->Source().Serialize(), test::TempDir::ReadFile(c->File()));
    }
}

// A form's binary file is found beside it whatever the letter case of
// either name, as on the file systems VB ran on.
TEST(ProjectLoad, FindsTheBinaryFileInAnyLetterCase) {
    const struct {
        const char* Form;
        const char* Binary;
    } cases[] = {
        {"frmMain.frm", "frmMain.frx"},
        {"frmMain.frm", "FRMMAIN.FRX"},
        {"FRMMAIN.FRM", "frmMain.frx"},
        {"frmMain.frm", "frmmain.Frx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Form) + " " + c.Binary);
        TempDir dir;
        dir.Write(std::string("P/") + c.Form, kForm);
        dir.Write(std::string("P/") + c.Binary, std::string("\x01\x00", 2));
        dir.Write("P/P.vbp", Crlf({"Type=Exe", std::string("Form=") + c.Form}));
        auto ws = Workspace::Open(dir / "P/P.vbp");
        const auto& components = ws->ActiveProject()->Components();
        ASSERT_EQ(components.size(), 1u);
        // The binary file found beside the form, kept in its on-disk spelling.
        ASSERT_TRUE(components[0]->Sidecar().has_value());
        EXPECT_EQ(components[0]->Sidecar()->filename().string(), c.Binary);
    }
}

TEST(ProjectLoad, MalformedDesignerIsAnErrorNamingFileAndLine) {
    TempDir dir;
    // The Label's Begin is closed but the form's own Begin never is; the error names the form's
    // Begin line.
    dir.Write("Bad.frm", Crlf({"VERSION 5.00", "Begin VB.Form Bad ", "   Begin VB.Label l ",
                               "   End", "Attribute VB_Name = \"Bad\""}));
    auto vbp = dir.Write("P.vbp", Crlf({"Type=Exe", "Form=Bad.frm"}));
    std::string text;
    EXPECT_EQ(ErrorOf([&] { Workspace::Open(vbp); }, &text), 321);
    EXPECT_NE(text.find("Bad.frm(2)"), std::string::npos) << text;
}

TEST(ProjectLoad, GroupMakesTheStartupProjectActive) {
    TempDir dir;
    dir.Write("A/A.vbp", Crlf({"Type=Exe", "Module=m; m.bas", "Name=\"A\""}));
    dir.Write("A/m.bas", Crlf({"Attribute VB_Name = \"m\""}));
    dir.Write("B/B.vbp", Crlf({"Type=OleDll", "Name=\"B\""}));
    auto vbg = dir.Write("G.vbg", Crlf({"VBGROUP 5.0", "Project=A\\A.vbp",
                                        "StartupProject=b\\B.VBP", "Project=C\\Missing.vbp"}));
    auto ws = Workspace::Open(vbg);
    ASSERT_EQ(ws->Projects().size(), 2u);
    EXPECT_EQ(ws->ActiveProject()->Name(), "B");
    // The environment object reports the same active project.
    EXPECT_EQ(ws->VBE()->ActiveVBProject()->Name(), "B");
    ASSERT_EQ(ws->Warnings().size(), 1u);
    EXPECT_NE(ws->Warnings()[0].find("G.vbg(4)"), std::string::npos);
}

TEST(ProjectLoad, UnknownCodePageIsAnError) {
    Fixture fx;
    Workspace::Options o;
    o.CodePage = "no-such-page";
    // An unknown code page name raises error 5 when opening.
    EXPECT_EQ(ErrorOf([&] { Workspace::Open(fx.vbp, o); }), 5);
}

TEST(ProjectLoad, FileNamesDecodeWithTheCodePage) {
    TempDir dir;
    // "Модуль.bas" on disk in UTF-8; the .vbp holds it in Windows-1251.
    dir.Write("\xd0\x9c\xd0\xbe\xd0\xb4\xd1\x83\xd0\xbb\xd1\x8c.bas",
              Crlf({"Attribute VB_Name = \"M\""}));
    // The item line's file name is decoded with the code page before the file is looked up.
    auto vbp = dir.Write("P.vbp", Crlf({"Type=Exe", "Module=M; \xcc\xee\xe4\xf3\xeb\xfc.bas"}));
    Workspace::Options o;
    o.CodePage = "cp1251";
    auto ws = Workspace::Open(vbp, o);
    EXPECT_TRUE(ws->Warnings().empty());
    EXPECT_EQ(ws->ActiveProject()->Components().size(), 1u);
    // Under Windows-1252 the same bytes name another file, which is missing.
    auto other = Workspace::Open(vbp);
    EXPECT_EQ(other->Warnings().size(), 1u);
}

} // namespace
} // namespace tnwk::host
