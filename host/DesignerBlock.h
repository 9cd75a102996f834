// The designer block of a component file (.frm, .ctl, .dsr, .pag, .dob) as
// the read-only designer views show it. Read by ASCII rules alone, whatever
// the locale: a byte beyond ASCII is never part of a name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tnwk::host {

// Every line of the file before its first Attribute line, as it is.
std::string DesignerBlock(std::string_view file);

// The names of the controls the block's Begin lines declare ("Begin
// VB.CommandButton cmdOK"), in order and each once; the first Begin, the
// designer itself, is left out.
std::vector<std::string> DesignerControlNames(std::string_view file);

} // namespace tnwk::host
