/*
 * Main sets the help file path once at start-up, from the add-in folder, whose path ends in a
 * backslash. AddToINI writes the add-in's entry to vbaddin.ini in the settings folder.
 */
#include "shell/addin/modMaIN.h"

#include "platform/Folders.h"
#include "shell/runtime/App.h"
#include "shell/runtime/ErrorTrap.h"
#include "util/modUtil.h"

namespace tnwk {

namespace {

constexpr const char* kModule = "modMaIN";

} // namespace

void Main() {
    ErrorTrap trap(kModule, "Sub Main");
    trap([] { App().HelpFile = GetAppPath() + "tnwk.HLP"; });
}

Text AddInListFile() {
    return (platform::SettingsFolder() / "vbaddin.ini").string();
}

void AddToINI() {
    ErrorTrap trap(kModule, "Sub AddToINI");
    trap([] { WriteProfileString("Add-Ins32", "tnwk.Connect", "0", AddInListFile()); });
}

} // namespace tnwk
