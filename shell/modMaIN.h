// Start-up of the add-in and the shared objects every part reaches.
//
// Main runs once per process, before anything else of the add-in: it points
// App().HelpFile at "tnwk.HLP" in the add-in's folder. IsSupportClass tells
// whether a project component is the support form. AddToINI writes the line
// by which the development environment lists the add-in.
#pragma once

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

// Section "Add-Ins32", key "tnwk.Connect", value "0" in the environment's
// add-in list file (AddInListFile()). The file is rewritten atomically; other
// sections, keys and comments stay as they were.
void AddToINI();

// Where AddToINI writes: vbaddin.ini in the configuration folder,
// $XDG_CONFIG_HOME/tnwk (default ~/.config/tnwk).
Text AddInListFile();

// Sets key=value in [section] of an INI file, as the Windows profile functions
// do: section and key names compare without regard to letter case; a missing
// section is appended, a missing key is added at the end of its section. The
// file is replaced atomically (a temporary file in the same folder, then a
// rename); the folder is created when missing. Raises error 75 on failure.
void WriteProfileString(const Text& section, const Text& key, const Text& value, const Text& file);

// The key=value entries of [section] of an INI file, in file order, as the
// Windows profile functions read them (section names without regard to
// letter case; comment lines and lines without "=" skipped). A missing file
// has no entries; one that exists but cannot be read raises error 75.
std::vector<std::pair<Text, Text>> ReadProfileSection(const Text& section, const Text& file);

} // namespace tnwk
