#include "shell/runtime/Settings.h"

#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/Paths.h"
#include "shell/runtime/Err.h"
#include "shell/runtime/IniText.h"

// The file is a plain INI text in the settings dialect (see IniText.h):
//
//     [Tarnwick Add-In\Options]
//     DumpArgument=1
//
// Section names are "<application>\<section>".
//
// Invariant: the file on disk is always a complete file, either the old one or
// the new one. Writers hold an exclusive lock on "<file>.lock" from reading
// the file to moving the new one into its place, so no writer works on a
// stale copy.

namespace tnwk {

namespace {

constexpr long kFileError = 75; // Path/File access error

[[noreturn]] void FileError(const Text& path, const Text& what) {
    RaiseError(kFileError, "Settings", "Settings file " + path + ": " + what);
}

// The file's lines; an empty text when there is no file yet.
IniText Read(const Text& path) {
    Text bytes;
    if (auto read = platform::ReadFile(platform::PathFromUtf8(path))) {
        bytes = std::move(*read);
    } else if (read.error().Kind != platform::ErrorKind::NotFound) {
        FileError(path, read.error().Reason);
    }
    IniSyntaxError error;
    auto ini = IniText::Parse(bytes, kSettingsDialect, error);
    if (!ini) {
        RaiseError(kFileError, "Settings",
                   "Settings file " + path + ", line " + std::to_string(error.Line) + ": " +
                       error.What);
    }
    return std::move(*ini);
}

Text SectionName(const Text& appName, const Text& section) {
    return appName + "\\" + section;
}

// Names that the file format can hold: not empty, one line, no blanks at the
// ends, and none of the characters that would change the line's meaning.
void CheckName(const Text& name, const char* what, std::string_view forbidden,
               std::string_view forbiddenFirst = {}) {
    const bool bad = name.empty() || Trim(name).size() != name.size() ||
                     name.find_first_of(forbidden) != Text::npos || name.find('\0') != Text::npos ||
                     forbiddenFirst.find(name.front()) != std::string_view::npos;
    if (bad) {
        RaiseError(5, "Settings",
                   Text("Invalid procedure call or argument: the ") + what + " \"" + name +
                       "\" cannot be stored in the settings file");
    }
}

} // namespace

Text SettingsFilePath() {
    return (platform::SettingsFolder() / "settings.ini").string();
}

Text GetSetting(const Text& appName, const Text& section, const Text& key,
                const Text& defaultValue) {
    const Text path = SettingsFilePath();
    auto value = Read(path).Find(SectionName(appName, section), key);
    return value ? *value : defaultValue;
}

void SaveSetting(const Text& appName, const Text& section, const Text& key, const Text& value) {
    CheckName(appName, "application name", "\r\n");
    CheckName(section, "section name", "\r\n");
    CheckName(key, "key name", "=\r\n", "[;#");
    const Text path = SettingsFilePath();
    // The folder holds the user's settings only: no one else may list it.
    if (auto failure = platform::CreateFolders(platform::SettingsFolder(), /*ownerOnly=*/true))
        FileError(path, failure->What + ": " + failure->Reason);

    // Another program that keeps the settings locked (a stuck run, a dialog
    // left open) is named rather than waited for without end.
    auto lock = platform::FileLock::Acquire(platform::PathFromUtf8(path + ".lock"),
                                            std::chrono::seconds(5));
    if (!lock)
        FileError(path, lock.error().What + ": " + lock.error().Reason +
                            "; try again once it has finished");
    IniText ini = Read(path);
    if (!ini.Set(SectionName(appName, section), key, value)) return; // nothing is written
    if (auto failure = platform::WriteFilesAtomically({{platform::PathFromUtf8(path), ini.Text()}}))
        FileError(path, failure->Cause.What + ": " + failure->Cause.Reason);
}

} // namespace tnwk
