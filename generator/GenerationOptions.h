// The seven generation options, as the settings store keeps them.
//
// They live under the application title, section "Options", as the decimal
// text of a check box's state ("1" ticked, "0" clear). Nothing here caches a
// value: every reader asks the store at the moment it needs the option, so a
// change takes effect at the next command. A command may have values of its
// own above the store (RunOptionsScope).
#pragma once

#include "shell/runtime/Variant.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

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
// "DumpArgument, DumpVariable, ...": for a message about a key not found.
Text OptionKeyList();

// Values for one run that stand above the settings store, the strongest
// first: those of the command line (--option KEY=VALUE), then those of the
// project's options file that the team keeps beside the project. Each
// value is a digit from 0 to the key's Largest, under its key as listed above.
struct RunOptionValue {
    Text Value;
    Text Where; // "MyApp.tnwk:3", "--option": where it was given
};
struct RunOptions {
    std::vector<std::pair<OptionKey, RunOptionValue>> CommandLine;
    std::vector<std::pair<OptionKey, RunOptionValue>> ProjectFile;
};
// Puts a run's values above the store for every reader on this thread while
// it lives: the command line program's run, an engine command (CommandScope).
// Scopes nest, the innermost wins; nothing of a run's values is left once its
// scope ends. The values must outlive the scope. Options are read on the
// command's own thread, at its start.
class RunOptionsScope {
public:
    explicit RunOptionsScope(const RunOptions& options);
    ~RunOptionsScope();
    RunOptionsScope(const RunOptionsScope&) = delete;
    RunOptionsScope& operator=(const RunOptionsScope&) = delete;

private:
    const RunOptions* previous_;
};

// The options file of a project or group: beside it, its name with the
// extension .tnwk (MyApp.vbp: MyApp.tnwk).
Text ProjectOptionsFile(const Text& project);
// Why `value` is not one of the key's values (0 to its Largest); "" when it is.
Text OptionValueError(const OptionKey& key, std::string_view value);
// KEY=VALUE, as --option and the options file give it; "" and the key and
// value set, or why it is not one (an unknown key, a value out of range).
Text ParseOptionSetting(std::string_view text, OptionKey& key, Text& value);
// Reads a project's options file: KEY=VALUE lines, blank lines and lines
// starting with # or ; ignored, an [Options] section line allowed. A file
// that is not there gives nothing; nullopt and `error` ("FILE(LINE): why")
// for a line that is not an option setting or a file that cannot be read.
std::optional<std::vector<std::pair<OptionKey, RunOptionValue>>>
ReadProjectOptions(const Text& file, Text& error);

// An option's value and where it comes from.
struct ResolvedOption {
    Text Value;
    Text Origin; // "--option", "MyApp.tnwk:3", "settings", "default"
};
ResolvedOption ResolveOption(const OptionKey& key);

// The text of an option for this run: the run's value, else the stored
// text (its default as text when missing).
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
