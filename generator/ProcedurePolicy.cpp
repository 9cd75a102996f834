#include "generator/ProcedurePolicy.h"

namespace tnwk {

bool ProcedurePolicy::Qualifies(const clsProc& proc) const {
    if (proc.HasGotoHell()) return false;
    if (!commentOut_) return !proc.HasErrorHandler();
    // Ticking "comment out" adds the procedures whose only error statements
    // are Resume Next or Goto 0 to those that receive the blocks; it never
    // drops the procedures without any error statement. A procedure with an
    // On Error GoTo of the user's own is left alone, even when it also turns
    // its handler off with Goto 0: that handler takes over from ours at once,
    // so ours would only be dead code.
    if (proc.HasOwnErrorHandler()) return false;
    return proc.HasHiddenErrorHandler() || !proc.HasErrorHandler();
}

} // namespace tnwk
