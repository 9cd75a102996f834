/*
 * Line-level tests used by the procedure model. They cover tab blanking, Select Case detection
 * behind a label or line number, continuation, blank or comment lines, conditional-compilation
 * directives, and the keyword that declares a procedure. Most of them read words with TakeWord,
 * which cuts a run of identifier characters after leading blanks.
 */
#include "analysis/Declaration.h"

#include "analysis/clsParser.h"
#include "shell/basic/Scanner.h"
#include "shell/runtime/AsciiCase.h"

namespace tnwk {

namespace {

using basic::IsBlank;

std::string_view TrimLeft(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    return s.substr(i);
}

// Cuts the next word from the front of s.
std::string_view TakeWord(std::string_view& s) {
    s = TrimLeft(s);
    std::size_t n = 0;
    while (n < s.size()) {
        if (!basic::IsIdentChar(static_cast<unsigned char>(s[n]))) break;
        ++n;
    }
    std::string_view w = s.substr(0, n);
    s.remove_prefix(n);
    return w;
}

bool IsModifier(std::string_view t) {
    return t == "Public" || t == "Private" || t == "Friend" || t == "Static" || t == "Global";
}

// Every Property form (Get, Let, Set) maps to 3; any other token maps to 0.
long KindBasicOf(std::string_view t) {
    if (t == "Function") return 1;
    if (t == "Sub") return 2;
    if (t == "Property") return 3;
    return 0;
}

} // namespace

std::string BlanksForTabs(std::string_view text) {
    std::string copy(text);
    for (char& c : copy)
        if (c == '\t') c = ' ';
    return copy;
}

bool IsSelectCaseLine(std::string_view line) {
    std::string_view rest = line;
    std::string_view word = TakeWord(rest);
    // A label or line number may stand before the statement.
    if (!word.empty() && !rest.empty() && rest.front() == ':') {
        rest.remove_prefix(1);
        word = TakeWord(rest);
    } else if (!word.empty() && word.find_first_not_of("0123456789") == std::string_view::npos) {
        word = TakeWord(rest);
    }
    if (!EqualsNoCase(word, "Select")) return false;
    return EqualsNoCase(TakeWord(rest), "Case");
}

bool IsContinuedLine(std::string_view line) {
    return basic::EndsWithContinuation(line);
}

bool IsBlankOrCommentLine(std::string_view line) {
    bool atStart = true;
    // Only the characters before the comment position the scanner reports are checked; a comment,
    // even one holding code, does not count.
    const std::size_t comment = basic::ScanLine(line, basic::Carry::None, atStart).CommentAt;
    for (char c : line.substr(0, comment))
        if (!IsBlank(c) && c != '\r') return false;
    return true;
}

Directive DirectiveOfLine(std::string_view line) {
    line = TrimLeft(line);
    if (line.empty() || line.front() != '#') return Directive::None;
    line.remove_prefix(1);
    const std::string_view word = TakeWord(line);
    if (EqualsNoCase(word, "If")) return Directive::If;
    if (EqualsNoCase(word, "ElseIf")) return Directive::ElseIf;
    if (EqualsNoCase(word, "Else")) return Directive::Else;
    if (EqualsNoCase(word, "EndIf")) return Directive::EndIf;
    // "#EndIf" is one word and "#End If" is two; both return EndIf. A bare "#" or "#Const" returns
    // Other.
    if (EqualsNoCase(word, "End") && EqualsNoCase(TakeWord(line), "If")) return Directive::EndIf;
    return Directive::Other;
}

DeclarationKeyword ClassifyDeclaration(clsParser& parser, std::string_view statement) {
    DeclarationKeyword result;
    parser.SetDontSeeUnderscore(true);
    parser.SetCode(statement, true);
    std::string_view t = parser.NextToken();
    while (IsModifier(t))
        t = parser.NextToken();
    // Keywords are compared here in exact case, unlike directives. An Event has no procedure kind,
    // so KindBasic stays 0.
    if (t == "Event") {
        result.Bodiless = true;
        return result;
    }
    if (t == "Declare") {
        result.Bodiless = true;
        t = parser.NextToken();
        // For "Private Declare PtrSafe Function X", KindBasic is 1 and Bodiless is true.
        if (t == "PtrSafe") t = parser.NextToken();
    }
    result.KindBasic = KindBasicOf(t);
    return result;
}

} // namespace tnwk
