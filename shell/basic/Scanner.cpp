#include "shell/basic/Scanner.h"

#include "shell/runtime/AsciiCase.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tnwk::basic {

namespace {

constexpr std::array<bool, 256> MakeScanStops() {
    std::array<bool, 256> t{};
    for (unsigned char c : std::string_view("\"':mM"))
        t[c] = true;
    return t;
}
// What ends a run of ordinary characters inside a statement: a quote, an
// apostrophe, a colon, and the last letter of a Rem that may follow a
// one-line If's Then or Else (m is much rarer in code than r).
constexpr std::array<bool, 256> kScanStops = MakeScanStops();

// The first stop (kScanStops) at or after `i` in the line, or its end: most
// of every line is skipped here, sixteen bytes at a time where SSE2 is there.
std::size_t SkipToStop(std::string_view line, std::size_t i) {
    const std::size_t n = line.size();
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"'), apostrophe = _mm_set1_epi8('\''),
                  colon = _mm_set1_epi8(':'), m = _mm_set1_epi8('m'), lower = _mm_set1_epi8(0x20);
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + i));
        const __m128i hit = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, apostrophe)),
            _mm_or_si128(_mm_cmpeq_epi8(v, colon), _mm_cmpeq_epi8(_mm_or_si128(v, lower), m)));
        if (const int mask = _mm_movemask_epi8(hit))
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
#endif
    while (i < n && !kScanStops[static_cast<unsigned char>(line[i])])
        ++i;
    return i;
}

// Whether the word that ends at `end` (blanks before it skipped) is the Then
// or the Else of a one-line If, after which a statement begins.
bool AfterThenOrElse(std::string_view line, std::size_t end) {
    while (end > 0 && IsBlank(line[end - 1]))
        --end;
    if (end < 4) return false;
    const std::string_view w = line.substr(end - 4, 4);
    if (!EqualsNoCase(w, "then") && !EqualsNoCase(w, "else")) return false;
    if (end == 4) return true;
    const char before = line[end - 5];
    return !IsIdentChar(static_cast<unsigned char>(before)) && before != '.';
}

} // namespace

bool EndsWithContinuation(std::string_view text, std::size_t* marker) {
    std::size_t end = text.size();
    while (end > 0 && (IsBlank(text[end - 1]) || text[end - 1] == '\r'))
        --end;
    if (end < 2 || text[end - 1] != '_' || !IsBlank(text[end - 2])) return false;
    if (marker) *marker = end - 1;
    return true;
}

bool IsRemAt(std::string_view line, std::size_t at) {
    if (line.size() - at < 3 || !EqualsNoCase(line.substr(at, 3), "rem")) return false;
    if (at > 0 && IsIdentChar(static_cast<unsigned char>(line[at - 1]))) return false;
    return at + 3 == line.size() || !IsIdentChar(static_cast<unsigned char>(line[at + 3]));
}

PhysicalLine ScanLine(std::string_view line, Carry in, bool& atStatementStart) {
    PhysicalLine out;
    if (in == Carry::Comment) {
        atStatementStart = true;
        out.CommentAt = 0;
        out.Out = EndsWithContinuation(line) ? Carry::Comment : Carry::None;
        return out;
    }
    const bool startIn = atStatementStart;
    // A line number stands only at the head of a logical line.
    bool lineHead = in == Carry::None;
    bool inString = false;
    std::size_t commentAt = std::string_view::npos;
    const std::size_t n = line.size();
    std::size_t i = 0;
    while (i < n) {
        if (inString) {
            // To the closing quote; a doubled quote stays inside.
            const void* quote = std::memchr(line.data() + i, '"', n - i);
            if (!quote) break;
            i = static_cast<std::size_t>(static_cast<const char*>(quote) - line.data());
            if (i + 1 < n && line[i + 1] == '"') {
                i += 2;
                continue;
            }
            inString = false;
            ++i;
            continue;
        }
        // Inside a statement only a quote, an apostrophe, a colon or a Rem
        // after Then or Else changes anything: the rest is skipped at once.
        if (!atStatementStart) {
            i = SkipToStop(line, i);
            if (i == n) break;
            if ((line[i] | 0x20) == 'm') {
                // The letters of the word are skipped, never quotes: a Rem
                // ending here begins two characters back.
                if (i >= 2 && (line[i - 1] | 0x20) == 'e' && (line[i - 2] | 0x20) == 'r' &&
                    IsRemAt(line, i - 2) && AfterThenOrElse(line, i - 2)) {
                    commentAt = i - 2;
                    break;
                }
                ++i;
                continue;
            }
        }
        const char c = line[i];
        if (IsBlank(c)) {
            do
                ++i;
            while (i < n && IsBlank(line[i]));
            continue;
        }
        if (c == '\'') {
            commentAt = i;
            break;
        }
        if (atStatementStart && (c == 'R' || c == 'r') && IsRemAt(line, i)) {
            commentAt = i;
            break;
        }
        if (atStatementStart && lineHead && IsDigit(c)) {
            // A line number: the statement begins after it.
            std::size_t j = i;
            while (j < n && IsDigit(line[j]))
                ++j;
            if (j == n || IsBlank(line[j])) {
                i = j;
                lineHead = false;
                continue;
            }
        }
        lineHead = false;
        if (c == '"') {
            inString = true;
            atStatementStart = false;
        } else {
            atStatementStart = c == ':';
        }
        ++i;
    }
    if (commentAt != std::string_view::npos) {
        out.CodeEnd = commentAt;
        out.CommentAt = commentAt;
        out.Out = EndsWithContinuation(line.substr(commentAt)) ? Carry::Comment : Carry::None;
        atStatementStart = true;
        return out;
    }
    std::size_t marker = 0;
    if (!inString && EndsWithContinuation(line, &marker)) {
        out.CodeEnd = marker;
        out.Out = Carry::Code;
        std::size_t last = marker;
        while (last > 0 && IsBlank(line[last - 1]))
            --last;
        atStatementStart =
            last == 0 ? startIn : line[last - 1] == ':' || AfterThenOrElse(line, last);
        return out;
    }
    out.CodeEnd = n;
    atStatementStart = true;
    return out;
}

