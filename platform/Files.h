// Files: whole-file reading, the one atomic writer, folders, identity, a lock,
// and the read-write file behind Basic's binary Open. Paths are
// std::filesystem::path so that each system gets its own native form.
#pragma once

#include "platform/Error.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tnwk::platform {

// The bytes of a regular file. Anything else (a folder, a FIFO, a device) is
// refused with ErrorKind::NotRegularFile before it is opened, and the open
// never waits: opening a FIFO would block until a writer came. A missing file
// is ErrorKind::NotFound. A file that grows while it is read is read to its end.
Result<std::string> ReadFile(const std::filesystem::path& file);
// A file name held in a std::string is UTF-8 and becomes a path through
// PathFromUtf8 (platform/Paths.h): converted implicitly, Windows would take
// each of its bytes for a character. These overloads make that a compile error.
Result<std::string> ReadFile(const std::string& file) = delete;

// Whether the path names a regular file (following symbolic links).
bool IsRegularFile(const std::filesystem::path& file);
bool IsRegularFile(const std::string& file) = delete;

// What a file held when it was read: its size and the hash of its bytes
// (std::hash<std::string_view>).
struct ReadStamp {
    std::uint64_t Size = 0;
    std::size_t Hash = 0;
    static ReadStamp Of(std::string_view bytes);
    bool operator==(const ReadStamp&) const = default;
};

// One file of a batch of atomic writes.
struct AtomicWrite {
    std::filesystem::path File;
    std::string_view Bytes;
    // Create the file, never replacing one: a file of that name that appears
    // while the batch is written makes the write fail instead of being lost.
    bool MustBeNew = false;
    // When set, the bytes come from this, called as the file is written and
    // kept only while it is (Bytes is then unused), so that a batch of many
    // large files is never in memory at once. What it raises leaves the batch
    // as a failure would (no file replaced, no temporary file left), then
    // goes on to the caller.
    std::function<std::string()> Fetch = {};
    // What the file held when the caller read it: if it holds anything else
    // (or is gone) just before the batch replaces it, someone else changed it
    // meanwhile and the batch writes nothing.
    std::optional<ReadStamp> Expected = {};
    // A file that has other names (hard links) is written in place instead
    // of being refused: its own bytes are overwritten, so that every name
    // sees the new text, while a full copy of its old bytes is kept under
    // the batch's journal until the batch is done (a failure or a killed
    // run copies them back).
    bool InPlaceIfLinked = false;
    // When set, the bytes are those of this file (Bytes and Fetch are then
    // unused), copied into the temporary file a piece at a time, so that a
    // large binary file is never held in memory. A source that cannot be
    // read fails the batch with an error that names it.
    std::optional<std::filesystem::path> CopyOf = {};
};

// Whether `file` holds the same bytes as `source`, read a piece at a time
// (their sizes first): false when `file` cannot be read; an Error when
// `source` cannot.
Result<bool> SameBytes(const std::filesystem::path& source, const std::filesystem::path& file);

struct WriteFailure {
    std::size_t Index = 0;      // the request that failed
    std::filesystem::path File; // the file actually written (a link's target)
    Error Cause;
    // Every file took its new contents, and only tidying up afterwards failed
    // (Cause says what is left over): a later run finishes it.
    bool Committed = false;
};

// Writes the batch so that every file is either old or new, all of them at
// once: a failure at any step, or a signal that ends the program, leaves
// every file as it was; once this returns, the new contents survive a crash.
//  - the bytes go to a temporary file beside the target (".NAME.tnwk-XXXXXX",
//    same file system, so the final move is atomic), which takes the
//    target's owner, group, permission bits (not set-user-ID nor
//    set-group-ID) and extended attributes (ACLs among them), or those a new
//    file gets from the umask;
//  - a symbolic link is written through to the file it names, so the link
//    stays a link;
//  - a file that is read-only, that this user may not write, or that has
//    other names (hard links, which would keep the old text) is refused,
//    unless it asks to be written in place (InPlaceIfLinked);
//  - every temporary file is written and flushed and every Expected file
//    checked before any file is replaced;
//  - then, under a journal in `journalFolder` (".tnwk-journal-XXXXXX",
//    flushed before the first move), each replaced file keeps its old
//    contents under a second name while all are moved into place and their
//    folders flushed; a failure puts every one back. A process killed
//    meanwhile leaves the journal, and RecoverInterruptedWrites finishes or
//    undoes the batch. Without a journal folder, the batch is written
//    without one (a single file needs none: its move is atomic).
// The signals that end a program are held meanwhile (SignalHold): one that
// comes before the moves makes the batch write nothing (ErrorKind::
// Interrupted); one during them is acted on once all are in place.
// `replaced` hears of each file (by index) once all are in place.
[[nodiscard]] std::optional<WriteFailure>
WriteFilesAtomically(const std::vector<AtomicWrite>& files,
                     const std::function<void(std::size_t)>& replaced = {},
                     const std::filesystem::path& journalFolder = {});

