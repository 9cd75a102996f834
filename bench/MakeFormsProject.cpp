// Writes a deterministic synthetic VB6 project of about N lines shaped like
// the projects users have: mostly forms, each with a designer block of a few
// hundred lines (nested frames, arrays of controls, BeginProperty blocks of
// fonts and list images) before its code, and an .frx companion of tens to
// hundreds of kilobytes of binary data; a few modules and classes; event
// procedures; long lines (SQL text, long argument lists, 80 to 200
// characters); `#If` around declarations; every third file with LF line
// ends, the others CR LF.
//
//   tnwk_bench_forms DIR LINES
//
// Prints the number of lines written, the bytes of code and of companions.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// This caps each file's line target: main passes the smaller of this and the lines still needed.
constexpr long kLinesPerForm = 2400;

// xorshift64*: the same project on every machine and every run.
struct Random {
    // The state must start nonzero, because a zero state stays zero under these shifts. main seeds
    // it with a fixed constant.
    std::uint64_t State;
    std::uint64_t Next() {
        State ^= State >> 12;
        State ^= State << 25;
        State ^= State >> 27;
        return State * 2685821657736338717ULL;
    }
    // n must be positive. The result runs from 0 to n - 1, so Below(2) gives 0 or 1.
    long Below(long n) { return static_cast<long>(Next() % static_cast<std::uint64_t>(n)); }
};

struct Writer {
    // Out and Lines belong to the caller, whose loops stop on the shared line count.
    std::string& Out;
    long& Lines;
    const char* Eol;
    void operator()(const std::string& text) const {
        Out += text;
        Out += Eol;
        ++Lines;
    }
};

// An offset into the companion as the designer writes it: "frmX.frx":04A2.
std::string FrxRef(const std::string& form, long offset) {
    char hex[16];
    // %04lX gives at least four upper-case hex digits. For example, FrxRef("frmX", 1186) yields
    // "frmX.frx":04A2 in quotes.
    std::snprintf(hex, sizeof hex, "%04lX", offset);
    return "\"" + form + ".frx\":" + hex;
}

std::string Pad(int depth) {
    // Each nesting level adds three spaces.
    return std::string(static_cast<size_t>(depth) * 3, ' ');
}

// `Name = value` as the designer writes it: the name padded to 16.
std::string Prop(int depth, const std::string& name, const std::string& value) {
    // For example, Prop(1, "Caption", v) gives three spaces, Caption padded with nine spaces to 16
    // characters, then "=   " and v. A name of 16 characters or more gets no padding.
    std::string s = Pad(depth) + name;
    if (name.size() < 16) s.append(16 - name.size(), ' ');
    return s + "=   " + value;
}

void Font(const Writer& line, int depth, Random& rnd) {
    line(Pad(depth) + "BeginProperty Font {0BE35203-8F91-11CE-9DE3-00AA004BB851} ");
    line(Prop(depth + 1, "Name", rnd.Below(2) ? "\"MS Sans Serif\"" : "\"Tahoma\""));
    line(Prop(depth + 1, "Size", "8.25"));
    line(Prop(depth + 1, "Charset", "0"));
    line(Prop(depth + 1, "Weight", rnd.Below(4) ? "400" : "700"));
    line(Prop(depth + 1, "Underline", "0   'False"));
    line(Prop(depth + 1, "Italic", "0   'False"));
    line(Prop(depth + 1, "Strikethrough", "0   'False"));
    line(Pad(depth) + "EndProperty");
}

