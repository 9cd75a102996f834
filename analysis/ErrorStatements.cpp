#include "analysis/ErrorStatements.h"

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

std::vector<ErrorStatement> ErrorStatementsOfLine(std::string_view line, bool continuedFromAbove) {
    const std::vector<std::string_view> t = CodeTokens(line);
    std::vector<ErrorStatement> found;
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        if (!EqualsNoCase(t[i], "On") || !EqualsNoCase(t[i + 1], "Error")) continue;
        ErrorStatement s;
        std::size_t length = 2;
        if (i + 3 < t.size() && EqualsNoCase(t[i + 2], "Resume") &&
            EqualsNoCase(t[i + 3], "Next")) {
            s.Kind = ErrorStatementKind::ResumeNext;
            length = 4;
        } else if (i + 3 < t.size() && EqualsNoCase(t[i + 2], "GoTo") && t[i + 3] == "0") {
            s.Kind = ErrorStatementKind::GotoZero;
            length = 4;
        }
        s.Alone = !continuedFromAbove && i == 0 && length == t.size();
        found.push_back(s);
        i += length - 1;
    }
    return found;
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
