// The engine's object model (shell/vbide) over the real environment's, called
// late-bound through IDispatch. Calls into the environment are what an add-in
// pays for, so a code module's text is read in one call and kept here: the
// engine's questions (lines, procedures, members, searches) are answered from
// the copy, and its edits are made to the copy and written back by Sync, one
// changed range at a time, lines that did not change left alone.
//
// A model is a view for one command: what the user changes in the
// environment meanwhile is not seen. Sync writes the edits back and forgets
// the copies, so that the next use reads afresh.
#pragma once

#include "shell/vbide/VBIDE.h"
#include "vb6/Dispatch.h"

#include <memory>
#include <vector>

namespace tnwk::vb6 {

class ComProject;

// How Sync writes a module's edits back: each changed range of lines on its
// own (one or two calls each), or the whole span from the first changed line
// to the last in one replacement (two calls a module), which rewrites the
// unchanged lines between as well.
enum class WriteBack { ChangedLines, OneRange };

class ComVBE : public vbide::VBE, public std::enable_shared_from_this<ComVBE> {
public:
    // `vbe` is the environment's VBE object; its texts are in `codePage`
    // (the system's ANSI code page for VB6).
    ComVBE(ComRef<IDispatch> vbe, UINT codePage);

    std::shared_ptr<vbide::VBProject> ActiveVBProject() override;
    std::shared_ptr<vbide::CodePane> ActiveCodePane() override;
    std::shared_ptr<vbide::VBComponent> SelectedVBComponent() override;
    // The command bars, events, add-ins and tool windows are the connection
    // class's business, not a command's: Nothing here.
    std::shared_ptr<vbide::CommandBars> CommandBars() override { return nullptr; }
    std::shared_ptr<vbide::Events> Events() override { return nullptr; }
    std::shared_ptr<vbide::Addins> Addins() override { return nullptr; }
    std::shared_ptr<vbide::Windows> Windows() override { return nullptr; }

    // Writes every module's edits back and forgets what was read.
    void Sync(WriteBack mode = WriteBack::ChangedLines);

    UINT CodePage() const { return codePage_; }

private:
    Dispatcher vbe_;
    UINT codePage_;
    std::shared_ptr<ComProject> project_;
};

} // namespace tnwk::vb6
