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

// Where this program's own files may lie, fixed when it was built.
struct AppFolders {
    Text BuildTree;   // the build folder, whose programs use...
    Text SourceTree;  // ...the source folder's Template/ and help file
    Text DataFromBin; // the data folder relative to an installed program's folder
    Text InstallData; // the data folder under the configured install prefix
};
AppFolders BuiltInAppFolders();

// The folder App().Path takes for a program at `executable`, no trailing
// slash: $TNWK_HOME when set; else the source folder for a program inside the
// build tree it was built in; else the data folder of the prefix the program
// is installed in (bin/../share/tnwk, when it holds Template/); else the data
// folder under the configured install prefix. No other folder is searched:
// a Template/ that happens to lie in a parent folder is not the add-in's.
Text LocateAppFolder(const Text& executable, const AppFolders& folders);
inline Text LocateAppFolder(const Text& executable) {
    return LocateAppFolder(executable, BuiltInAppFolders());
}

} // namespace tnwk
