// Reads back the error log that the support form writes beside the program
// (<program>.ErrorLog.txt): the reports of the Run-Time Error dialog, one after
// another, each from its "Runtime Error in Project:" line to its "End Details"
// line. The text is bytes of the program's code page and stays so here.
//
// A report that is cut short (the program died while writing, the file was
// truncated) or lacks what every report holds (the error number, the
// procedure line) is kept as damaged, with its line and the reason, never
// guessed at.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tnwk {

struct LoggedValue {
    std::string Name;
    std::string Value; // as the report shows it ("(a , b)" for an array, "Missing")
};

struct LoggedReport {
    std::string File;
    long Line = 0; // of the "Runtime Error in Project:" line, from 1
    std::string Project;
    std::string Time; // as the report's "On" line gives it
    long Number = 0;
    std::string Description;
    std::string Source;
    long ProcedureLine = 0; // "Line of Procedure" (Erl); 0 when the report has none
    long LastDllError = 0;
    std::string Procedure; // the title, "Function Divide"
    std::string Module;
    std::vector<LoggedValue> Arguments;
    std::vector<LoggedValue> Variables;
    std::vector<std::string> CallStack;
    std::string Damage; // empty for a whole report; otherwise why it is not
};

// Values, error descriptions and sources are written escaped, so that one
// holding a line break stays on its line: "\\" for the backslash, "\r", "\n",
// "\t", and "\xHH" (two hex digits) for any other byte below 0x20.
std::string EscapeLogText(std::string_view text);
// The text back; a backslash that begins none of these stays as it is.
std::string UnescapeLogText(std::string_view text);

// Every report of one log's text, in the order they were written.
std::vector<LoggedReport> ReadErrorLog(std::string_view text, const std::string& file);

// One place of the program (module, procedure, line) and what was logged there.
struct LoggedPlace {
    std::string Module;
    std::string Procedure;
    long ProcedureLine = 0;
    long Count = 0;
    std::vector<std::pair<long, std::string>> Errors; // number and description, each once
    // The earliest and the latest report's time by the reports' dates (in
    // the order read where a date cannot be read).
    std::string FirstTime, LastTime;
    const LoggedReport* Last = nullptr; // the latest whole report of the place
};

// The whole reports grouped by place, the most frequent first (ties in the
// order the places first appear). Damaged reports are left out.
std::vector<LoggedPlace> SummarizeErrorLog(const std::vector<LoggedReport>& reports);

} // namespace tnwk