// One control, perhaps a container of others; `frx` advances through the
// companion as the properties that live there are written.
void Control(const Writer& line, const std::string& form, int depth, int& index, long& frx,
             Random& rnd, std::vector<std::string>& events) {
    static const char* const kinds[] = {"VB.TextBox",    "VB.CommandButton", "VB.Label",
                                        "VB.ComboBox",   "VB.CheckBox",      "MSComctlLib.ListView",
                                        "VB.PictureBox", "VB.Frame"};
    // Depths 1 and 2 may draw all eight kinds, but deeper levels never draw kind 7 (Frame). Since
    // a picture box holds children only at depth 1, no control deeper than depth 3 is written.
    const int kind = static_cast<int>(rnd.Below(depth < 3 ? 8 : 7));
    static const char* const prefixes[] = {"txt", "cmd", "lbl", "cbo", "chk", "lvw", "pic", "fra"};
    // The name takes the index before the increment, and TabIndex takes it after, so both run in
    // order across the whole form.
    const std::string name = std::string(prefixes[kind]) + "Field" + std::to_string(index++);
    // Only text boxes, command buttons and labels can be arrays, with a 1 in 4 chance. Arrays get
    // Index = 0 and event procedures with an Index argument.
    const bool array = kind < 3 && rnd.Below(4) == 0;
    line(Pad(depth) + "Begin " + kinds[kind] + " " + name);
    if (kind == 1 || kind == 2 || kind == 4 || kind == 7)
        line(Prop(depth + 1, "Caption", "\"&" + name + " of the order entry\""));
    line(Prop(depth + 1, "Height", std::to_string(285 + rnd.Below(3000))));
    if (array) line(Prop(depth + 1, "Index", "0"));
    line(Prop(depth + 1, "Left", std::to_string(rnd.Below(9000))));
    line(Prop(depth + 1, "TabIndex", std::to_string(index)));
    line(Prop(depth + 1, "Top", std::to_string(rnd.Below(7000))));
    line(Prop(depth + 1, "Width", std::to_string(615 + rnd.Below(5000))));
    if (kind == 0 || kind == 3) line(Prop(depth + 1, "Text", "\"\""));
    // Each combo box's ItemData and List are written at the current companion offset, which then
    // moves 40 and 120 bytes on. The next reference therefore points past this control's data.
    if (kind == 3) {
        line(Prop(depth + 1, "ItemData", FrxRef(form, frx)));
        frx += 40;
        line(Prop(depth + 1, "List", FrxRef(form, frx)));
        frx += 120;
    }
    if (kind == 6) {
        line(Prop(depth + 1, "Picture", FrxRef(form, frx)));
        // A picture reserves 8000 bytes of the companion.
        frx += 8000;
    }
    if (kind == 5) {
        line(Prop(depth + 1, "View", "3"));
        line(Prop(depth + 1, "LabelEdit", "1"));
        line(Prop(depth + 1, "_Version", "393217"));
        Font(line, depth + 1, rnd);
        // The list view gets 3 to 8 column headers, each in its own nested BeginProperty block.
        const long columns = 3 + rnd.Below(6);
        line(Pad(depth + 1) +
             "BeginProperty ColumnHeaders {C28A7041-0C32-11D0-9B39-00A0C90F29FC} ");
        line(Prop(depth + 2, "NumItems", std::to_string(columns)));
        for (long c = 1; c <= columns; ++c) {
            line(Pad(depth + 2) + "BeginProperty ColumnHeader(" + std::to_string(c) +
                 ") {BDD1F052-858B-11D1-B16A-00C0F0283628} ");
            line(Prop(depth + 3, "Text", "\"Column " + std::to_string(c) + "\""));
            line(Prop(depth + 3, "Object.Width", std::to_string(1000 + rnd.Below(2000))));
            line(Pad(depth + 2) + "EndProperty");
        }
        line(Pad(depth + 1) + "EndProperty");
    } else if (rnd.Below(3) == 0) {
        Font(line, depth + 1, rnd);
    }
    // Frames always hold children, and picture boxes hold them only at depth 1, with 2 to 9
    // children each. The recursion shares index, frx and events with the parent, so names, offsets
    // and events keep running.
    if (kind == 7 || (kind == 6 && depth < 2)) {
        const long children = 2 + rnd.Below(8);
        for (long c = 0; c < children; ++c)
            Control(line, form, depth + 1, index, frx, rnd, events);
    }
    line(Pad(depth) + "End");
    const std::string args = array ? "Index As Integer" : "";
    // Events are recorded only for text boxes, buttons, combo boxes and list views. A combo box's
    // Click never takes Index because combo boxes are never made arrays.
    switch (kind) {
    case 0:
        events.push_back(name + "_Change(" + args + ")");
        events.push_back(name + "_KeyPress(" + std::string(array ? "Index As Integer, " : "") +
                         "KeyAscii As Integer)");
        break;
    case 1:
        events.push_back(name + "_Click(" + args + ")");
        break;
    case 3:
        events.push_back(name + "_Click()");
        break;
    case 5:
        events.push_back(name + "_ItemClick(ByVal Item As MSComctlLib.ListItem)");
        events.push_back(name + "_ColumnClick(ByVal ColumnHeader As MSComctlLib.ColumnHeader)");
        break;
    default:
        break;
    }
}

