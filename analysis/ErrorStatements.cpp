#include "analysis/ErrorStatements.h"

#include "analysis/Declaration.h"
#include "shell/runtime/AsciiCase.h"

namespace tnwk {

namespace {

bool IsWordChar(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c >= 0x80;
}

// The line's code tokens: words, and every other character but blanks as a
// token of its own; a string literal is one token; a comment ends the line.
std::vector<std::string_view> CodeTokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
        } else if (c == '\'') {
            break;
        } else if (c == '"') {
            std::size_t j = i + 1;
            while (j < line.size()) {
                if (line[j] == '"') {
                    if (j + 1 < line.size() && line[j + 1] == '"') {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
            tokens.push_back(line.substr(i, j - i));
            i = j;
        } else if (IsWordChar(c)) {
            std::size_t j = i;
            while (j < line.size() && IsWordChar(static_cast<unsigned char>(line[j])))
                ++j;
            const std::string_view word = line.substr(i, j - i);
            // Rem at the start of a statement is a comment.
            if (EqualsNoCase(word, "Rem") && (tokens.empty() || tokens.back() == ":")) break;
            tokens.push_back(word);
            i = j;
        } else {
            tokens.push_back(line.substr(i, 1));
            ++i;
        }
    }
    return tokens;
}

} // namespace

namespace {

bool IsBlankChar(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsDigits(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// From `from` to the end, the line holds only blanks.
bool BlankFrom(std::string_view line, std::size_t from) {
    for (std::size_t i = from; i < line.size(); ++i)
        if (!IsBlankChar(line[i])) return false;
    return true;
}

} // namespace

void ErrorStatementReader::AddLine(long number, std::string_view line) {
    if (carry_ == Carry::Comment) {
        // Comment text a comment's " _" carried here; it may carry on.
        if (!IsContinuedLine(line)) carry_ = Carry::None;
        return;
    }
    line_ = number;
    firstOfPhysical_ = true;
    const bool continuedFromAbove = carry_ == Carry::Code;
    carry_ = Carry::None;
    const auto comment = [&](std::size_t at) {
        EndStatement(true);
        carry_ = IsContinuedLine(line.substr(at)) ? Carry::Comment : Carry::None;
        atStart_ = true;
        firstOfLogical_ = true;
    };
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (IsBlankChar(static_cast<char>(c))) {
            ++i;
            continue;
        }
        if (c == '\'') return comment(i);
        const std::size_t start = i;
        if (c == '"') {
            // To the closing quote (a doubled quote stays inside) or the line's end.
            for (++i; i < n; ++i) {
                if (line[i] != '"') continue;
                if (i + 1 < n && line[i + 1] == '"') {
                    ++i;
                    continue;
                }
                ++i;
                break;
            }
        } else if (IsWordChar(c)) {
            while (i < n && IsWordChar(static_cast<unsigned char>(line[i])))
                ++i;
            const std::string_view word = line.substr(start, i - start);
            if (atStart_ && EqualsNoCase(word, "Rem")) return comment(start);
            // A blank, "_" and nothing after it: the statement goes on below.
            if (word == "_" && start > 0 && (line[start - 1] == ' ' || line[start - 1] == '\t') &&
                BlankFrom(line, i)) {
                carry_ = Carry::Code;
                if (match_ != Match::None) mayBeAlone_ = false;
                return;
            }
        } else {
            ++i;
        }
        Token(line.substr(start, i - start), continuedFromAbove);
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
            if (IsWordChar(static_cast<unsigned char>(t.front()))) found_.back().Target = t;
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
    const std::vector<std::string_view> t = CodeTokens(line);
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
