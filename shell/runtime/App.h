// The application object: the add-in's own folder, name, title and version.
#pragma once

#include "shell/runtime/Variant.h"

namespace tnwk {

struct AppObject {
    Text Path;    // the folder that holds Template/ and the help file, no trailing slash
    Text EXEName; // the running program's name without extension
    Text Title;   // "Tarnwick Add-In"
    int Major = 0;
    int Minor = 0;
    int Revision = 0;
    Text HelpFile; // settable; set at start-up
};

// The application object of this process. Path is found from $TNWK_HOME, else
// next to the running executable (the installed layout, or the build tree's
// source folder), on first use.
AppObject& App();

// The folder App().Path takes for a program at `executable`: $TNWK_HOME when
// set; else the executable's folder when it holds Template/; else the nearest
// ancestor that does (so the build tree finds the source folder); else the
// executable's folder. No trailing slash.
Text LocateAppFolder(const Text& executable);

} // namespace tnwk
