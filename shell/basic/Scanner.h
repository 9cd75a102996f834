// The lexical layer of Basic source text: character classes, where a
// physical line's code ends and its comment begins, line continuations,
// tokens, statements separated by colons, and the label or line number at
// the head of a line.
//
// Everything works on bytes of the project's code page: keywords are ASCII
// and fold as ASCII only (shell/runtime/AsciiCase.h), and bytes of 0x80 and
// above count as identifier characters, so that identifiers in a DBCS code
// page stay whole. Results are views into the caller's text; nothing is
// allocated per token.
//
// The rules, as VB reads a line:
//  - An apostrophe outside a string literal begins a comment, and so does
//    the word Rem where a statement may begin: at the head of a line, after a
//    line number there, after a ":", and after the Then or Else of a one-line
//    If ("Remark" is a name, not a comment).
//  - A string literal runs to its closing quote; a doubled quote stays inside.
//  - A line whose code (or comment) ends in a blank and "_" continues on the
//    next line; a comment continued so makes the next line comment text too.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace tnwk::basic {

namespace detail {
constexpr std::array<bool, 256> MakeIdentTable() {
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[static_cast<std::size_t>(c)] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                         (c >= '0' && c <= '9') || c == '_' || c >= 0x80;
    return t;
}
inline constexpr std::array<bool, 256> kIdent = MakeIdentTable();
} // namespace detail

// Letters, digits, "_" and every byte of 0x80 and above.
constexpr bool IsIdentChar(unsigned char c) {
    return detail::kIdent[c];
}
constexpr bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
// The type-declaration characters that may end an identifier or a number.
constexpr bool IsTypeSuffix(char c) {
    return c == '%' || c == '&' || c == '!' || c == '#' || c == '@' || c == '$';
}

// True when `text` ends in a blank, "_" and optional trailing blanks (or a
// CR): the continuation marker. Sets *marker to the position of the "_".
bool EndsWithContinuation(std::string_view text, std::size_t* marker = nullptr);

// The word Rem (any letter case, a whole word) at `at`; whether a statement
// may begin there is the caller's question.
bool IsRemAt(std::string_view line, std::size_t at);

// What a physical line passes on to the next one.
enum class Carry : std::uint8_t {
    None,    // the statement ends on this line
    Code,    // code continued with " _": the next line continues the statement
    Comment, // a comment ending in " _": the next line is comment text too
};

struct PhysicalLine {
    // The line's code is [0, CodeEnd): without its comment, and without the
    // continuation marker when the code continues. 0 on a line that a comment
    // continues onto.
    std::size_t CodeEnd = 0;
    // Where the comment begins (the apostrophe or Rem); npos when there is
    // none; 0 on a line that a comment continues onto.
    std::size_t CommentAt = std::string_view::npos;
    Carry Out = Carry::None;
};

// Scans one physical line. `in` is what the previous line carried;
// `atStatementStart` is true when the line begins a statement (also after a
// continuation that followed a ":" or a one-line If's Then), and is updated
// for the next line.
PhysicalLine ScanLine(std::string_view line, Carry in, bool& atStatementStart);

// ScanLine, the line's code appended to `code` when it is given.
Carry ScanPhysicalLine(std::string_view line, Carry in, bool& atStatementStart,
                       std::string* code = nullptr);

// The code of a single line read on its own (no line above carries into it):
// without its comment and its continuation marker.
std::string_view CodeOfLine(std::string_view line);

// `text` (lines broken by CR LF, LF or CR) with every comment taken out as
// above; the line breaks and every byte of code stay, so a line a comment
// continues onto is left empty.
std::string WithoutComments(std::string_view text);
// The same into `out` (which must not hold `text`), reusing its buffer.
void WithoutCommentsInto(std::string_view text, std::string& out);

// One token of code text (comments already removed): identifiers carry their
// type suffix, and a bracketed name ("[Sub]") is one word.
struct Token {
    enum Kind : std::uint8_t { Word, Number, String, Punct } kind;
    std::string_view text;
};

