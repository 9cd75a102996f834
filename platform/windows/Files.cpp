#include "platform/Files.h"
#include "platform/AtomicSteps.h"
#include "platform/Paths.h"

#include "platform/windows/Wide.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstring>
#include <random>
#include <vector>

namespace tnwk::platform {

namespace fs = std::filesystem;
using windows::LastError;

namespace {

HANDLE AsHandle(std::intptr_t h) {
    return reinterpret_cast<HANDLE>(h);
}

std::intptr_t AsInt(HANDLE h) {
    return reinterpret_cast<std::intptr_t>(h);
}

// Writes all of `bytes` (WriteFile takes at most 4 GB a call).
bool WriteAll(HANDLE h, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(h, bytes.data(), chunk, &written, nullptr)) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

// Letters and digits for the name of a new file of our own; CREATE_NEW
// decides whether the name is free.
std::wstring RandomLetters(int count) {
    thread_local std::mt19937_64 random{std::random_device{}() ^
                                        static_cast<std::uint64_t>(::GetCurrentProcessId())};
    static const wchar_t kLetters[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
    std::wstring out;
    for (int i = 0; i < count; ++i)
        out += kLetters[random() % 36];
    return out;
}

Error NotRegular(std::string what) {
    return Error{ErrorKind::NotRegularFile, std::move(what), "not a regular file"};
}

// How much of a file is held at once where it is read or copied a piece at a
// time.
constexpr DWORD kPiece = DWORD(1) << 20;

// A regular file open for reading (see ReadFile: nothing that is not a file
// is opened in a way that waits); an Error whose step is `what`.
Result<HANDLE> OpenRegular(const fs::path& file, const std::string& what) {
    const DWORD attributes = ::GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return LastError(what);
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) return NotRegular(what);
    const HANDLE h = ::CreateFileW(file.c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) return LastError(what);
    if (::GetFileType(h) != FILE_TYPE_DISK) {
        ::CloseHandle(h);
        return NotRegular(what);
    }
    return h;
}

// Reads until `size` bytes are in or the file ends; false on failure.
bool ReadFull(HANDLE h, char* out, DWORD size, DWORD& got) {
    got = 0;
    while (got < size) {
        DWORD r = 0;
        if (!::ReadFile(h, out + got, size - got, &r, nullptr)) return false;
        if (r == 0) break;
        got += r;
    }
    return true;
}

std::string ReadingWhat(const fs::path& file) {
    return "cannot read \"" + Utf8FromPath(file) + "\"";
}

} // namespace

Result<bool> SameBytes(const fs::path& source, const fs::path& file) {
    Result<HANDLE> a = OpenRegular(source, ReadingWhat(source));
    if (!a) return a.error();
    Result<HANDLE> b = OpenRegular(file, "cannot read");
    if (!b) {
        ::CloseHandle(*a);
        return false;
    }
    LARGE_INTEGER sa{}, sb{};
    bool same = ::GetFileSizeEx(*a, &sa) && ::GetFileSizeEx(*b, &sb) && sa.QuadPart == sb.QuadPart;
    std::optional<Error> failure;
    if (same) {
        std::vector<char> pa(kPiece), pb(kPiece);
        for (;;) {
            DWORD ra = 0, rb = 0;
            if (!ReadFull(*a, pa.data(), kPiece, ra)) {
                failure = LastError(ReadingWhat(source));
                break;
            }
            if (!ReadFull(*b, pb.data(), kPiece, rb) || ra != rb ||
                std::memcmp(pa.data(), pb.data(), ra) != 0) {
                same = false;
                break;
            }
            if (ra == 0) break;
        }
    }
    ::CloseHandle(*a);
    ::CloseHandle(*b);
    if (failure) return *failure;
    return same;
}

Result<std::string> ReadFile(const fs::path& file) {
    // A folder is refused before the open; a device or a pipe after it, by
    // the handle's type (opening either never waits: a pipe without a server
    // fails at once).
    const DWORD attributes = ::GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return LastError("cannot read");
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
        return NotRegular("cannot read");
    const HANDLE h = ::CreateFileW(file.c_str(), GENERIC_READ,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) return LastError("cannot read");
    if (::GetFileType(h) != FILE_TYPE_DISK) {
        ::CloseHandle(h);
        return NotRegular("cannot read");
    }
    LARGE_INTEGER size{};
    ::GetFileSizeEx(h, &size);
    // One read of the size the file has; a byte more tells a file that grew
    // meanwhile, which is then read on to its end.
    std::string bytes(static_cast<size_t>(size.QuadPart) + 1, '\0');
    size_t done = 0;
    for (;;) {
        if (done == bytes.size()) bytes.resize(bytes.size() * 2);
        const DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
        DWORD got = 0;
        if (!::ReadFile(h, bytes.data() + done, want, &got, nullptr)) {
            Error e = LastError("cannot read");
            ::CloseHandle(h);
            return e;
        }
        if (got == 0) break;
        done += got;
    }
    ::CloseHandle(h);
    bytes.resize(done);
    return bytes;
}

bool IsRegularFile(const fs::path& file) {
    const DWORD attributes = ::GetFileAttributesW(file.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

std::optional<FileId> IdOf(const fs::path& file) {
    // No access asked for: the attributes of a file another program holds
    // open exclusively can still be read.
    const HANDLE h =
        ::CreateFileW(file.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const BOOL ok = ::GetFileInformationByHandle(h, &info);
    ::CloseHandle(h);
    if (!ok) return std::nullopt;
    return FileId{info.dwVolumeSerialNumber,
                  (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

std::uint64_t LinkCount(const fs::path& file) {
    const HANDLE h =
        ::CreateFileW(file.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return 0;
    BY_HANDLE_FILE_INFORMATION info{};
    const BOOL ok = ::GetFileInformationByHandle(h, &info);
    ::CloseHandle(h);
    return ok ? info.nNumberOfLinks : 0;
}

// ------------------------------------------------------- atomic write steps

namespace steps {

fs::path WriteTarget(const fs::path& file, bool mustBeNew) {
    std::error_code ec;
    if (mustBeNew || !fs::is_symlink(fs::symlink_status(file, ec))) return file;
    fs::path target = fs::canonical(file, ec);
    return ec ? file : target;
}

Result<fs::path> WriteTemporary(const fs::path& target, std::string_view bytes, bool linkedToo,
                                const fs::path* copyOf) {
    // A read-only file (as version control marks one not checked out) or one
    // with other names (hard links, which would keep the old text) is not
    // replaced at all.
    DWORD keep = 0; // the attributes the new file takes from the old
    // A folder of that name is never moved aside to make room: the move that
    // follows would succeed on Windows, and hide the user's folder.
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return Error{ErrorKind::NotRegularFile, "cannot replace", "a folder has that name"};
    const HANDLE existing =
        ::CreateFileW(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (existing != INVALID_HANDLE_VALUE) {
        BY_HANDLE_FILE_INFORMATION info{};
        const BOOL ok = ::GetFileInformationByHandle(existing, &info);
        ::CloseHandle(existing);
        if (ok && (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY))
            return Error{ErrorKind::AccessDenied, "cannot replace",
                         "the file is read-only (is it checked out?)"};
        if (ok && info.nNumberOfLinks > 1 && !linkedToo)
            return Error{ErrorKind::Other, "cannot replace",
                         "the file has " + std::to_string(info.nNumberOfLinks - 1) +
                             (info.nNumberOfLinks == 2 ? " other name" : " other names") +
                             " (a hard link), which would keep the old text"};
        if (ok)
            keep = info.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    }
    // The source is opened first: one that cannot be read is named, and no
    // temporary file is made for it.
    HANDLE source = INVALID_HANDLE_VALUE;
    if (copyOf) {
        Result<HANDLE> opened = OpenRegular(*copyOf, ReadingWhat(*copyOf));
        if (!opened) return opened.error();
        source = *opened;
    }
    struct CloseSource {
        HANDLE h;
        ~CloseSource() {
            if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
        }
    } closeSource{source};
    // Copied a piece at a time through the temporary file's own handle, so
    // that it keeps the attributes and name rules set here.
    auto copy = [&](HANDLE to) -> std::optional<Error> {
        std::vector<char> piece(kPiece);
        for (;;) {
            DWORD got = 0;
            if (!ReadFull(source, piece.data(), kPiece, got))
                return LastError(ReadingWhat(*copyOf));
            if (got == 0) return std::nullopt;
            if (!WriteAll(to, std::string_view(piece.data(), got)))
                return LastError("cannot write");
        }
    };
    // The file the user had stays hidden (or a system file, or left out of
    // the index) whichever way it is put in place; it is marked for backup
    // (archive), as any file whose contents change. Its access rules and
    // creation time come over when it is replaced (MoveIntoPlace).
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path temp = TemporaryName(target, windows::Utf8(RandomLetters(6)));
        const HANDLE h = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                       keep | FILE_ATTRIBUTE_ARCHIVE, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            if (::GetLastError() == ERROR_FILE_EXISTS) continue;
            return LastError("cannot create a temporary file");
        }
        std::optional<Error> cause;
        if (copyOf)
            cause = copy(h);
        else if (!WriteAll(h, bytes))
            cause = LastError("cannot write");
        if (!::CloseHandle(h) && !cause) cause = LastError("cannot close");
        if (cause) {
            ::DeleteFileW(temp.c_str());
            return *cause;
        }
        return temp;
    }
    return Error{ErrorKind::Other, "cannot create a temporary file", "no free name"};
}

std::optional<Error> FlushFile(const fs::path& file) {
    const HANDLE h = ::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE || !::FlushFileBuffers(h)) {
        Error cause = LastError("cannot flush");
        if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
        return cause;
    }
    ::CloseHandle(h);
    return std::nullopt;
}

std::optional<Error> MoveIntoPlace(const fs::path& temp, const fs::path& target, bool mustBeNew) {
    // A file replaced keeps what the user set on it: ReplaceFile gives the
    // new contents the old file's access rules (ACLs), attributes and
    // creation time. A failure to carry them over fails the step (and so the
    // batch, which puts every file back) rather than dropping them. Where
    // the step fails after the old name is gone, the journal's second name
    // for the old file brings it back.
    if (!mustBeNew && ::GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) {
        if (::ReplaceFileW(target.c_str(), temp.c_str(), nullptr, 0, nullptr, nullptr))
            return std::nullopt;
        const DWORD code = ::GetLastError();
        // The old file is gone and the new one still has its own name, or
        // the file system cannot replace a file so: the plain move follows.
        if (code != ERROR_UNABLE_TO_MOVE_REPLACEMENT && code != ERROR_NOT_SUPPORTED &&
            code != ERROR_INVALID_FUNCTION)
            return Error{windows::KindOfCode(code), "cannot replace", windows::SystemMessage(code)};
    }
    // Without MOVEFILE_REPLACE_EXISTING the move fails when the name exists:
    // a file that appeared meanwhile is never replaced. MOVEFILE_WRITE_THROUGH
    // returns once the folder's change is on the disk.
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (mustBeNew ? 0 : MOVEFILE_REPLACE_EXISTING);
    if (!::MoveFileExW(temp.c_str(), target.c_str(), flags))
        return LastError(mustBeNew ? "cannot create" : "cannot replace");
    return std::nullopt;
}

std::optional<Error> OverwriteInPlace(const fs::path& from, const fs::path& target) {
    Result<std::string> bytes = ReadFile(from);
    if (!bytes) return Error{bytes.error().Kind, "cannot write in place", bytes.error().Reason};
    const HANDLE h = ::CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return LastError("cannot write in place");
    // Written over from the start, then cut to the new length: the file stays
    // the one every name of it leads to.
    if (!WriteAll(h, *bytes) || !::SetEndOfFile(h) || !::FlushFileBuffers(h)) {
        Error cause = LastError("cannot write in place");
        ::CloseHandle(h);
        return cause;
    }
    if (!::CloseHandle(h)) return LastError("cannot write in place");
    return std::nullopt;
}

std::optional<Error> Link(const fs::path& existing, const fs::path& name) {
    if (::CreateHardLinkW(name.c_str(), existing.c_str(), nullptr)) return std::nullopt;
    const DWORD code = ::GetLastError();
    if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS)
        return Error{ErrorKind::Exists, "cannot link", windows::SystemMessage(code)};
    return Error{windows::KindOfCode(code), "cannot link", windows::SystemMessage(code)};
}

std::optional<Error> Rename(const fs::path& from, const fs::path& to) {
    if (!::MoveFileExW(from.c_str(), to.c_str(),
                       MOVEFILE_WRITE_THROUGH | MOVEFILE_REPLACE_EXISTING))
        return LastError("cannot rename");
    return std::nullopt;
}

std::optional<Error> Remove(const fs::path& file) {
    if (!::DeleteFileW(file.c_str())) {
        const DWORD code = ::GetLastError();
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return std::nullopt;
        return Error{windows::KindOfCode(code), "cannot remove", windows::SystemMessage(code)};
    }
    return std::nullopt;
}

void Discard(const fs::path& temp) {
    ::DeleteFileW(temp.c_str());
}

std::optional<Error> FlushFolder(const fs::path&) {
    return std::nullopt; // MoveFileEx wrote the folder through
}

Result<Journal> CreateJournal(const fs::path& folder) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path file = folder / (L".tnwk-journal-" + RandomLetters(6));
        // Held while the batch runs: no other program may open it meanwhile
        // but to read it, so a run that can open it alone knows its writer is gone.
        const HANDLE h = ::CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                       CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (h != INVALID_HANDLE_VALUE) return Journal{AsInt(h), file};
        if (::GetLastError() != ERROR_FILE_EXISTS) return LastError("cannot create the journal");
    }
    return Error{ErrorKind::Other, "cannot create the journal", "no free name"};
}

std::optional<Error> AppendToJournal(const Journal& journal, std::string_view bytes) {
    const HANDLE h = AsHandle(journal.Handle);
    LARGE_INTEGER end{};
    if (!::SetFilePointerEx(h, end, nullptr, FILE_END) || !WriteAll(h, bytes) ||
        !::FlushFileBuffers(h))
        return LastError("cannot write the journal");
    return std::nullopt;
}

std::optional<Claimed> ClaimJournal(const fs::path& file) {
    const HANDLE h = ::CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt; // held by a running batch
    std::string bytes;
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(h, buffer, sizeof buffer, &got, nullptr)) {
            ::CloseHandle(h);
            return std::nullopt;
        }
        if (got == 0) break;
        bytes.append(buffer, got);
    }
    return Claimed{Journal{AsInt(h), file}, std::move(bytes)};
}

void CloseJournal(Journal& journal) {
    if (journal.Handle != -1) ::CloseHandle(AsHandle(journal.Handle));
    journal.Handle = -1;
}

std::optional<Error> RemoveJournal(Journal& journal) {
    // A file open without sharing its deletion cannot be removed: closed first.
    CloseJournal(journal);
    return Remove(journal.File);
}

} // namespace steps

std::optional<Error> CreateFolders(const fs::path& folder, bool /*ownerOnly*/) {
    // A new folder takes the access rules of the one it is made in; under
    // %APPDATA% those already keep other users out.
    fs::path at;
    for (const fs::path& part : folder) {
        at /= part;
        if (!at.has_relative_path()) continue; // "C:\" or "\\server\share\"
        if (!::CreateDirectoryW(at.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
            return LastError("cannot create the folder " + windows::Utf8(at.wstring()));
    }
    return std::nullopt;
}

// ------------------------------------------------------------------ FileLock

Result<FileLock> FileLock::Acquire(const fs::path& lockFile, std::chrono::milliseconds patience) {
    const HANDLE h = ::CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return LastError("cannot open the lock file");
    // Byte 0 is the lock; the holder's process id follows it, readable by
    // those who wait.
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    for (;;) {
        OVERLAPPED at{};
        if (::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
            break;
        const DWORD code = ::GetLastError();
        if (code != ERROR_LOCK_VIOLATION || std::chrono::steady_clock::now() >= giveUp) {
            Error cause = LastError("cannot lock");
            if (code == ERROR_LOCK_VIOLATION) {
                char holder[32] = {};
                DWORD read = 0;
                OVERLAPPED from{};
                from.Offset = 1;
                ::ReadFile(h, holder, sizeof holder - 1, &read, &from);
                cause = Error{ErrorKind::Other, "cannot lock ", "another program holds the lock"};
                cause.What += windows::Utf8(lockFile.wstring());
                if (read > 0 && holder[0] >= '1' && holder[0] <= '9')
                    cause.Reason.append(" (process ").append(holder, read).append(")");
            }
            ::CloseHandle(h);
            return cause;
        }
        ::Sleep(20);
    }
    const std::string self = std::to_string(::GetCurrentProcessId());
    OVERLAPPED after{};
    after.Offset = 1;
    DWORD written = 0;
    ::WriteFile(h, self.data(), static_cast<DWORD>(self.size()), &written, &after);
    LARGE_INTEGER end{};
    end.QuadPart = 1 + static_cast<LONGLONG>(self.size());
    if (::SetFilePointerEx(h, end, nullptr, FILE_BEGIN)) ::SetEndOfFile(h);
    return FileLock(AsInt(h));
}

FileLock::~FileLock() {
    if (handle_ != -1) ::CloseHandle(AsHandle(handle_)); // closing releases the lock
}

// ------------------------------------------------------------- ReadWriteFile

Result<ReadWriteFile> ReadWriteFile::Open(const fs::path& file) {
    const HANDLE h = ::CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return LastError("cannot open");
    return ReadWriteFile(AsInt(h));
}

ReadWriteFile::~ReadWriteFile() {
    if (handle_ != -1) ::CloseHandle(AsHandle(handle_));
}

Result<std::uint64_t> ReadWriteFile::Size() const {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(AsHandle(handle_), &size)) return LastError("cannot read the size");
    return static_cast<std::uint64_t>(size.QuadPart);
}

std::optional<Error> ReadWriteFile::Seek(std::uint64_t offset) {
    LARGE_INTEGER to{};
    to.QuadPart = static_cast<LONGLONG>(offset);
    if (!::SetFilePointerEx(AsHandle(handle_), to, nullptr, FILE_BEGIN))
        return LastError("cannot seek");
    return std::nullopt;
}

std::optional<Error> ReadWriteFile::Write(std::string_view bytes) {
    if (!WriteAll(AsHandle(handle_), bytes)) return LastError("cannot write");
    return std::nullopt;
}

// --------------------------------------------------------------- ScratchFile

Result<ScratchFile> ScratchFile::Create() {
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH)
        return LastError("cannot find the folder for temporary files");
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring name =
            std::wstring(folder, length) + L"tnwk-scratch-" + RandomLetters(8);
        // Deleted by the system when the last handle closes, whatever ends
        // the process; nobody else may open it meanwhile.
        const HANDLE h =
            ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (h != INVALID_HANDLE_VALUE) return ScratchFile(AsInt(h));
        if (::GetLastError() != ERROR_FILE_EXISTS) return LastError("cannot create a scratch file");
    }
    return Error{ErrorKind::Other, "cannot create a scratch file", "every name tried was taken"};
}

ScratchFile::~ScratchFile() {
    if (handle_ != -1) ::CloseHandle(AsHandle(handle_));
}

Result<std::uint64_t> ScratchFile::Append(std::string_view bytes) {
    const std::uint64_t at = end_;
    std::uint64_t offset = at;
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
        OVERLAPPED where{};
        where.Offset = static_cast<DWORD>(offset);
        where.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD written = 0;
        if (!::WriteFile(AsHandle(handle_), bytes.data(), chunk, &written, &where))
            return LastError("cannot write the scratch file");
        bytes.remove_prefix(written);
        offset += written;
    }
    end_ = offset;
    return at;
}

std::optional<Error> ScratchFile::Read(std::uint64_t offset, char* out, std::size_t size) const {
    while (size > 0) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
        OVERLAPPED where{};
        where.Offset = static_cast<DWORD>(offset);
        where.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD read = 0;
        if (!::ReadFile(AsHandle(handle_), out, chunk, &read, &where))
            return LastError("cannot read the scratch file");
        if (read == 0)
            return Error{ErrorKind::DeviceError, "cannot read the scratch file", "it ended early"};
        out += read;
        size -= read;
        offset += read;
    }
    return std::nullopt;
}

} // namespace tnwk::platform
