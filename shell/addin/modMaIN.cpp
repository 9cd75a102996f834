#include "shell/addin/modMaIN.h"

#include "platform/Folders.h"
#include "shell/runtime/App.h"
#include "shell/runtime/AsciiCase.h"
#include "support_form/ErrorTrap.h"
#include "util/modUtil.h"

namespace tnwk {

std::shared_ptr<vbide::VBE> gVBInstance;

namespace {

constexpr const char* kModule = "modMaIN";

} // namespace

void Main() {
    ErrorTrap trap(kModule, "Sub Main");
    trap([] { App().HelpFile = GetAppPath() + "tnwk.HLP"; });
}

bool IsSupportComponent(const Text& name) {
    return IsSupportClass(name) || EqualsNoCase("clsErrMnCall", name);
}

bool IsSupportClass(const Text& name) {
    ErrorTrap trap(kModule, "Function IsSupportClass");
    bool result = false;
    trap([&] { result = EqualsNoCase("frmErrMn", name); });
    return result;
}

Text AddInListFile() {
    return (platform::SettingsFolder() / "vbaddin.ini").string();
}

void AddToINI() {
    ErrorTrap trap(kModule, "Sub AddToINI");
    trap([] { WriteProfileString("Add-Ins32", "tnwk.Connect", "0", AddInListFile()); });
}

} // namespace tnwk
