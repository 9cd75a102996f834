// Start-up of the add-in and the shared objects every part reaches.
//
// Main runs once per process, before anything else of the add-in: it points
// App().HelpFile at "tnwk.HLP" in the add-in's folder. IsSupportClass tells
// whether a project component is the support form. AddToINI writes the line
// by which the development environment lists the add-in.
#pragma once

#include "shell/runtime/ProfileFile.h"
#include "shell/runtime/Variant.h"
#include "shell/vbide/VBIDE.h"

#include <memory>
#include <utility>
#include <vector>

namespace tnwk {

// The environment handed over at connection; none before it (or on the
// terminal before a project is loaded).
extern std::shared_ptr<vbide::VBE> gVBInstance;

void Main();

// True when the name equals "frmErrMn", ignoring letter case.
bool IsSupportClass(const Text& name);
// The support form or its call-stack class "clsErrMnCall" (any letter case):
// components of the add-in's, never instrumented, counted or checked.
bool IsSupportComponent(const Text& name);

// Section "Add-Ins32", key "tnwk.Connect", value "0" in the environment's
// add-in list file (AddInListFile()). The file is rewritten atomically; other
// sections, keys and comments stay as they were.
void AddToINI();

// Where AddToINI writes: vbaddin.ini in the settings folder
// (platform::SettingsFolder), beside the settings file.
Text AddInListFile();

} // namespace tnwk