// The body of an event procedure or a routine of the form's own, with the
// long lines real code has.
void Body(const Writer& line, Random& rnd, long seed) {
    const std::string n = std::to_string(seed);
    line("    Dim rs As ADODB.Recordset, sql As String, i As Long");
    line("    Dim total As Currency");
    // Every fifth seed gets On Error Resume Next.
    if (seed % 5 == 0) line("    On Error Resume Next");
    line("");
    // The SQL text spans two lines joined by " _", giving lines well past 100 characters.
    line("    sql = \"SELECT o.OrderId, o.CustomerId, c.Name, o.Total, o.Created FROM Orders o \" "
         "& _");
    line("          \"INNER JOIN Customers c ON c.CustomerId = o.CustomerId WHERE o.Region = \" & "
         "CStr(mRegion) & \" AND o.Status IN (1, 2, 5) ORDER BY o.Created DESC\"");
    line("    Set rs = gConnection.Execute(sql)");
    line("    Do While Not rs.EOF");
    line("        total = total + rs!Total: i = i + 1");
    line("        If i Mod 100 = 0 Then lblStatus.Caption = \"Reading order \" & CStr(i) & \" of "
         "the "
         "region's open orders, please wait\": DoEvents");
    line("        rs.MoveNext");
    line("    Loop");
    // Between 0 and 13 LogActivity lines vary the body's length.
    const long extra = rnd.Below(14);
    for (long k = 0; k < extra; ++k)
        line("    Call LogActivity(Me.Name, \"step " + n + "." + std::to_string(k) +
             "\", total, i, Format$(Now, \"yyyy-mm-dd hh:nn:ss\"), mUserName, mWorkstation)");
    line("    Select Case i");
    line("    Case 0");
    line("        MsgBox \"No open orders were found for this region.\", vbInformation, App.Title");
    line("    Case Else");
    line("        lblTotal.Caption = Format$(total, \"#,##0.00\")");
    line("    End Select");
    line("    rs.Close");
}

void Form(const std::filesystem::path& dir, const std::string& name, long target, bool lf,
          Random& rnd, long& seed, long& lines, std::string& text, long& frxBytes) {
    // lines counts only this file's lines, since main passes 0. It therefore drives both the
    // designer limit and the code target.
    const Writer line{text, lines, lf ? "\n" : "\r\n"};
    line("VERSION 5.00");
    line("Object = \"{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0\"; \"MSCOMCTL.OCX\"");
    line("Begin VB.Form " + name);
    line(Prop(1, "BorderStyle", "1  'Fixed Single"));
    line(Prop(1, "Caption", "\"" + name + "\""));
    line(Prop(1, "ClientHeight", std::to_string(6000 + rnd.Below(3000))));
    line(Prop(1, "ClientLeft", "45"));
    line(Prop(1, "ClientTop", "330"));
    line(Prop(1, "ClientWidth", std::to_string(9000 + rnd.Below(3000))));
    long frx = 0;
    // The icon sits at offset 0 and reserves the first 2000 bytes.
    line(Prop(1, "Icon", FrxRef(name, 0)));
    frx += 2000;
    line(Prop(1, "LinkTopic", "\"Form1\""));
    line(Prop(1, "MaxButton", "0   'False"));
    line(Prop(1, "ScaleHeight", "6000"));
    line(Prop(1, "ScaleWidth", "9000"));
    line(Prop(1, "StartUpPosition", "1  'CenterOwner"));
    Font(line, 1, rnd);
    std::vector<std::string> events = {"Form_Load()", "Form_Unload(Cancel As Integer)",
                                       "Form_Resize()"};
    int index = 0;
    // The designer stops once 200 to 699 lines are written. Each Control call writes a whole tree,
    // so it can overshoot that limit.
    const long designerLines = 200 + rnd.Below(500);
    while (lines < designerLines)
        Control(line, name, 1, index, frx, rnd, events);
    line("End");
    line("Attribute VB_Name = \"" + name + "\"");
    line("Attribute VB_GlobalNameSpace = False");
    line("Attribute VB_Creatable = False");
    line("Attribute VB_PredeclaredId = True");
    line("Attribute VB_Exposed = False");
    line("Option Explicit");
    line("");
    line("#If DEBUG_TRACE Then");
    line("Private Declare Function OutputDebugString Lib \"kernel32\" Alias \"OutputDebugStringA\" "
         "(ByVal lpOutputString As String) As Long");
    line("#End If");
    line("Private mRegion As Long, mUserName As String, mWorkstation As String");
    line("Public Event Saved(ByVal OrderId As Long, ByVal Total As Currency)");
    line("");
    size_t e = 0;
    // Event procedures come first, in the order collected: the three form events, then each
    // control's. After that come Recalculate functions. A whole procedure is written each time, so
    // the file can pass its target.
    while (lines < target) {
        ++seed;
        if (e < events.size()) {
            line("Private Sub " + events[e++]);
            Body(line, rnd, seed);
            line("End Sub");
        } else {
            const std::string n = std::to_string(seed);
            line("' Recalculates the totals of the region's orders and the customer's balance "
                 "for the report of step " +
                 n + ".");
            line("Private Function Recalculate" + n +
                 "(ByVal regionId As Long, ByVal customerId As Long, ByRef balance As Currency, _");
            line("                               Optional ByVal includeClosed As Boolean = False) "
                 "As Currency");
            Body(line, rnd, seed);
            line("    Recalculate" + n + " = total");
            line("End Function");
        }
        line("");
    }
    // The companion: the pictures and lists the properties point into, and
    // some more (real .frx files hold more than the offsets show).
    frx += rnd.Below(600000);
    std::vector<char> bytes(static_cast<size_t>(frx));
    // The buffer is filled eight bytes per random value. When frx is not a multiple of 8, the last
    // few bytes keep the zero the vector started with.
    for (size_t i = 0; i + 8 <= bytes.size(); i += 8) {
        const std::uint64_t v = rnd.Next();
        for (int b = 0; b < 8; ++b)
            bytes[i + static_cast<size_t>(b)] = static_cast<char>(v >> (8 * b));
    }
    std::ofstream(dir / (name + ".frx"), std::ios::binary).write(bytes.data(), frx);
    frxBytes += frx;
}

