// What the procedure model needs to know about single source lines and about
// the statement that declares a procedure: continuation, conditional
// compilation directives, and the declaration's own keyword.
//
// The keyword is read from the statement's tokens, never from comments or
// string literals: the modifiers Public, Private, Friend, Static and Global
// are skipped, and the first other token decides.
#pragma once

#include <string>
#include <string_view>

namespace tnwk {

class clsParser;

// The tokenizer takes a tab for a word character, so "<TAB>Case" would be
// one word. Where a line's words decide something (its first token, a
// keyword pair), it is read through this copy, in which every tab is a blank;
// the copy has the same length, so positions in it are positions in the line.
std::string BlanksForTabs(std::string_view text);

// A line continues on the next one when it ends in a blank (space or tab) and
// an underscore; blanks and a CR after it are ignored. A comment that ends so
// continues too.
bool IsContinuedLine(std::string_view line);

// Blank (spaces, tabs, a CR) or a comment line, an apostrophe's or a Rem's.
bool IsBlankOrCommentLine(std::string_view line);

enum class Directive { None, If, ElseIf, Else, EndIf, Other };

// The conditional-compilation directive a whole line holds ("#If", "#ElseIf",
// "#Else", "#End If"; "#Const" and the like are Other). Letter case is
// ignored, as the environment does for directives.
Directive DirectiveOfLine(std::string_view line);

struct DeclarationKeyword {
    long KindBasic = 0;    // 1 Function, 2 Sub, 3 Property; 0 when none
    bool Bodiless = false; // a Declare statement or an Event declaration
};

// The first line of a "Select Case" statement (its code, outside comments).
bool IsSelectCaseLine(std::string_view line);

// Classifies the statement that starts `statement` (comments removed first).
// `parser` is a scratch tokenizer; its options are set here.
DeclarationKeyword ClassifyDeclaration(clsParser& parser, std::string_view statement);

} // namespace tnwk
