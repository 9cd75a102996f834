// The four generation commands, callable without the command line parser.
#pragma once

#include "shell/runtime/Variant.h"

#include <string>
#include <vector>

namespace tnwk {

struct GenerationRequest {
    Text Name;              // the command's name, for messages ("insert-all")
    bool Add = true;        // insert (true) or remove
    bool AllProject = true; // every procedure, or the one under the cursor
    Text Project;           // .vbp or .vbg
    Text CodePage;          // empty: the host's default
    Text At;                // FILE:LINE, for the current-procedure commands
    Text OutDir;            // write the complete project here instead
    Text BuildCommand;      // empty: TNWK_BUILD_COMMAND
    bool DryRun = false;
    Text Component;                   // empty: every component (entire-project commands)
    bool AllProjects = false;         // every project of a group, not only the active one
    Text LineNumbers;                 // "procedure" or "source"; empty: the option LineNoStyle
    bool HardLinksInPlace = false;    // write a file with other hard links in place
    std::vector<std::string> Options; // KEY=VALUE, for this run
};

// FILE:LINE, split at the last colon (a file name may hold one); false when
// the text is not of that form or LINE is not a positive number.
bool SplitAt(const Text& at, Text& file, long& line);

// Runs one command and returns the exit status: 0, 1 (failed or an error was
// reported; nothing written), 130 (cancelled; nothing written).
int RunGeneration(const GenerationRequest& request);

} // namespace tnwk