void Module(const std::string& name, bool isClass, long target, bool lf, Random& rnd, long& seed,
            long& lines, std::string& text) {
    const Writer line{text, lines, lf ? "\n" : "\r\n"};
    // Classes get the VERSION/BEGIN/END header. Standard modules start directly with their
    // Attribute line.
    if (isClass) {
        line("VERSION 1.0 CLASS");
        line("BEGIN");
        line("  MultiUse = -1  'True");
        line("END");
    }
    line("Attribute VB_Name = \"" + name + "\"");
    line("Option Explicit");
    line("Public gConnection As ADODB.Connection");
    line("");
    // Lookup functions are added until the target is reached, each written whole, so the file can
    // pass it.
    while (lines < target) {
        ++seed;
        const std::string n = std::to_string(seed);
        line("Public Function Lookup" + n +
             "(ByVal key As String, Optional ByVal fallback As Variant, Optional ByVal region As "
             "Long = -1) As Variant");
        Body(line, rnd, seed);
        line("    Lookup" + n + " = total");
        line("End Function");
        line("");
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DIR LINES\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path dir = argv[1];
    // A non-numeric LINES makes atol return 0, which the check below rejects.
    const long target = std::atol(argv[2]);
    if (target <= 0) {
        std::fprintf(stderr, "%s: LINES must be positive\n", argv[0]);
        return 2;
    }
    fs::create_directories(dir);
    // A fixed seed and a single generator drawn in a fixed order give the same files on every run.
    Random rnd{0x9E3779B97F4A7C15ULL};
    std::string vbp = "Type=Exe\r\nReference=*\\G{00000205-0000-0010-8000-00AA006D2EA4}#2.5#0#..\\"
                      "msado25.tlb#Microsoft ActiveX Data Objects 2.5 Library\r\n";
    long total = 0, code = 0, companions = 0, seed = 0;
    // One module or class for every 25 forms, as in the projects measured.
    for (long f = 1; total < target; ++f) {
        const bool lf = f % 3 == 0;
        long lines = 0;
        std::string text;
        // The last file gets what remains. A form still writes its whole designer block first, so
        // the total can pass LINES.
        const long size = std::min(kLinesPerForm, target - total);
        std::string name, file;
        if (f % 25 == 0) {
            const bool isClass = f % 50 == 0;
            name = (isClass ? "clsService" : "modData") + std::to_string(f);
            file = name + (isClass ? ".cls" : ".bas");
            Module(name, isClass, size, lf, rnd, seed, lines, text);
            vbp += std::string(isClass ? "Class=" : "Module=") + name + "; " + file + "\r\n";
        } else {
            name = "frmOrder" + std::to_string(f);
            file = name + ".frm";
            Form(dir, name, size, lf, rnd, seed, lines, text, companions);
            vbp += "Form=" + file + "\r\n";
        }
        // Writing in binary keeps each file's chosen LF or CR LF line ends as written.
        std::ofstream(dir / file, std::ios::binary) << text;
        total += lines;
        code += static_cast<long>(text.size());
    }
    vbp += "Startup=\"frmOrder1\"\r\nName=\"FormsShaped\"\r\n";
    std::ofstream(dir / "FormsShaped.vbp", std::ios::binary) << vbp;
    // The three numbers printed are the lines counted, the bytes of the code files, and the bytes
    // of the companions.
    std::printf("%ld %ld %ld\n", total, code, companions);
    return 0;
}
