#include "host/DesignerBlock.h"
#include "host/tests/TestUtil.h"

#include "host/AtomicFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>

namespace tnwk::host {
namespace {

using test::Crlf;
using test::TempDir;

TEST(DesignerBlock, NamesTheControlsOfRealFormFilesByAsciiRules) {
    struct Case {
        const char* file;
        std::string text;
        std::vector<std::string> controls;
        size_t blockLines; // lines before the first Attribute line
    };
    const std::vector<Case> cases = {
        {"frmMain.frm",
         Crlf({"VERSION 5.00", "Begin VB.Form frmMain ", "   Caption = \"Main\"",
               "   Begin VB.CommandButton cmdOK ", "   End", "   Begin VB.Frame fra_1 ",
               "      Begin VB.TextBox txtName ", "      End", "   End", "End",
               "Attribute VB_Name = \"frmMain\"", "Private Sub Form_Load()",
               "Begin VB.Label NotAControl", "End Sub"}),
         {"cmdOK", "fra_1", "txtName"},
         10},
        // Names stop at the first byte beyond ASCII (Windows-1252 here),
        // whatever the locale says of it; a control array is listed once.
        {"ctlGauge.ctl",
         Crlf({"VERSION 5.00", "Begin VB.UserControl ctlGauge ", "   Begin VB.Label lbl\xE9t\xE9 ",
               "   End", "   Begin VB.Label lblPart ", "      Index = 0", "   End",
               "   Begin VB.Label lblPart ", "      Index = 1", "   End", "End",
               "Attribute VB_Name = \"ctlGauge\""}),
         {"lbl", "lblPart"},
         11},
        // Lower-case keywords, tabs, a line ending in LF alone; a class has
        // no controls.
        {"pgOptions.pag",
         "VERSION 5.00\nbegin VB.PropertyPage pgOptions\n\tbegin VB.CheckBox chkOn\n\tEnd\nEnd\n"
         "attribute VB_Name = \"pgOptions\"\n",
         {"chkOn"},
         5},
        {"clsA.cls",
         Crlf({"VERSION 1.0 CLASS", "BEGIN", "  MultiUse = -1", "END",
               "Attribute VB_Name = \"clsA\""}),
         {},
         4},
    };
    // A locale in which bytes beyond ASCII are letters, where there is one.
    const char* const locale = std::setlocale(LC_CTYPE, "en_US.ISO-8859-1");
    TempDir dir;
    for (const Case& c : cases) {
        const std::string bytes = *ReadFileBytes(dir.Write(c.file, c.text));
        EXPECT_EQ(DesignerControlNames(bytes), c.controls) << c.file;
        const std::string block = DesignerBlock(bytes);
        EXPECT_EQ(bytes.compare(0, block.size(), block), 0) << c.file;
        EXPECT_EQ(static_cast<size_t>(std::count(block.begin(), block.end(), '\n')), c.blockLines)
            << c.file;
    }
    if (locale) std::setlocale(LC_CTYPE, "C");
}

} // namespace
} // namespace tnwk::host