// What an earlier run left unfinished in `journalFolder`: a journal of a
// batch it was writing when it was killed (or the machine stopped). A batch
// whose moves were all done is finished (the old contents it kept are
// removed); any other is undone (every file it replaced gets its old
// contents back, every file it created goes), unless a file was changed by
// someone else since, which is then left as it is with its old contents
// beside it. A journal that a running batch holds is left alone. Returns one
// line for the user (UTF-8) for each batch it put right or could not.
std::vector<std::string> RecoverInterruptedWrites(const std::filesystem::path& journalFolder);

// Removes the temporary files (".NAME.tnwk-XXXXXX", ".tnwk-XXXXXX") that a
// killed run left beside `files`, unless a batch is being written in one of
// `journalFolders` right now. Returns one line for the user for each folder
// where it removed any.
std::vector<std::string>
RemoveLeftoverTemporaries(const std::vector<std::filesystem::path>& files,
                          const std::vector<std::filesystem::path>& journalFolders);

// How many names (hard links) the file has; 0 when it cannot be found.
std::uint64_t LinkCount(const std::filesystem::path& file);
std::uint64_t LinkCount(const std::string& file) = delete;

// Creates the folder and every missing ancestor. With `ownerOnly`, the
// folders made here are open to the file's owner alone (folders that exist
// already are left as they are).
[[nodiscard]] std::optional<Error> CreateFolders(const std::filesystem::path& folder,
                                                 bool ownerOnly);
std::optional<Error> CreateFolders(const std::string& folder, bool ownerOnly) = delete;

// What makes two paths the same file, through links and other names for it:
// on POSIX the device and inode; on Windows the volume serial number and the
// file index.
struct FileId {
    std::uint64_t Device = 0;
    std::uint64_t Index = 0;
    auto operator<=>(const FileId&) const = default;
};
std::optional<FileId> IdOf(const std::filesystem::path& file);
std::optional<FileId> IdOf(const std::string& file) = delete;

// An exclusive lock held on a lock file (created when missing) until the
// object goes; it excludes other processes, whichever program they run, that
// lock the same file. Acquire waits for the lock at most `patience`: a lock
// still held then fails with a reason that names the holder's process, which
// each holder writes into the file.
class FileLock {
public:
    static Result<FileLock> Acquire(const std::filesystem::path& lockFile,
                                    std::chrono::milliseconds patience);
    static Result<FileLock> Acquire(const std::string& lockFile,
                                    std::chrono::milliseconds patience) = delete;
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

private:
    explicit FileLock(std::intptr_t handle) : handle_(handle) {}
    std::intptr_t handle_ = -1;
};

// A file open for reading and writing at a position; writes go to the disk at
// once (no buffer), so a full disk is reported by the write that hit it.
class ReadWriteFile {
public:
    // Opens the file, creating it (with the permissions the umask allows) when missing.
    static Result<ReadWriteFile> Open(const std::filesystem::path& file);
    static Result<ReadWriteFile> Open(const std::string& file) = delete;
    ReadWriteFile(ReadWriteFile&& other) noexcept;
    ReadWriteFile& operator=(ReadWriteFile&& other) noexcept;
    ReadWriteFile(const ReadWriteFile&) = delete;
    ReadWriteFile& operator=(const ReadWriteFile&) = delete;
    ~ReadWriteFile();

    Result<std::uint64_t> Size() const;
    // Offsets count from 0.
    [[nodiscard]] std::optional<Error> Seek(std::uint64_t offset);
    // Writes all the bytes at the position and moves past them.
    [[nodiscard]] std::optional<Error> Write(std::string_view bytes);

private:
    explicit ReadWriteFile(std::intptr_t handle) : handle_(handle) {}
    std::intptr_t handle_ = -1;
};

// A file of the run's own in the system's folder for temporary files, which
// no other program sees by name and which is gone when the object goes (or
// the process ends, however it ends): a place to keep bytes that need not
// stay in memory. Bytes are added at its end and read back where they went.
class ScratchFile {
public:
    static Result<ScratchFile> Create();
    ScratchFile(ScratchFile&& other) noexcept;
    ScratchFile& operator=(ScratchFile&& other) noexcept;
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    ~ScratchFile();

    // Adds the bytes at the end; returns the offset they start at.
    Result<std::uint64_t> Append(std::string_view bytes);
    // Reads `size` bytes from `offset` into `out` (sized to fit); several
    // threads may read at once.
    [[nodiscard]] std::optional<Error> Read(std::uint64_t offset, char* out,
                                            std::size_t size) const;

private:
    explicit ScratchFile(std::intptr_t handle) : handle_(handle) {}
    std::intptr_t handle_ = -1;
    std::uint64_t end_ = 0;
};

} // namespace tnwk::platform
