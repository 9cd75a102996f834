// The commands the add-in puts on the environment's menu, and what a click on
// one of them runs: the engine's command on the environment's active project
// through the COM object model, its edits written back, and how it ended told
// in a message box.
#pragma once

#include "shell/runtime/Variant.h"
#include "vb6/Dispatch.h"

namespace tnwk::vb6 {

enum class AddInCommand { InsertAll, RemoveAll, InsertOne, RemoveOne, SupportForm };

struct AddInCommandDesign {
    AddInCommand Command;
    long CaptionId; // the main window's toolbar button's text (LoadResString)
    const wchar_t* Tag;
};
// In menu order, as the main window's toolbar orders them.
inline constexpr AddInCommandDesign kAddInCommands[] = {
    {AddInCommand::InsertAll, 1402, L"tnwk.InsertAll"},
    {AddInCommand::RemoveAll, 1403, L"tnwk.RemoveAll"},
    {AddInCommand::InsertOne, 1404, L"tnwk.InsertOne"},
    {AddInCommand::RemoveOne, 1405, L"tnwk.RemoveOne"},
    {AddInCommand::SupportForm, 1410, L"tnwk.SupportForm"},
};

// Runs `command` on the environment `vbe` (its VBE object), whose texts are
// in `codePage`. Message boxes (the closing one, error reports) are owned by
// the environment's main window. Never throws: an error becomes the closing
// message. Returns the closing message shown, empty when none was.
Text RunAddInCommand(const ComRef<IDispatch>& vbe, AddInCommand command, UINT codePage);

} // namespace tnwk::vb6
