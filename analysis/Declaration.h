// What the procedure model needs to know about single source lines and about
// the statement that declares a procedure: continuation, conditional
// compilation directives, and the declaration's own keyword.
//
// The keyword is read from the statement's tokens, never from comments or
// string literals: the modifiers Public, Private, Friend, Static and Global
// are skipped, and the first other token decides.
#pragma once

#include <optional>
#include <string_view>

namespace tnwk {

class clsParser;

// A line continues on the next one when it ends in a space and an underscore;
// a trailing CR is ignored. A comment that ends so continues too.
bool IsContinuedLine(std::string_view line);

// Blank (spaces and tabs only) or an apostrophe comment line.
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

// Classifies the statement that starts `statement` (comments removed first).
// `parser` is a scratch tokenizer; its options are set here.
DeclarationKeyword ClassifyDeclaration(clsParser& parser, std::string_view statement);

struct ProcedureHeader {
    std::string_view Name; // without its type character; a view into the parser's Data
    long Kind = 0;         // the host's procedure kind: 0 Sub/Function, 1 Let, 2 Set, 3 Get
};

// When `statement` is a Sub, Function or Property declaration, its name and
// kind.
std::optional<ProcedureHeader> HeaderOfStatement(clsParser& parser, std::string_view statement);

} // namespace tnwk
