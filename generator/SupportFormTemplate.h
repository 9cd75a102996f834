// The support form's template is checked before it joins a project: the
// inserted code calls the form's members, so a file that is not that form
// (damaged, replaced, another program's) must not be installed in its place.
#pragma once

#include "shell/runtime/Variant.h"

#include <string_view>

namespace tnwk {

// Raises error 5 naming the template, and the line where it applies, unless
// `bytes` are a VB form file ("VERSION 5.00", then a "Begin VB.Form frmErrMn"
// designer block, and the attribute VB_Name "frmErrMn"). `file` names the
// template in the message.
void CheckSupportFormTemplate(const Text& file, std::string_view bytes);
// The same for a class module beside the form: "VERSION 1.0 CLASS" and the
// attribute VB_Name `name`.
void CheckSupportClassTemplate(const Text& file, std::string_view bytes, std::string_view name);

} // namespace tnwk