Carry ScanPhysicalLine(std::string_view line, Carry in, bool& atStatementStart, std::string* code) {
    const PhysicalLine l = ScanLine(line, in, atStatementStart);
    if (code) code->append(line.substr(0, l.CodeEnd));
    return l.Out;
}

std::string_view CodeOfLine(std::string_view line) {
    bool start = true;
    return line.substr(0, ScanLine(line, Carry::None, start).CodeEnd);
}

namespace {

// Whether the text may hold a comment at all: an apostrophe, or the letters
// of Rem in any case.
bool MayHoldComment(std::string_view text) {
    if (std::memchr(text.data(), '\'', text.size())) return true;
    // Each m or M (rare in code) where a Rem might end.
    for (const char m : {'m', 'M'}) {
        const char* const begin = text.data();
        const char* const end = begin + text.size();
        for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, m, end - p)));
             ++p) {
            const std::size_t at = static_cast<std::size_t>(p - begin);
            if (at >= 2 && IsRemAt(text, at - 2)) return true;
        }
    }
    return false;
}

} // namespace

std::string WithoutComments(std::string_view text) {
    std::string out;
    WithoutCommentsInto(text, out);
    return out;
}

void WithoutCommentsInto(std::string_view text, std::string& out) {
    if (!MayHoldComment(text)) {
        out.assign(text);
        return;
    }
    out.clear();
    out.reserve(text.size());
    Carry carry = Carry::None;
    bool start = true;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = at;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        const std::string_view line = text.substr(at, end - at);
        const PhysicalLine l = ScanLine(line, carry, start);
        carry = l.Out;
        out.append(
            line.substr(0, l.CommentAt == std::string_view::npos ? line.size() : l.CommentAt));
        if (end == text.size()) break;
        std::size_t next = end + 1;
        if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
        out.append(text.substr(end, next - end));
        at = next;
    }
}

StatementTokens SplitStatements(std::string_view code) {
    StatementTokens out;
    out.resize(SplitStatementsInto(code, out));
    return out;
}

std::size_t SplitStatementsInto(std::string_view code, StatementTokens& out) {
    std::size_t used = 0;
    std::size_t at = 0;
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
           (EqualsNoCase(t.text, "public") || EqualsNoCase(t.text, "private") ||
            EqualsNoCase(t.text, "friend") || EqualsNoCase(t.text, "static") ||
            EqualsNoCase(t.text, "global") || EqualsNoCase(t.text, "dim"));
}

} // namespace

std::size_t NextStatementTokens(std::string_view code, std::size_t from, std::vector<Token>& out,
                                bool headOnly) {
    out.clear();
    // With headOnly: a leading number, the modifiers after it, and three
    // tokens more; the rest is scanned but not kept.
    std::size_t keep = headOnly ? 3 : static_cast<std::size_t>(-1);
    std::size_t seen = 0;
    std::size_t i = from;
    const std::size_t n = code.size();
    while (i < n) {
        if (IsBlank(code[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        Token::Kind kind;
        i = TokenEnd(code, start, kind);
        if (kind == Token::Punct && code[start] == ':') return i;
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

// Statements that may stand alone before a colon: "Else: x = 1" is no label.
bool IsStatementWord(std::string_view w) {
    for (std::string_view k : {"do", "else", "end", "loop", "next", "rem", "resume", "return",
                               "stop", "wend", "close", "reset"})
        if (EqualsNoCase(w, k)) return true;
    return false;
}

} // namespace

LineLabel LeadingLabel(std::string_view code) {
    LineLabel out;
    const std::size_t n = code.size();
    std::size_t i = 0;
    while (i < n && IsBlank(code[i]))
        ++i;
    if (i == n) return out;
    const std::size_t start = i;
    const auto restFrom = [&](std::size_t at) {
        while (at < n && IsBlank(code[at]))
            ++at;
        return at;
    };
    if (IsDigit(code[i])) {
        while (i < n && IsDigit(code[i]))
            ++i;
        if (i < n && code[i] != ':' && !IsBlank(code[i])) return out;
        out.Name = code.substr(start, i - start);
        out.IsNumber = true;
        out.Rest = restFrom(i < n && code[i] == ':' ? i + 1 : i);
        return out;
    }
    const unsigned char c = static_cast<unsigned char>(code[i]);
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80)) return out;
    while (i < n && IsIdentChar(static_cast<unsigned char>(code[i])))
        ++i;
    // "Name:=" is a named argument, not a label.
    if (i == n || code[i] != ':' || (i + 1 < n && code[i + 1] == '=')) return out;
    const std::string_view name = code.substr(start, i - start);
    if (IsStatementWord(name)) return out;
    out.Name = name;
    out.Rest = restFrom(i + 1);
    return out;
}

} // namespace tnwk::basic
