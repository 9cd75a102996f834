// Writes a deterministic synthetic VB6 project of about N lines into a folder:
// standard modules and classes of about 2,000 lines each, made of procedures
// of the kinds real projects hold (arguments, local variables, Resume Next,
// handlers of their own, continued lines, comments, property accessors).
// A third argument sets the module size instead (one module of 100,000 lines
// shows whether the cost of an edit grows with the module).
//
//   tnwk_bench_project DIR LINES [LINES_PER_MODULE]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// This can be overridden by the optional third argument.
constexpr long kDefaultLinesPerModule = 2000;

// Appends CR LF-terminated lines to a module's text and counts them.
struct Writer {
    std::string& Out;
    long& Lines;
    void operator()(const std::string& text) const {
        Out += text;
        Out += "\r\n";
        ++Lines;
    }
};

// One procedure of about 24 lines; `seed` picks its shape.
void Procedure(std::string& out, long& lines, long seed) {
    const std::string n = std::to_string(seed);
    const Writer line{out, lines};
    line("' Computes step " + n + " of the ledger run.");
    switch (seed % 4) {
    case 0:
        line("Public Function Calc" + n + "(ByVal a As Long, ByVal b As Long, _");
        line("                       Optional ByVal scale As Double = 1) As Double");
        break;
    case 1:
        line("Private Sub Step" + n + "(ByRef items() As String, ByVal count As Integer)");
        break;
    case 2:
        line("Public Function Name" + n + "(ByVal id As Long) As String");
        break;
    default:
        line("Friend Sub Apply" + n + "(ByVal target As Object, ByVal value As Variant)");
        break;
    }
    line("    Dim i As Long, total As Double");
    line("    Dim label As String");
    line("    Static calls As Long");
    if (seed % 5 == 0) line("    On Error Resume Next");
    if (seed % 7 == 0) line("    On Error GoTo Failed");
    line("");
    line("    calls = calls + 1");
    line("    For i = 1 To 10");
    line("        total = total + i * " + n);
    line("        If total > 1000 Then Exit For");
    line("    Next");
    line("    label = \"step \" & calls & \": \" & _");
    line("            Format$(total, \"0.00\")");
    line("    Select Case calls Mod 3");
    line("    Case 0");
    line("        Debug.Print label");
    line("    Case Else");
    line("        label = vbNullString");
    line("    End Select");
    if (seed % 7 == 0) {
        // Cases 0 and 2 write Functions, so their Exit and End lines must say Function.
        line("    Exit " + std::string(seed % 4 == 0 || seed % 4 == 2 ? "Function" : "Sub"));
        line("Failed:");
        line("    Debug.Print Err.Description");
    }
    line(seed % 4 == 0 || seed % 4 == 2 ? "End Function" : "End Sub");
    line("");
}

// This writes a Get and Let pair named Value<seed>, both reading or writing the m_Value field
// declared at the head of every module.
void Property(std::string& out, long& lines, long seed) {
    const std::string n = std::to_string(seed);
    const Writer line{out, lines};
    line("Public Property Get Value" + n + "() As Long");
    line("    Value" + n + " = m_Value");
    line("End Property");
    line("");
    line("Public Property Let Value" + n + "(ByVal v As Long)");
    line("    If v < 0 Then Err.Raise 5");
    line("    m_Value = v");
    line("End Property");
    line("");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s DIR LINES [LINES_PER_MODULE]\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path dir = argv[1];
    const long target = std::atol(argv[2]);
    const long perModule = argc == 4 ? std::atol(argv[3]) : kDefaultLinesPerModule;
    if (target <= 0 || perModule <= 0) {
        std::fprintf(stderr, "%s: LINES and LINES_PER_MODULE must be positive\n", argv[0]);
        return 2;
    }
    fs::create_directories(dir);

    std::string vbp = "Type=Exe\r\n";
    long total = 0;
    long seed = 1;
    for (long m = 1; total < target; ++m) {
        // Every third module is a class.
        const bool isClass = m % 3 == 0;
        const std::string name = (isClass ? "clsPart" : "modPart") + std::to_string(m);
        std::string text;
        long lines = 0;
        if (isClass) {
            text = "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\n"
                   "Attribute VB_Name = \"" +
                   name +
                   "\"\r\nAttribute VB_GlobalNameSpace = False\r\n"
                   "Attribute VB_Creatable = True\r\nAttribute VB_PredeclaredId = False\r\n"
                   "Attribute VB_Exposed = False\r\n";
        } else {
            text = "Attribute VB_Name = \"" + name + "\"\r\n";
        }
        text += "Option Explicit\r\nPrivate m_Value As Long\r\n";
        text += "Private Declare Function GetTickCount Lib \"kernel32\" () As Long\r\n\r\n";
        // Only the four lines just appended are counted. The class header and Attribute lines are
        // not, so files are longer than the printed total.
        lines += 4;
        // limit is the smaller of the module size and the lines still needed. Whole procedures are
        // written each time, so a module can pass it.
        const long limit = std::min(perModule, target - total);
        while (lines < limit) {
            // In classes, seeds divisible by 3 become property pairs. Because seed runs across all
            // modules, every generated name is unique in the project.
            if (isClass && seed % 3 == 0)
                Property(text, lines, seed);
            else
                Procedure(text, lines, seed);
            ++seed;
        }
        std::ofstream(dir / (name + (isClass ? ".cls" : ".bas")), std::ios::binary) << text;
        vbp += std::string(isClass ? "Class=" : "Module=") + name + "; " + name +
               (isClass ? ".cls" : ".bas") + "\r\n";
        total += lines;
    }
    vbp += "Startup=\"(None)\"\r\nName=\"Synthetic\"\r\n";
    std::ofstream(dir / "Synthetic.vbp", std::ios::binary) << vbp;
    // The printed total counts only the lines the writers counted.
    std::printf("%ld\n", total);
    return 0;
}
