// A code module with the cursor facts of its code pane, as they were when
// UpdateStatic last ran (assigning This runs it); they do not follow later
// cursor moves by themselves.
#pragma once

#include "analysis/clsProc.h"
#include "shell/vbide/VBIDE.h"

#include <memory>

namespace tnwk {

class clsCodeModule {
public:
    const std::shared_ptr<vbide::CodeModule>& This() const { return this_; }
    void SetThis(std::shared_ptr<vbide::CodeModule> module);

    // The cursor's line, kept as its decimal text.
    long CursorLine() const;
    // The procedure holding CursorLine; empty in the declarations.
    const Text& ProcOfCursor() const { return procOfCursor_; }

    void UpdateStatic();

    // The procedure under the cursor: the member named ProcOfCursor, in its
    // first existing procedure kind, with a body, the cursor above its End
    // line. None otherwise.
    std::shared_ptr<clsProc> ActiveProc() const;

private:
    std::shared_ptr<vbide::CodeModule> this_;
    Text cursorLine_;
    Text procOfCursor_;
};

} // namespace tnwk
