// A file's header read alone (at a load that reads code only when it is
// used) is the header that reading the whole file finds.
#include "host/SourceFile.h"
#include "shell/runtime/Err.h"

#include <gtest/gtest.h>

#include <string>

namespace tnwk::host {
namespace {

// A form whose designer block reaches past `size` bytes, then the given tail.
std::string FormOf(std::size_t size, const std::string& eol, const std::string& tail) {
    std::string f = "VERSION 5.00" + eol + "Begin VB.Form frmBig " + eol;
    for (int i = 0; f.size() < size; ++i)
        f += "   Begin VB.Label lbl" + std::to_string(i) + " " + eol + "      Caption = \"x\"" +
             eol + "   End" + eol;
    return f + "End" + eol + tail;
}

struct Case {
    const char* Name;
    std::string Bytes;
};

TEST(SourceHeader, IsTheHeaderTheWholeFileHas) {
    const std::string attr = "Attribute VB_Name = \"frmBig\"\r\n";
    const std::string code = "Option Explicit\r\nPrivate Sub Form_Load()\r\nEnd Sub\r\n";
    // A continued Attribute line around the first prefix's end (16 KiB).
    std::string straddling = "Attribute VB_Name = \"modLong\"\r\n";
    while (straddling.size() < (16u << 10) - 20)
        straddling += "Attribute VB_Ext_KEY = \"k\", \"v\"\r\n";
    straddling += "Attribute VB_Description = \"one \" & _\r\n    \"two\"\r\n" + code;
    const Case cases[] = {
        {"SmallForm", FormOf(100, "\r\n", attr + code)},
        {"DesignerPastSeveralPrefixes", FormOf(300u << 10, "\r\n", attr + code)},
        {"LfOnly", FormOf(40u << 10, "\n", "Attribute VB_Name = \"frmBig\"\nSub A()\nEnd Sub\n")},
        {"HeaderOnly", FormOf(20u << 10, "\r\n", attr)},
        {"ContinuedAttributeAtThePrefixEnd", straddling},
        {"ClassWithoutCode", "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1\r\nEND\r\n" + attr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const SourceFile whole = SourceFile::Parse(c.Bytes, "f.frm");
        const SourceFile header = SourceFile::ParseHeader(c.Bytes, "f.frm");
        EXPECT_EQ(header.AttributeName(), whole.AttributeName());
        EXPECT_EQ(header.DesignerClass(), whole.DesignerClass());
        EXPECT_EQ(header.DesignerName(), whole.DesignerName());
        EXPECT_EQ(header.Code().CountOfLines(), 0);
        // The same lines: the header alone is where the whole file's code begins.
        const std::string h = header.Serialize();
        EXPECT_EQ(c.Bytes.substr(0, h.size()), h);
        const long headerLines = static_cast<long>(std::count(h.begin(), h.end(), '\n'));
        if (whole.Code().CountOfLines() > 0)
            EXPECT_EQ(whole.FileLinesOfCode()[1], headerLines + 1);
        else
            EXPECT_EQ(h, c.Bytes);
    }
}

TEST(SourceHeader, ADesignerBlockWithoutEndIsNamedAsTheWholeFileNamesIt) {
    std::string bytes = FormOf(40u << 10, "\r\n", "");
    bytes.resize(bytes.rfind("End\r\n")); // the form's own End is gone
    try {
        SourceFile::ParseHeader(bytes, "f.frm");
        FAIL() << "no error";
    } catch (const VBError& e) {
        EXPECT_EQ(e.Number, 321);
        EXPECT_NE(e.Description.find("f.frm(2)"), std::string::npos) << e.Description;
    }
}

} // namespace
} // namespace tnwk::host
