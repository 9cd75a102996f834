#include "host/Statement.h"

#include "shell/runtime/AsciiCase.h"

#include <cstring>

namespace tnwk::host {

using basic::IsBlank;
using basic::IsIdentChar;
using basic::IsTypeSuffix;

namespace {

bool IsWord(const Token& t, std::string_view w) {
    return t.kind == Token::Word && EqualsNoCase(t.text, w);
}

bool IsProcEnd(const std::vector<Token>& s, size_t at) {
    return s.size() >= at + 2 && IsWord(s[at], "end") &&
           (IsWord(s[at + 1], "sub") || IsWord(s[at + 1], "function") ||
            IsWord(s[at + 1], "property"));
}

bool ParseHeader(const std::vector<Token>& s, size_t at, HeaderInfo* header) {
    size_t i = at;
    while (i < s.size() && (IsWord(s[i], "public") || IsWord(s[i], "private") ||
                            IsWord(s[i], "friend") || IsWord(s[i], "static")))
        ++i;
    if (i >= s.size()) return false;
    vbide::vbext_ProcKind kind = vbide::vbext_pk_Proc;
    if (IsWord(s[i], "sub") || IsWord(s[i], "function")) {
        ++i;
    } else if (IsWord(s[i], "property") && i + 1 < s.size()) {
        if (IsWord(s[i + 1], "get"))
            kind = vbide::vbext_pk_Get;
        else if (IsWord(s[i + 1], "let"))
            kind = vbide::vbext_pk_Let;
        else if (IsWord(s[i + 1], "set"))
            kind = vbide::vbext_pk_Set;
        else
            return false;
        i += 2;
    } else {
        return false;
    }
    if (i >= s.size() || s[i].kind != Token::Word) return false;
    if (header) {
        std::string_view name = StripTypeSuffix(s[i].text);
        if (name.size() >= 2 && name.front() == '[' && name.back() == ']')
            name = name.substr(1, name.size() - 2);
        header->Name.assign(name);
        header->Kind = kind;
    }
    return true;
}

// Most lines hold one statement whose words cannot open a header or an End:
// they are Code, and need no tokens. That holds after a line number, with or
// without a colon (every body line of a numbered procedure has one), after the
// modifiers of a
// declaration, and for "End" followed by anything but Sub, Function or
// Property. Anything else (a colon outside strings, a bracketed first word, a
// line number glued to other text) takes the full path.
bool IsPlainStatement(std::string_view code) {
    const size_t n = code.size();
    size_t i = 0;
    auto skipBlanks = [&] {
        while (i < n && IsBlank(code[i]))
            ++i;
    };
    auto word = [&] {
        const size_t start = i;
        while (i < n && IsIdentChar(static_cast<unsigned char>(code[i])))
            ++i;
        return code.substr(start, i - start);
    };
    auto opensProcedure = [](std::string_view w) {
        return EqualsNoCase(w, "sub") || EqualsNoCase(w, "function") || EqualsNoCase(w, "property");
    };
    // After blanks, a word that is no number must follow.
    auto wordFollows = [&] {
        skipBlanks();
        return i < n && IsIdentChar(static_cast<unsigned char>(code[i])) &&
               !(code[i] >= '0' && code[i] <= '9');
    };
    if (n == 0 || !IsIdentChar(static_cast<unsigned char>(code[0]))) return false;
    bool labelled = false;
    if (code[0] >= '0' && code[0] <= '9') {
        // A line number, as the tokenizer reads one.
        while (i < n && (IsIdentChar(static_cast<unsigned char>(code[i])) || code[i] == '.'))
            ++i;
        if (i < n && IsTypeSuffix(code[i])) ++i;
        // "10:": the number as a label, as insertion writes them.
        if (i < n && code[i] == ':') {
            ++i;
            labelled = true;
        }
        if (i == n || !(labelled || IsBlank(code[i])) || !wordFollows()) return false;
    }
    for (;;) {
        const std::string_view w = word();
        if (opensProcedure(w)) return false;
        if (EqualsNoCase(w, "end")) {
            // A type suffix or a bracket after it: the tokenizer judges.
            if (i < n && !IsBlank(code[i]) && !IsIdentChar(static_cast<unsigned char>(code[i])))
                return false;
            skipBlanks();
            const size_t at = i;
            if (opensProcedure(word())) return false;
            i = at;
            break;
        }
        if (!(EqualsNoCase(w, "public") || EqualsNoCase(w, "private") ||
              EqualsNoCase(w, "friend") || EqualsNoCase(w, "static")))
            break;
        if (!wordFollows()) return false;
    }
    // Without a colon there is nothing more to check.
    if (i == n || !std::memchr(code.data() + i, ':', n - i)) return true;
    bool inString = false;
    for (; i < n; ++i) {
        if (code[i] == '"')
            inString = !inString;
        else if (code[i] == ':' && !inString)
            return false;
    }
    return true;
}

} // namespace

StmtClass ClassifyCode(std::string_view code, DirectiveKind* directive, HeaderInfo* header,
                       StatementTokens* tokens) {
    size_t first = 0;
    while (first < code.size() && IsBlank(code[first]))
        ++first;
    if (first < code.size() && code[first] != '#' && IsPlainStatement(code.substr(first))) {
        if (directive) *directive = DirectiveKind::None;
        return StmtClass::Code;
    }
    return ClassifyCodeByTokens(code, directive, header, tokens);
}

StmtClass ClassifyCodeByTokens(std::string_view code, DirectiveKind* directive, HeaderInfo* header,
                               StatementTokens* tokens) {
    if (directive) *directive = DirectiveKind::None;
    size_t first = 0;
    while (first < code.size() && IsBlank(code[first]))
        ++first;
    if (first == code.size()) return StmtClass::Blank;
    if (code[first] == '#') {
        if (directive) {
            auto toks = SplitStatements(code.substr(first + 1));
            const auto& t = toks.front();
            DirectiveKind k = DirectiveKind::Other;
            if (!t.empty()) {
                if (IsWord(t[0], "if"))
                    k = DirectiveKind::If;
                else if (IsWord(t[0], "elseif"))
                    k = DirectiveKind::ElseIf;
                else if (IsWord(t[0], "else"))
                    k = (t.size() > 1 && IsWord(t[1], "if")) ? DirectiveKind::ElseIf
                                                             : DirectiveKind::Else;
                else if (IsWord(t[0], "endif") ||
                         (IsWord(t[0], "end") && t.size() > 1 && IsWord(t[1], "if")))
                    k = DirectiveKind::EndIf;
            }
            *directive = k;
        }
        return StmtClass::Directive;
    }
    // A statement at a time, and of each only its head: memory stays the
    // same however long the line or however many its statements.
    StatementTokens own;
    StatementTokens& scratch = tokens ? *tokens : own;
    if (scratch.empty()) scratch.emplace_back();
    std::vector<Token>& s = scratch.front();
    size_t next = NextStatementTokens(code, 0, s, true);
    // A line number at the head of the line precedes the first statement.
    const size_t at = (!s.empty() && s.front().kind == Token::Number) ? 1 : 0;
    const bool isHeader = ParseHeader(s, at, header);
    bool hasEnd = !isHeader && IsProcEnd(s, at);
    while (!hasEnd && next <= code.size()) {
        next = NextStatementTokens(code, next, s, true);
        hasEnd = IsProcEnd(s, 0);
    }
    if (isHeader) return hasEnd ? StmtClass::HeaderEnd : StmtClass::Header;
    if (hasEnd) return StmtClass::End;
    return StmtClass::Code;
}

} // namespace tnwk::host
