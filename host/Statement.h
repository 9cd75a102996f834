// Lexical facts about Basic source lines that the code module model needs:
// where a physical line's code ends and its comment begins, whether it
// continues onto the next line, and what kind of statement a logical line is
// (procedure header, procedure end, declaration or other code, directive,
// blank or comment).
//
// Everything works on bytes: keywords are ASCII, letters fold as ASCII only,
// and bytes of 0x80 and above count as identifier characters so that
// identifiers in a DBCS code page stay whole.
#pragma once

#include "shell/vbide/VBIDE.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tnwk::host {

// What a physical line passes on to the next one.
enum class Carry : std::uint8_t {
    None,    // the statement ends on this line
    Code,    // code continued with " _": the next line continues the statement
    Comment, // a comment ending in " _": the next line is comment text too
};

enum class StmtClass : std::uint8_t {
    Cont,      // not a statement head: continues the statement above
    Blank,     // blank or comment only
    Directive, // #If, #ElseIf, #Else, #End If, #Const
    Code,      // any other statement (declarations outside procedures, body code inside)
    Header,    // Sub, Function or Property Get/Let/Set header
    End,       // End Sub, End Function, End Property (possibly after other statements)
    HeaderEnd, // a header and its End on one logical line ("Sub A(): End Sub")
};

enum class DirectiveKind : std::uint8_t { None, If, ElseIf, Else, EndIf, Other };

inline bool IsStructural(StmtClass c) {
    return c == StmtClass::Header || c == StmtClass::End || c == StmtClass::HeaderEnd;
}
inline bool IsTrivia(StmtClass c) {
    return c == StmtClass::Blank || c == StmtClass::Directive;
}

struct HeaderInfo {
    std::string Name; // as spelled, without a type suffix
    vbide::vbext_ProcKind Kind = vbide::vbext_pk_Proc;
};

// ASCII-only case folding: keywords and identifiers compare this way.
char FoldAscii(char c);
std::string FoldAscii(std::string_view s);
bool EqualsFolded(std::string_view a, std::string_view b);
bool IsIdentChar(unsigned char c);

// Scans one physical line. `in` is what the previous line carried;
// `atStatementStart` is true when the line begins a statement (also after a
// continuation that followed a ':'), and is updated for the next line. The
// line's code (comment and continuation marker removed) is appended to
// `code` when it is given.
Carry ScanPhysicalLine(std::string_view line, Carry in, bool& atStatementStart,
                       std::string* code = nullptr);

struct Token;
// The tokens of each statement of a line (see SplitStatements).
using StatementTokens = std::vector<std::vector<Token>>;

// Classifies a logical line from its code text (ScanPhysicalLine's output,
// continued lines joined by a space). `tokens`, when given, holds the
// statements' tokens while it works, and keeps its storage for the next call
// (a scan of many lines passes one).
StmtClass ClassifyCode(std::string_view code, DirectiveKind* directive = nullptr,
                       HeaderInfo* header = nullptr, StatementTokens* tokens = nullptr);
// The same from the tokens alone, without the shortcut that ClassifyCode takes
// for most lines (a single statement that can be neither a header nor an
// End): the reference the shortcut must agree with.
StmtClass ClassifyCodeByTokens(std::string_view code, DirectiveKind* directive = nullptr,
                               HeaderInfo* header = nullptr, StatementTokens* tokens = nullptr);

// One token of the code text: identifiers carry their type suffix.
struct Token {
    enum Kind : std::uint8_t { Word, Number, String, Punct } kind;
    std::string_view text;
};

// Splits code text into colon-separated statements of tokens.
StatementTokens SplitStatements(std::string_view code);
// The statement of `code` that begins at `from`, its tokens into `out`;
// returns where the next one begins (past its ":"), or code.size() + 1 after
// the last. With headOnly only the tokens that decide what the statement is
// are kept (a leading number, the modifiers Public, Private, Friend, Static,
// Global and Dim, and three more): memory does not grow with its length.
size_t NextStatementTokens(std::string_view code, size_t from, std::vector<Token>& out,
                           bool headOnly);
// The same into `out`, whose vectors keep their storage from call to call;
// returns how many statements (one at least) it put at its front.
size_t SplitStatementsInto(std::string_view code, StatementTokens& out);

// The name of an identifier token without its type-declaration suffix.
std::string_view StripTypeSuffix(std::string_view word);

} // namespace tnwk::host
