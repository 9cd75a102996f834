// The components the add-in installs in a project: the support form and its
// call-stack class. They are never instrumented, counted or checked.
#pragma once

#include "shell/runtime/Variant.h"

namespace tnwk {

// True when the name equals "frmErrMn", ignoring letter case.
bool IsSupportClass(const Text& name);
// The support form or its call-stack class "clsErrMnCall" (any letter case).
bool IsSupportComponent(const Text& name);

} // namespace tnwk
