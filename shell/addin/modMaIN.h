// Start-up of the add-in.
//
// Main runs once per process, before anything else of the add-in: it points
// App().HelpFile at "tnwk.HLP" in the add-in's folder. AddToINI writes the
// line by which the development environment lists the add-in.
#pragma once

#include "shell/runtime/ProfileFile.h"
#include "shell/runtime/Variant.h"
#include "shell/vbide/VBIDE.h"

#include <memory>
#include <utility>
#include <vector>

namespace tnwk {

void Main();

// Section "Add-Ins32", key "tnwk.Connect", value "0" in the environment's
// add-in list file (AddInListFile()). The file is rewritten atomically; other
// sections, keys and comments stay as they were.
void AddToINI();

// Where AddToINI writes: vbaddin.ini in the settings folder
// (platform::SettingsFolder), beside the settings file.
Text AddInListFile();

} // namespace tnwk
