// What kind of statement a logical line of Basic source is, as the code
// module model needs it: procedure header, procedure end, declaration or
// other code, directive, blank or comment. The lexical rules (comments,
// strings, continuations, tokens) are those of shell/basic.
#pragma once

#include "shell/basic/Scanner.h"
#include "shell/vbide/VBIDE.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tnwk::host {

// The lexical layer's names, as the module model uses them.
using basic::Carry;
using basic::NextStatementTokens;
using basic::ScanPhysicalLine;
using basic::SplitStatements;
using basic::SplitStatementsInto;
using basic::StatementTokens;
using basic::StripTypeSuffix;
using basic::Token;

enum class StmtClass : std::uint8_t {
    Cont,      // not a statement head: continues the statement above
    Blank,     // blank or comment only
    Directive, // #If, #ElseIf, #Else, #End If, #Const
    Code,      // any other statement (declarations outside procedures, body code inside)
    Header,    // Sub, Function or Property Get/Let/Set header
    End,       // End Sub, End Function, End Property (possibly after other statements)
    HeaderEnd, // a header and its End on one logical line ("Sub A(): End Sub")
};

enum class DirectiveKind : std::uint8_t { None, If, ElseIf, Else, EndIf, Other };

inline bool IsStructural(StmtClass c) {
    return c == StmtClass::Header || c == StmtClass::End || c == StmtClass::HeaderEnd;
}
inline bool IsTrivia(StmtClass c) {
    return c == StmtClass::Blank || c == StmtClass::Directive;
}

struct HeaderInfo {
    std::string Name; // as spelled, without a type suffix
    vbide::vbext_ProcKind Kind = vbide::vbext_pk_Proc;
};

// Classifies a logical line from its code text (ScanPhysicalLine's output,
// continued lines joined by a space). `tokens`, when given, holds the
// statements' tokens while it works, and keeps its storage for the next call
// (a scan of many lines passes one).
StmtClass ClassifyCode(std::string_view code, DirectiveKind* directive = nullptr,
                       HeaderInfo* header = nullptr, StatementTokens* tokens = nullptr);
// The same from the tokens alone, without the shortcut that ClassifyCode takes
// for most lines (a single statement that can be neither a header nor an
// End): the reference the shortcut must agree with.
StmtClass ClassifyCodeByTokens(std::string_view code, DirectiveKind* directive = nullptr,
                               HeaderInfo* header = nullptr, StatementTokens* tokens = nullptr);

} // namespace tnwk::host
