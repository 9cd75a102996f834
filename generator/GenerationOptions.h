// The seven generation options, as the settings store keeps them.
//
// They live under the application title, section "Options", as the decimal
// text of a check box's state ("1" ticked, "0" clear). Nothing here caches a
// value: every reader asks the store at the moment it needs the option, so a
// change takes effect at the next command.
#pragma once

#include "shell/runtime/Variant.h"

#include <array>
#include <optional>
#include <string_view>

namespace tnwk {

struct OptionKey {
    std::string_view Key; // as the Options dialog writes it
    int Default;          // when the store has no value
    int Largest = 1;      // the values run from 0 to this
};

// In the order the Options dialog loads and saves them. The build option is
// written "MakeEXE" by the dialog and read "MakeExe" by the inserter: the
// store compares key names without regard to letter case, so both meet.
inline constexpr std::array<OptionKey, 9> kOptionKeys{{
    {"DumpArgument", 1},
    {"DumpVariable", 1},
    {"UseLineNo", 1},
    {"ShowProgress", 1},
    {"UseCallStack", 0},
    {"MakeEXE", 0},
    {"CommentOut", 0},
    // 0: lines are numbered 1, 2, 3 ... in each procedure; 1: each numbered
    // line carries its line in the component file as it was before insertion.
    {"LineNoStyle", 0},
    // How the installed support form answers an error in the user's program:
    // 0 by the project's type (an ActiveX DLL or EXE, or an unattended
    // project, logs and raises the error to its caller; any other asks),
    // 1 always the dialog, 2 always log and raise (generator/ErrorMode.h).
    // Not in the Options dialog, which has check boxes only.
    {"ErrorMode", 0, 2},
}};

// The key as listed above, found without regard to letter case.
std::optional<OptionKey> FindOptionKey(std::string_view key);

// The stored text of an option (its default as text when missing).
Text ReadOptionText(std::string_view key, int defaultValue);
// Writes an option's decimal text.
void SaveOption(std::string_view key, int value);

// Conversions as the readers apply them. Both raise error 13 (Type mismatch)
// for a stored text that is not a number.
bool OptionAsBoolean(const Text& stored);  // a number other than 0 is True
bool ShowProgressIsOn(const Text& stored); // on when the number equals 1

// The options that the inserter reads at the start of every command.
struct GenerationOptions {
    bool DumpArgument = true;
    bool DumpVariable = true;
    bool UseLineNo = true;
    bool UseCallStack = false;
    bool MakeExe = false;
    bool CommentOut = false;
    bool SourceLineNumbers = false; // LineNoStyle 1
    int ErrorMode = 0;
};

} // namespace tnwk
