// Which procedures the add-in deals with, and which already handle their
// errors: the one answer that insertion, the project statistics and the
// coverage gate (`tnwk check`) share.
//
//  - Eligible: a procedure that may receive the blocks, and that the
//    statistics and the gate count: not one of the support form's own, not a
//    Declare or Event statement (it has no body), not written on one line.
//  - Covered: it has error handling, the add-in's blocks or an On Error
//    statement of its own (outside comments and strings).
//  - Qualifies: an eligible procedure gets the blocks at insertion. Never
//    one that carries them already. With CommentOut off, one without any On
//    Error statement; with it on, also one whose error statements are "On
//    Error Resume Next" or "On Error Goto 0" (which are then commented out),
//    but never one with an On Error GoTo of the user's own: that handler would
//    take over from ours at once.
//
// The facts are asked lazily, in the order given, as each costs a search of
// the procedure's lines.
#pragma once

#include "analysis/ProcedureList.h"
#include "analysis/clsProc.h"

namespace tnwk {

class ProcedurePolicy {
public:
    // Who handles a procedure's errors.
    enum class Handling { None, AddIn, Own };

    explicit ProcedurePolicy(bool commentOut = false) : commentOut_(commentOut) {}

    static bool Eligible(bool supportComponent, const clsProc& proc) {
        return EligibleBy(
            supportComponent, [&] { return proc.IsBodedProc(); },
            [&] { return proc.IsExpandedProc(); });
    }
    static bool Eligible(bool supportComponent, const ProcedureRow& row) {
        return EligibleBy(
            supportComponent, [&] { return row.IsBodedProc; }, [&] { return row.IsExpandedProc; });
    }

    static Handling HandlingOf(const clsProc& proc) {
        return HandlingBy([&] { return proc.HasGotoHell(); },
                          [&] { return proc.HasErrorHandler(); });
    }
    static Handling HandlingOf(const ProcedureRow& row) {
        return HandlingBy([&] { return row.HasGotoHell; }, [&] { return row.HasErrorHandler; });
    }
    template <class Procedure> static bool Covered(const Procedure& p) {
        return HandlingOf(p) != Handling::None;
    }

    // Of an eligible procedure, at insertion.
    bool Qualifies(const clsProc& proc) const;

private:
    template <class Boded, class Expanded>
    static bool EligibleBy(bool supportComponent, Boded boded, Expanded expanded) {
        return !supportComponent && boded() && expanded();
    }
    template <class Ours, class AnyOnError>
    static Handling HandlingBy(Ours ours, AnyOnError anyOnError) {
        if (ours()) return Handling::AddIn;
        return anyOnError() ? Handling::Own : Handling::None;
    }

    bool commentOut_ = false;
};

} // namespace tnwk
