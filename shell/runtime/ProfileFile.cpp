/*
 * Implements the profile functions by reading the whole file into an IniText in the profile
 * dialect, then either listing one section or setting one key and writing the full text back in
 * one atomic step.
 */
#include "shell/runtime/ProfileFile.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "shell/runtime/Err.h"
#include "shell/runtime/IniText.h"

namespace tnwk {

namespace {

IniText ReadProfile(const Text& file) {
    Text bytes;
    // A missing file reads as empty text; any other read failure is error 75.
    if (auto read = platform::ReadFile(platform::PathFromUtf8(file))) {
        bytes = std::move(*read);
    } else if (read.error().Kind != platform::ErrorKind::NotFound) {
        RaiseError(75, {}, "Cannot read " + file + ": " + read.error().Reason);
    }
    IniSyntaxError unused; // the profile dialect keeps what it cannot read
    // The profile dialect never fails to parse, so the result is always there.
    return *IniText::Parse(bytes, kProfileDialect, unused);
}

} // namespace

std::vector<std::pair<Text, Text>> ReadProfileSection(const Text& section, const Text& file) {
    return ReadProfile(file).Section(section);
}

void WriteProfileString(const Text& section, const Text& key, const Text& value, const Text& file) {
    IniText ini = ReadProfile(file);
    if (!ini.Set(section, key, value)) return;
    const std::filesystem::path path = platform::PathFromUtf8(file);
    // A bare file name has no parent, so no folder is made.
    if (path.has_parent_path()) {
        if (auto failure = platform::CreateFolders(path.parent_path(), /*ownerOnly=*/false))
            RaiseError(75, {},
                       "Cannot write " + file + ": " + failure->What + ": " + failure->Reason);
    }
    if (auto failure = platform::WriteFilesAtomically({{path, ini.Text()}}))
        RaiseError(75, {},
                   "Cannot write " + file + ": " + failure->Cause.What + ": " +
                       failure->Cause.Reason);
}

} // namespace tnwk
