// The On Error statements of a source line, found as statements: words
// outside string literals and comments, in any letter case.
//
// The inserter comments out "On Error Resume Next" and "On Error Goto 0" by
// putting a comment prefix before the whole line. That is only sound when the
// statement is all the line holds (blanks, the statement, perhaps a
// comment): a label before it, other statements after a ":", a one-line If
// around it, or a continuation would be commented out with it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tnwk {

enum class ErrorStatementKind {
    ResumeNext, // On Error Resume Next
    GotoZero,   // On Error GoTo 0
    Other,      // On Error GoTo <label>, On Error Resume <label>, ...
};

struct ErrorStatement {
    ErrorStatementKind Kind = ErrorStatementKind::Other;
    bool Alone = false; // the line holds nothing else but blanks and a comment
};

// `line` is one physical line; a line that continues (" _") or is continued
// from the line above is never Alone (pass continuedFromAbove for the latter).
std::vector<ErrorStatement> ErrorStatementsOfLine(std::string_view line,
                                                  bool continuedFromAbove = false);

// Adds the labels and line numbers that the line's GoTo, GoSub and Resume
// statements jump to (the lists of On ... GoTo and On ... GoSub included), as
// written, to `out`.
void AddJumpTargets(std::string_view line, std::vector<std::string>& out);

} // namespace tnwk