// The end of the token that begins at `at` (not a blank) and its kind. A
// string literal that is not closed runs to the end of the code.
inline std::size_t TokenEnd(std::string_view code, std::size_t at, Token::Kind& kind);

// The tokens of code text one after another, blanks skipped; ":" comes back
// as a Punct token like every other character that is no word.
class TokenReader {
public:
    explicit TokenReader(std::string_view code) : code_(code) {}
    inline bool Next(Token& t);
    std::size_t Pos() const { return at_; } // where the next token is looked for

private:
    std::string_view code_;
    std::size_t at_ = 0;
};

// The tokens of each colon-separated statement of code text.
using StatementTokens = std::vector<std::vector<Token>>;

// Splits code text into colon-separated statements of tokens.
StatementTokens SplitStatements(std::string_view code);
// The statement of `code` that begins at `from`, its tokens into `out`;
// returns where the next one begins (past its ":"), or code.size() + 1 after
// the last. With headOnly only the tokens that decide what the statement is
// are kept (a leading number, the modifiers Public, Private, Friend, Static,
// Global and Dim, and three more): memory does not grow with its length.
std::size_t NextStatementTokens(std::string_view code, std::size_t from, std::vector<Token>& out,
                                bool headOnly);
// The same into `out`, whose vectors keep their storage from call to call;
// returns how many statements (one at least) it put at its front.
std::size_t SplitStatementsInto(std::string_view code, StatementTokens& out);

// The name of an identifier token without its type-declaration suffix.
std::string_view StripTypeSuffix(std::string_view word);

// The label ("Retry:") or line number ("10", "10:") at the head of a line's
// code, after blanks. A keyword that may stand alone before a colon
// ("Else:", "End:") is a statement, not a label.
struct LineLabel {
    std::string_view Name; // as written; empty when the line has none
    bool IsNumber = false; // a line number rather than a label
    std::size_t Rest = 0;  // where the code after it begins, blanks skipped
};
LineLabel LeadingLabel(std::string_view code);

// Inline: the token loops of every reader run through these.
inline std::size_t TokenEnd(std::string_view code, std::size_t at, Token::Kind& kind) {
    const std::size_t n = code.size();
    std::size_t i = at;
    const unsigned char c = static_cast<unsigned char>(code[i]);
    if (c == '"') {
        ++i;
        while (i < n) {
            const void* quote = std::memchr(code.data() + i, '"', n - i);
            if (!quote) {
                i = n;
                break;
            }
            i = static_cast<std::size_t>(static_cast<const char*>(quote) - code.data()) + 1;
            if (i < n && code[i] == '"') {
                ++i; // a doubled quote stays inside
                continue;
            }
            break;
        }
        kind = Token::String;
    } else if (IsDigit(static_cast<char>(c))) {
        while (i < n && (IsIdentChar(static_cast<unsigned char>(code[i])) || code[i] == '.'))
            ++i;
        if (i < n && IsTypeSuffix(code[i])) ++i;
        kind = Token::Number;
    } else if (c == '[') {
        while (i < n && code[i] != ']')
            ++i;
        if (i < n) ++i;
        kind = Token::Word;
    } else if (IsIdentChar(c)) {
        while (i < n && IsIdentChar(static_cast<unsigned char>(code[i])))
            ++i;
        if (i < n && IsTypeSuffix(code[i]) &&
            (i + 1 == n || !IsIdentChar(static_cast<unsigned char>(code[i + 1]))))
            ++i;
        kind = Token::Word;
    } else {
        ++i;
        kind = Token::Punct;
    }
    return i;
}

inline bool TokenReader::Next(Token& t) {
    while (at_ < code_.size() && IsBlank(code_[at_]))
        ++at_;
    if (at_ >= code_.size()) return false;
    const std::size_t start = at_;
    at_ = TokenEnd(code_, start, t.kind);
    t.text = code_.substr(start, at_ - start);
    return true;
}

} // namespace tnwk::basic
