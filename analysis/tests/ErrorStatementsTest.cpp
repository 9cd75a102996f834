// The On Error statements the reader finds, line by line. Most lines are
// passed over without being taken into tokens (no word On in them); these
// rows hold the cases where that shortcut could go wrong.
#include "analysis/ErrorStatements.h"

#include <gtest/gtest.h>

#include <string>

namespace tnwk {
namespace {

std::string Summary(std::string_view text) {
    std::string out;
    for (const ErrorStatement& s : ErrorStatementsOf(text)) {
        out += out.empty() ? "" : "; ";
        out += std::to_string(s.Line) + ":";
        out += s.Kind == ErrorStatementKind::ResumeNext ? "ResumeNext"
               : s.Kind == ErrorStatementKind::GotoZero ? "GotoZero"
                                                        : "Other";
        if (s.Alone) out += ":alone";
        if (!s.Target.empty()) out += ":" + s.Target;
    }
    return out;
}

struct Row {
    const char* Name;
    const char* Text;
    const char* Found;
};

const Row kRows[] = {
    {"AfterALineWithoutOn", "    Dim total As Long, count As Integer\r\n    On Error Resume Next",
     "2:ResumeNext:alone"},
    {"FarIntoALongLine", "    If failed(1, 2, 3) Then On Error GoTo Handler", "1:Other:Handler"},
    {"LowerCaseAfterColon", "10 x = Len(s): on error goto 0", "1:GotoZero"},
    {"OnEndsTheCodeOfALine", "    x = 1: On _\r\n        Error Resume Next", "1:ResumeNext"},
    {"StatementGoesOnOntoLinesWithoutOn", "    On _\r\n        Error _\r\n        GoTo Handler",
     "1:Other:Handler"},
    {"NamesHoldingOnAreNoStatement", "    Dim Onward As Long, lOn As Long\r\n    Upon = Long1", ""},
    {"InStringAndComment", "    s = \"On Error Resume Next\" ' On Error GoTo 0", ""},
    {"AfterACompleteStatementThatWentOn", "    On Error Resume Next: x = 1\r\n    y = 2",
     "1:ResumeNext"},
};

class ErrorStatementsOfText : public testing::TestWithParam<Row> {};

TEST_P(ErrorStatementsOfText, FindsWhatTheTokensHold) {
    EXPECT_EQ(Summary(GetParam().Text), GetParam().Found) << GetParam().Text;
}

INSTANTIATE_TEST_SUITE_P(Reader, ErrorStatementsOfText, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& row) { return row.param.Name; });

} // namespace
} // namespace tnwk
