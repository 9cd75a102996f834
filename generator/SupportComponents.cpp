#include "generator/SupportComponents.h"

#include "shell/runtime/AsciiCase.h"
#include "shell/runtime/ErrorTrap.h"

namespace tnwk {

bool IsSupportComponent(const Text& name) {
    return IsSupportClass(name) || EqualsNoCase("clsErrMnCall", name);
}

bool IsSupportClass(const Text& name) {
    // Named as where it began, the add-in's start-up module: error reports
    // and the log keep the name users know.
    ErrorTrap trap("modMaIN", "Function IsSupportClass");
    bool result = false;
    trap([&] { result = EqualsNoCase("frmErrMn", name); });
    return result;
}

} // namespace tnwk
