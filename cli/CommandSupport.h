// What the command files of `tnwk` share: the exit status a command sets, the
// project a command works on, and the way errors reach the user.
#pragma once

#include "generator/GenerationOptions.h"
#include "host/CodePage.h"
#include "shell/runtime/Variant.h"
#include "shell/vbide/VBIDE.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
}

namespace tnwk {

// Exit statuses besides 0 and the usage error (2).
inline constexpr int kRunFailed = 1;
inline constexpr int kCancelled = 130;

// The status main returns; a command's callback sets it (0 unless it does).
int& ExitStatus();

// An error in what the user gave the command besides its arguments (an
// options file, an allow list): the status becomes 2, as for a usage error.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs a command's body: a run-time error is printed as "tnwk: <description>"
// (the descriptions name the file and line; each line of one gets the prefix)
// and the status becomes 1; an InputError makes it 2.
void RunCommand(const std::function<int()>& body);

// Adds "--option KEY=VALUE" (repeatable): a generation option for this run.
void AddRunOptionsOption(CLI::App& command, std::vector<std::string>& settings);
// This run's options: the command line's, then those of the project's
// options file (ProjectOptionsFile); raises InputError naming the file and
// line of a setting that is not one. The command holds a RunOptionsScope
// over them while it runs.
RunOptions ReadRunOptions(const Text& project, const std::vector<std::string>& settings);

// Adds "--codepage NAME" to a command that reads a project.
void AddCodePageOption(CLI::App& command, Text& codePage);

// Text as a terminal may show it: a control character (which a name read
// from a file may hold, and which the terminal would act on: an escape
// sequence, a carriage return over the line) stands as \xHH, a C1 control in
// UTF-8 as \u00HH. With `lineBreaks`, a line feed stays one.
Text Printable(std::string_view text, bool lineBreaks = false);

// A check for an option that names a file or folder: an empty value (an
// unset variable in a script) is a usage error, not the option left out.
std::string NotEmpty(const std::string& value);

// Names and values are bytes of the project's code page (default
// Windows-1252); the terminal and JSON want UTF-8.
class Utf8 {
public:
    explicit Utf8(const Text& codePage) : page_(codePage.empty() ? "windows-1252" : codePage) {}
    Text operator()(const Text& bytes) const { return page_.ToUtf8(bytes).value_or(bytes); }
    // For a line of plain text (JSON escapes on its own).
    Text Shown(const Text& bytes) const { return Printable((*this)(bytes)); }

private:
    host::CodePage page_;
};

// A loaded project (.vbp, or a group .vbg whose start-up project is the
// active one), with the environment that the add-in's code sees.
class ProjectSession {
public:
    virtual ~ProjectSession() = default;

    // How a command treats an item line whose file cannot be read.
    enum class Items {
        MustLoad, // an error: the command writes or judges the project
        MayLack,  // a warning, the component left out: the command only looks
    };
    // How the code is held.
    enum class Code {
        Held,     // all of it, from the load on
        WhenUsed, // read when used, one component after the other (see Release)
    };
    // Loads the project; errors name the file and line.
    static std::unique_ptr<ProjectSession> Open(const Text& path, const Text& codePage,
                                                Items items = Items::MustLoad,
                                                Code code = Code::Held);

    virtual std::shared_ptr<vbide::VBE> Environment() = 0;

    // The projects of a group in the order the .vbg lists them (one for a
    // .vbp); ActivateProject makes one of them (1-based) the active project.
    virtual long ProjectCount() const = 0;
    virtual void ActivateProject(long index) = 0;

    // Makes the component whose file is `file` the selected one, opens its
    // code pane and puts the cursor at the code line of `fileLine` (a line of
    // the hidden header counts as the declarations). Raises an error naming
    // the file when the project has no such component or the line is outside
    // the file.
    virtual void PlaceCursor(const Text& file, long fileLine) = 0;

    // The files that differ from what is on disk.
    virtual long ChangedFileCount() = 0;
    // A unified diff of every change, relative to the project's folder.
    virtual Text UnifiedDiff() = 0;
    // Writes the changed files, each atomically; returns how many.
    virtual long SaveChanged() = 0;
    // Raises an error naming the file when a copy in dir would overwrite a
    // file of the project or write through a symbolic link inside dir.
    virtual void CheckCopyTarget(const Text& dir) = 0;
    // Writes the complete project, changes applied, into dir; returns the
    // path of the active project's copy. A copy that fails takes away the
    // files and folders it made. `kept`, when given, receives the files in
    // dir that the copy did not write.
    virtual Text SaveAllTo(const Text& dir, std::vector<Text>* kept = nullptr) = 0;
    // Whether SaveChanged and SaveAllTo write a file that has other names
    // (hard links) in place, so that every name sees the new text, instead
    // of refusing it; and the files the last of them wrote so.
    virtual void WriteHardLinksInPlace(bool on) = 0;
    // The command that builds each project of the session ({project} stands
    // for its .vbp); none set: the host's default (TNWK_BUILD_COMMAND).
    virtual void SetBuildCommand(const Text& command) = 0;
    virtual std::vector<Text> WrittenInPlace() const = 0;

    // The file a component is read from ("" when it has none).
    virtual Text FileOf(const vbide::VBComponent& component) = 0;
    // A component's file as messages name it: relative to the folder of the
    // project that lists it, with forward slashes ("modA.bas",
    // "../shared/x.bas"), which --at takes back. Any other path as given.
    virtual Text ShownName(const Text& file) = 0;

    // Frees the memory the component's code takes until it is used again: the
    // host keeps it in a scratch file meanwhile, and saves, copies and diffs
    // read it from there.
    virtual void Spill(const vbide::VBComponent& component) = 0;
    // Frees the memory the component's code takes until it is used again:
    // unedited code is then read from its file again (edited code is
    // spilled). Components of different files may be released from several
    // threads at once.
    virtual void Release(const vbide::VBComponent& component) = 0;
};

} // namespace tnwk
