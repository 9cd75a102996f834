#include "host/Statement.h"

#include <array>
#include <cstring>

namespace tnwk::host {

char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string FoldAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = FoldAscii(c);
    return out;
}

bool EqualsFolded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    return true;
}

bool IsIdentChar(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c >= 0x80;
}

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

constexpr std::array<bool, 256> MakeScanStops() {
    std::array<bool, 256> t{};
    t[static_cast<unsigned char>('"')] = t[static_cast<unsigned char>('\'')] =
        t[static_cast<unsigned char>(':')] = true;
    return t;
}
// What ends a run of ordinary characters inside a statement.
constexpr std::array<bool, 256> kScanStops = MakeScanStops();

bool IsTypeSuffix(char c) {
    return c == '%' || c == '&' || c == '!' || c == '#' || c == '@' || c == '$';
}

// True when `text` ends in white space, "_" and optional trailing white space:
// the continuation marker. Sets `markerPos` to the position of the "_".
bool EndsWithContinuation(std::string_view text, size_t& markerPos) {
    size_t end = text.size();
    while (end > 0 && IsBlank(text[end - 1]))
        --end;
    if (end < 2 || text[end - 1] != '_' || !IsBlank(text[end - 2])) return false;
    markerPos = end - 1;
    return true;
}

bool StartsWordAt(std::string_view s, size_t i, std::string_view word) {
    if (s.size() - i < word.size()) return false;
    if (!EqualsFolded(s.substr(i, word.size()), word)) return false;
    return i + word.size() == s.size() ||
           !IsIdentChar(static_cast<unsigned char>(s[i + word.size()]));
}

} // namespace

Carry ScanPhysicalLine(std::string_view line, Carry in, bool& atStatementStart, std::string* code) {
    size_t marker = 0;
    if (in == Carry::Comment) {
        atStatementStart = true;
        return EndsWithContinuation(line, marker) ? Carry::Comment : Carry::None;
    }
    const bool startIn = atStatementStart;
    bool inString = false;
    size_t commentAt = std::string_view::npos;
    const size_t n = line.size();
    size_t i = 0;
    while (i < n) {
        if (inString) {
            // To the closing quote; a doubled quote stays inside.
            const void* quote = std::memchr(line.data() + i, '"', n - i);
            if (!quote) break;
            i = static_cast<size_t>(static_cast<const char*>(quote) - line.data());
            if (i + 1 < n && line[i + 1] == '"') {
                i += 2;
                continue;
            }
            inString = false;
            ++i;
            continue;
        }
        // Inside a statement only a quote, an apostrophe or a colon changes
        // anything: the rest is skipped at once.
        if (!atStatementStart) {
            while (i < n && !kScanStops[static_cast<unsigned char>(line[i])])
                ++i;
            if (i == n) break;
        }
        const char c = line[i];
        if (IsBlank(c)) {
            ++i;
            continue;
        }
        if (c == '\'') {
            commentAt = i;
            break;
        }
        if (atStatementStart && (c == 'R' || c == 'r') && StartsWordAt(line, i, "rem")) {
            commentAt = i;
            break;
        }
        if (c == '"') {
            inString = true;
            atStatementStart = false;
        } else {
            atStatementStart = (c == ':');
        }
        ++i;
    }
    if (commentAt != std::string_view::npos) {
        if (code) code->append(line.substr(0, commentAt));
        bool continued = EndsWithContinuation(line.substr(commentAt), marker);
        atStatementStart = true;
        return continued ? Carry::Comment : Carry::None;
    }
    if (!inString && EndsWithContinuation(line, marker)) {
        if (code) code->append(line.substr(0, marker));
        size_t last = marker;
        while (last > 0 && IsBlank(line[last - 1]))
            --last;
        atStatementStart = last == 0 ? startIn : line[last - 1] == ':';
        return Carry::Code;
    }
    if (code) code->append(line);
    atStatementStart = true;
    return Carry::None;
}

StatementTokens SplitStatements(std::string_view code) {
    StatementTokens out;
    out.resize(SplitStatementsInto(code, out));
    return out;
}

size_t SplitStatementsInto(std::string_view code, StatementTokens& out) {
    size_t used = 0;
    size_t at = 0;
    do {
        if (used == out.size()) out.emplace_back();
        at = NextStatementTokens(code, at, out[used++], false);
    } while (at <= code.size());
    return used;
}

namespace {

// The words that may stand before the keyword that decides a statement.
bool IsHeadModifier(const Token& t) {
    return t.kind == Token::Word &&
           (EqualsFolded(t.text, "public") || EqualsFolded(t.text, "private") ||
            EqualsFolded(t.text, "friend") || EqualsFolded(t.text, "static") ||
            EqualsFolded(t.text, "global") || EqualsFolded(t.text, "dim"));
}

} // namespace

size_t NextStatementTokens(std::string_view code, size_t from, std::vector<Token>& out,
                           bool headOnly) {
    out.clear();
    // With headOnly: a leading number, the modifiers after it, and three
    // tokens more; the rest is scanned but not kept.
    size_t keep = headOnly ? 3 : static_cast<size_t>(-1);
    size_t seen = 0;
    size_t i = from;
    const size_t n = code.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(code[i]);
        if (IsBlank(static_cast<char>(c))) {
            ++i;
            continue;
        }
        size_t start = i;
        Token::Kind kind;
        if (c == '"') {
            ++i;
            while (i < n) {
                if (code[i] == '"') {
                    if (i + 1 < n && code[i + 1] == '"') {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            kind = Token::String;
        } else if (c >= '0' && c <= '9') {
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
            if (c == ':') return i;
            kind = Token::Punct;
        }
        const Token t{kind, code.substr(start, i - start)};
        if (seen < keep) {
            out.push_back(t);
            if (headOnly &&
                ((seen == 0 && kind == Token::Number) || (seen + 3 == keep && IsHeadModifier(t))))
                ++keep;
        }
        ++seen;
    }
    return n + 1;
}

std::string_view StripTypeSuffix(std::string_view word) {
    if (!word.empty() && IsTypeSuffix(word.back())) word.remove_suffix(1);
    return word;
}

namespace {

bool IsWord(const Token& t, std::string_view w) {
    return t.kind == Token::Word && EqualsFolded(t.text, w);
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
        return EqualsFolded(w, "sub") || EqualsFolded(w, "function") || EqualsFolded(w, "property");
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
        if (EqualsFolded(w, "end")) {
            // A type suffix or a bracket after it: the tokenizer judges.
            if (i < n && !IsBlank(code[i]) && !IsIdentChar(static_cast<unsigned char>(code[i])))
                return false;
            skipBlanks();
            const size_t at = i;
            if (opensProcedure(word())) return false;
            i = at;
            break;
        }
        if (!(EqualsFolded(w, "public") || EqualsFolded(w, "private") ||
              EqualsFolded(w, "friend") || EqualsFolded(w, "static")))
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
