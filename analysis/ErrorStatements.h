// The On Error statements of source lines, found as statements: read from
// tokens outside string literals and comments (apostrophe and Rem comments,
// and the lines a comment continues onto), in any letter case, at the start
// of a statement (a line's first, after a line number, a label, a ":", or the
// Then or Else of a one-line If), across " _" continuations.
//
// Whether a procedure "has an On Error statement" is decided here and
// nowhere else: insertion, the statistics and the coverage gate all ask
// clsProc, which reads its lines through this reader.
//
// The inserter comments out "On Error Resume Next" and "On Error Goto 0" by
// putting a comment prefix before the whole line. That is only sound when the
// statement is all the line holds (blanks, the statement, perhaps a
// comment): a label before it, other statements after a ":", a one-line If
// around it, or a continuation would be commented out with it.
#pragma once

#include "shell/basic/Scanner.h"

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
    long Line = 0;      // the line the statement starts on, as numbered by the caller
    bool Alone = false; // the statement is its line's only code, on one line
    // The label or line number of "On Error GoTo <label>", as written; empty
    // for every other statement (GoTo 0 and GoTo -1 included).
    std::string Target;
};

// Reads lines one at a time, in order; the state between lines is what a
// continuation carries. Memory does not grow with the length of a line or a
// statement, only with the statements found.
class ErrorStatementReader {
public:
    void AddLine(long number, std::string_view line);
    const std::vector<ErrorStatement>& Found() const { return found_; }

private:
    // How far the tokens of the statement at hand match "On [Local] Error ...".
    enum class Match { None, On, OnLocal, Error, Resume, GoTo, Complete, Rest };

    void Token(std::string_view token, bool continuedFromAbove);
    // `lineEnds`: the statement ends with its logical line (not at a ":").
    void EndStatement(bool lineEnds);

    std::vector<ErrorStatement> found_;
    long line_ = 0;          // the line being read
    long statementLine_ = 0; // where the statement at hand began
    basic::Carry carry_ = basic::Carry::None;
    bool scanStart_ = true; // the lexical layer's own statement start
    Match match_ = Match::None;
    bool atStart_ = true;         // the next token begins a statement
    bool firstOfLogical_ = true;  // no token yet on this logical line
    bool firstOfPhysical_ = true; // no token yet on this physical line
    bool mayBeAlone_ = false;     // the statement at hand began its line
};

// The On Error statements of `text`, its lines split at CR LF, LF or CR and
// numbered from 1.
std::vector<ErrorStatement> ErrorStatementsOf(std::string_view text);

// Adds the labels and line numbers that the line's GoTo, GoSub and Resume
// statements jump to (the lists of On ... GoTo and On ... GoSub included), as
// written, to `out`.
void AddJumpTargets(std::string_view line, std::vector<std::string>& out);

} // namespace tnwk
