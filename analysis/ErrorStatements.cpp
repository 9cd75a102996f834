#include "analysis/ErrorStatements.h"

#include "shell/basic/Scanner.h"
#include "shell/runtime/AsciiCase.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tnwk {

namespace {

bool IsDigits(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// Whether the o at `at` (an n after it) may begin the word On.
bool IsOnAt(std::string_view code, std::size_t at) {
    return (at == 0 || !basic::IsIdentChar(static_cast<unsigned char>(code[at - 1]))) &&
           (at + 2 == code.size() || !basic::IsIdentChar(static_cast<unsigned char>(code[at + 2])));
}

// Whether the code may hold the word On in any letter case; without it a
// line holds no On Error statement. Most lines have none, and are not taken
// into tokens at all.
bool MayHoldOn(std::string_view code) {
    const std::size_t n = code.size();
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i lower = _mm_set1_epi8(0x20), o = _mm_set1_epi8('o'), letterN = _mm_set1_epi8('n');
    for (; i + 17 <= n; i += 16) {
        const auto* at = reinterpret_cast<const __m128i*>(code.data() + i);
        const __m128i here = _mm_or_si128(_mm_loadu_si128(at), lower);
        const __m128i next = _mm_or_si128(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(code.data() + i + 1)), lower);
        for (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(
                 _mm_and_si128(_mm_cmpeq_epi8(here, o), _mm_cmpeq_epi8(next, letterN))));
             mask; mask &= mask - 1)
            if (IsOnAt(code, i + static_cast<std::size_t>(__builtin_ctz(mask)))) return true;
    }
#endif
    for (; i + 1 < n; ++i)
        if ((code[i] | 0x20) == 'o' && (code[i + 1] | 0x20) == 'n' && IsOnAt(code, i)) return true;
    return false;
}

} // namespace

void ErrorStatementReader::AddLine(long number, std::string_view line) {
    if (carry_ == basic::Carry::Comment) {
        // Comment text a comment's " _" carried here; it may carry on.
        carry_ = basic::ScanLine(line, carry_, scanStart_).Out;
        return;
    }
    line_ = number;
    firstOfPhysical_ = true;
    const bool continuedFromAbove = carry_ == basic::Carry::Code;
    const basic::PhysicalLine scanned = basic::ScanLine(line, carry_, scanStart_);
    carry_ = scanned.Out;
    const std::string_view code = line.substr(0, scanned.CodeEnd);
    // A line that ends its statement, with no On Error begun above it and no
    // word On in it, ends as its tokens would end it.
    if (carry_ != basic::Carry::Code && (match_ == Match::None || match_ == Match::Rest) &&
        !MayHoldOn(code)) {
        EndStatement(true);
        atStart_ = true;
        firstOfLogical_ = true;
        return;
    }
    basic::TokenReader tokens(code);
    for (basic::Token t; tokens.Next(t);)
        Token(t.text, continuedFromAbove);
    if (carry_ == basic::Carry::Code) {
        // The statement goes on below.
        if (match_ != Match::None) mayBeAlone_ = false;
        return;
    }
    EndStatement(true);
    atStart_ = true;
    firstOfLogical_ = true;
}

void ErrorStatementReader::Token(std::string_view t, bool continuedFromAbove) {
    const bool start = atStart_;
    const bool firstOfPhysical = firstOfPhysical_;
    const bool firstOfLogical = firstOfLogical_;
    atStart_ = false;
    firstOfPhysical_ = false;
    firstOfLogical_ = false;
    if (t == ":") {
        EndStatement(false);
        atStart_ = true;
        return;
    }
    // The Then or Else of a one-line If ends what stands before it and
    // begins a statement.
    if (EqualsNoCase(t, "Then") || EqualsNoCase(t, "Else")) {
        EndStatement(false);
        atStart_ = true;
        return;
    }
    if (start) {
        // A line number before the statement.
        if (firstOfLogical && IsDigits(t)) {
            atStart_ = true;
            return;
        }
        if (EqualsNoCase(t, "On")) {
            match_ = Match::On;
            statementLine_ = line_;
            mayBeAlone_ = firstOfPhysical && !continuedFromAbove;
        }
        return;
    }
    const auto found = [&] {
        ErrorStatement s;
        s.Line = statementLine_;
        found_.push_back(s);
        match_ = Match::Error;
    };
    switch (match_) {
    case Match::None:
    case Match::Rest:
        break;
    case Match::On:
        if (EqualsNoCase(t, "Local"))
            match_ = Match::OnLocal;
        else if (EqualsNoCase(t, "Error"))
            found();
        else
            match_ = Match::None;
        break;
    case Match::OnLocal:
        if (EqualsNoCase(t, "Error"))
            found();
        else
            match_ = Match::None;
        break;
    case Match::Error:
        match_ = EqualsNoCase(t, "Resume") ? Match::Resume
                 : EqualsNoCase(t, "GoTo") ? Match::GoTo
                                           : Match::Rest;
        break;
    case Match::Resume:
        if (EqualsNoCase(t, "Next")) {
            found_.back().Kind = ErrorStatementKind::ResumeNext;
            match_ = Match::Complete;
        } else {
            match_ = Match::Rest;
        }
        break;
    case Match::GoTo:
        if (t == "0") {
            found_.back().Kind = ErrorStatementKind::GotoZero;
            match_ = Match::Complete;
        } else {
            // A label or a line number; "-1" begins with "-" and is none.
            if (basic::IsIdentChar(static_cast<unsigned char>(t.front()))) found_.back().Target = t;
            match_ = Match::Rest;
        }
        break;
    case Match::Complete:
        match_ = Match::Rest; // more than the statement: not alone
        break;
    }
}

void ErrorStatementReader::EndStatement(bool lineEnds) {
    if (match_ == Match::Complete && mayBeAlone_ && lineEnds) found_.back().Alone = true;
    match_ = Match::None;
    mayBeAlone_ = false;
}

std::vector<ErrorStatement> ErrorStatementsOf(std::string_view text) {
    ErrorStatementReader reader;
    long number = 0;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos) end = text.size();
        reader.AddLine(++number, text.substr(at, end - at));
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++end;
        at = end + 1;
    }
    return reader.Found();
}

namespace {

// Whether the line holds "go" or "resume" in any letter case: without them it
// has no GoTo, GoSub or Resume to read.
bool MayJump(std::string_view line) {
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const char c = static_cast<char>(line[i] | 0x20);
        if (c == 'g' && static_cast<char>(line[i + 1] | 0x20) == 'o') return true;
        if (c == 'r' && i + 6 <= line.size() && EqualsNoCase(line.substr(i, 6), "resume"))
            return true;
    }
    return false;
}

} // namespace

void AddJumpTargets(std::string_view line, std::vector<std::string>& out) {
    if (!MayJump(line)) return;
    // The line's code tokens; a string literal is one token.
    std::vector<std::string_view> t;
    basic::TokenReader tokens(basic::CodeOfLine(line));
    for (basic::Token token; tokens.Next(token);)
        t.push_back(token.text);
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        const bool jump = EqualsNoCase(t[i], "GoTo") || EqualsNoCase(t[i], "GoSub");
        if (!jump && !EqualsNoCase(t[i], "Resume")) continue;
        if (!jump && EqualsNoCase(t[i + 1], "Next")) continue;
        std::size_t j = i + 1;
        out.emplace_back(t[j]);
        while (jump && j + 2 < t.size() && t[j + 1] == ",") {
            j += 2;
            out.emplace_back(t[j]);
        }
        i = j;
    }
}

} // namespace tnwk
