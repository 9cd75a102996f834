// One procedure of a code module: a Sub, a Function, or one accessor (Let,
// Set, Get) of a property, worked out from the module's text.
//
// Assign Code, then This; assigning This selects the member's first existing
// procedure kind in the order 0 (Sub/Function), Let, Set, Get, and NextType
// steps to the next one. ProcKind, ProcKindBasic, Prototype and IsBodedProc
// are computed when a kind is selected; every other answer is read from the
// module afresh, so it follows edits made in between.
//
// Line numbers are the host's (from 1) and kept in `long`, so modules of any
// length work.
//
// A procedure declared twice under conditional compilation (one header per
// branch, one shared body) is one procedure: its declaration runs from the
// first header down to the "#End If" that closes the branches, so code put
// after BeginLine runs in every variant.
#pragma once

#include "analysis/ErrorStatements.h"
#include "shell/runtime/Collection.h"
#include "shell/vbide/VBIDE.h"

#include <memory>

namespace tnwk {

// modAddInUtil: does the member have a procedure of this kind? Asks the
// host's HasProc (ProcBodyLine answers without an error); any error means no.
bool ThereIsProcOfKind(const vbide::Member& member, const vbide::CodeModule& code, long kind);

class clsProc {
public:
    // The module that holds the procedure; assign it before This.
    std::shared_ptr<vbide::CodeModule> Code;

    const std::shared_ptr<vbide::Member>& This() const { return this_; }
    void SetThis(std::shared_ptr<vbide::Member> member);

    // Selects the member's next existing procedure kind; false (and nothing
    // changed) when there is none.
    bool NextType();

    long ProcKind() const { return procKind_; }
    long ProcKindBasic() const { return procKindBasic_; }
    // The declaration's lines, from PrototypeLine to BeginLine, CR LF-joined.
    const Text& Prototype() const { return prototype_; }
    // Neither a Declare statement nor an Event declaration.
    bool IsBodedProc() const;

    long PrototypeLine() const;
    // The declaration's last line; 0 when its continuation runs off the module.
    long BeginLine() const;
    long ProcStartLine() const;
    // The line of the End statement; 0 when not found.
    long EndProcLine() const;

    // Case-insensitive search of s in the lines from the declaration's line
    // Start (1 = the declaration's first line) to the line before End. With
    // nonCommented, a hit in its line's comment (an apostrophe's outside
    // strings, or a Rem's) is skipped.
    bool Find(const Text& s, long& start, long& lineFound, bool nonCommented) const;

    bool HasGotoHell() const;
    // The On Error statements from the declaration's first line to the line
    // before End, read as statements (analysis/ErrorStatements.h): none in a
    // comment or a string counts. HasErrorHandler: there is one, the add-in's
    // own included; HasHiddenErrorHandler: one is "On Error Resume Next" or
    // "On Error Goto 0".
    const std::vector<ErrorStatement>& ErrorStatements() const;
    bool HasHiddenErrorHandler() const;
    bool HasErrorHandler() const;
    // An "On Error GoTo <label>" of the user's own: a label (or line number)
    // other than the add-in's ErrorHandlerEx.
    bool HasOwnErrorHandler() const;
    bool IsExpandedProc() const;
    bool IsReturnValue() const;

    Text FormatedName() const;
    // "Exit Function", "Exit Sub", "Exit Property", or Empty.
    Variant ExitString() const;

    // Refill Arguments from the declaration and Variables (Dim and Static
    // names) from the body. With bUnknowTypes false only names of the eleven
    // dumpable types are taken, and only variables that exist whichever
    // #If branches are compiled (the generated code names them). Both
    // return Empty.
    Variant UpdateArguments(bool& bUnknowTypes);
    Variant UpdateVariables(bool& bUnknowTypes);
    const Collection& Arguments() const { return arguments_; }
    const Collection& Variables() const { return variables_; }

private:
    bool IsValidProcKindBasic(long kindBasic) const;
    // The first line at or after `from` that holds an End Function, End Sub
    // or End Property; 0 when there is none.
    long NextEndStatement(long from) const;
    long FindEndProcLine() const;
    void UpdateStatic();

    std::shared_ptr<vbide::Member> this_;
    Collection arguments_;
    Collection variables_;
    long procKind_ = 0;
    long procKindBasic_ = 0;
    Text prototype_;
    bool isBodedProc_ = false;
    long nextKind_ = -1;
    // EndProcLine's last answer, kept while the same procedure of the same
    // module text is asked about (the searches ask for it many times);
    // forgotten whenever This or the kind changes.
    // The text's version names the module too: no two texts share one.
    struct EndLineAsked {
        const vbide::Member* Member = nullptr;
        long Kind = 0;
        unsigned long long Version = 0; // 0: nothing kept
        bool operator==(const EndLineAsked&) const = default;
    };
    mutable EndLineAsked endLineAsked_;
    mutable long endLine_ = 0;
    // ErrorStatements' last answer, kept the same way.
    mutable EndLineAsked errorsAsked_;
    mutable std::vector<ErrorStatement> errors_;
};

} // namespace tnwk
