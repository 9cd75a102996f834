// The procedure model's view of a whole project: one row per procedure kind of
// every method and property member, in component and member order. The
// terminal's `list` command prints it.
#pragma once

#include "shell/vbide/VBIDE.h"

#include <functional>
#include <vector>

namespace tnwk {

struct ProcedureRow {
    Text Component;
    Text Member;
    Text FormatedName;
    long PrototypeLine = 0;
    long BeginLine = 0;
    long EndProcLine = 0;
    bool IsBodedProc = false;
    bool IsExpandedProc = false;
    bool HasGotoHell = false;
    bool HasErrorHandler = false;
    bool HasHiddenErrorHandler = false;
    // The dumpable names (the inserter's lists): arguments of a procedure with
    // a body, variables of one that also spans more than its declaration.
    std::vector<Text> Arguments;
    std::vector<Text> Variables;
};

// `listed` hears of each component with code once its rows are in.
std::vector<ProcedureRow>
ListProcedures(vbide::VBProject& project,
               const std::function<void(vbide::VBComponent&)>& listed = {});

// The same rows one component at a time, in the same order: `listed` gets each
// component with code and its rows (which it may keep), so that a caller
// holds no more than one component's rows and code at once.
void ForEachComponentsProcedures(
    vbide::VBProject& project,
    const std::function<void(vbide::VBComponent&, std::vector<ProcedureRow>&)>& listed);

} // namespace tnwk
