// The steps of an atomic batch write that each system does its own way. The
// batch itself, the order of the steps, its journal and what a failure
// undoes, is the same everywhere (platform/Files.cpp); only platform/
// includes this.
#pragma once

#include "platform/Error.h"
#include "platform/Files.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tnwk::platform::steps {

// Where the bytes of `file` go: a symbolic link is written through to the
// file it names, so that the link stays a link; the temporary file then lies
// beside the target, on its file system.
std::filesystem::path WriteTarget(const std::filesystem::path& file, bool mustBeNew);

// The name of a file of the batch's own beside `target`:
// ".NAME.tnwk-<letters>", or ".tnwk-<letters>" when that would be longer than
// a file name may be (shared: Files.cpp).
std::filesystem::path TemporaryName(const std::filesystem::path& target, std::string_view letters);

// A new temporary file beside `target` holding the bytes, with the owner,
// group, permissions (without set-ID bits) and extended attributes the
// target has (or the permissions a new file would get). A target that is
// read-only, that this user may not write, or (unless `linkedToo`) that has
// other hard links is refused first. With `copyOf` the bytes are instead
// those of that file, copied a piece at a time. On failure no temporary file
// is left.
Result<std::filesystem::path> WriteTemporary(const std::filesystem::path& target,
                                             std::string_view bytes, bool linkedToo = false,
                                             const std::filesystem::path* copyOf = nullptr);

// Overwrites the bytes of `target` itself (every name of it sees them) with
// those of the file `from`, and flushes them to the disk.
std::optional<Error> OverwriteInPlace(const std::filesystem::path& from,
                                      const std::filesystem::path& target);

// The file's bytes on the disk.
std::optional<Error> FlushFile(const std::filesystem::path& file);

// `temp` takes the name `target`: replacing a file of that name, or with
// `mustBeNew` failing when one exists (it is never replaced).
std::optional<Error> MoveIntoPlace(const std::filesystem::path& temp,
                                   const std::filesystem::path& target, bool mustBeNew);

// A second name `name` for the file `existing` (a hard link); ErrorKind::
// Exists when the name is taken.
std::optional<Error> Link(const std::filesystem::path& existing, const std::filesystem::path& name);

// `from` takes the name `to`, replacing any file of that name.
std::optional<Error> Rename(const std::filesystem::path& from, const std::filesystem::path& to);

// Removes the name; a name that is gone already is no failure.
std::optional<Error> Remove(const std::filesystem::path& file);

// Removes a temporary file, as far as that goes.
void Discard(const std::filesystem::path& temp);

// The folder's new names on the disk, where the move did not see to that.
std::optional<Error> FlushFolder(const std::filesystem::path& folder);

// A batch's journal: a file of the batch's own that it holds (locked) while
// it lives, so that a later run can tell a running batch from a killed one.
struct Journal {
    std::intptr_t Handle = -1;
    std::filesystem::path File;
};
// A new journal ".tnwk-journal-XXXXXX" in the folder, held.
Result<Journal> CreateJournal(const std::filesystem::path& folder);
// Adds the bytes at the end and flushes them to the disk.
std::optional<Error> AppendToJournal(const Journal& journal, std::string_view bytes);
// A journal nobody holds, now held by the caller, with its bytes; nullopt
// when a running batch holds it (or it cannot be read).
struct Claimed {
    Journal Held;
    std::string Bytes;
};
std::optional<Claimed> ClaimJournal(const std::filesystem::path& file);
// Lets go of the journal, which stays for a later run.
void CloseJournal(Journal& journal);
// Removes the journal and lets go of it.
std::optional<Error> RemoveJournal(Journal& journal);

} // namespace tnwk::platform::steps
