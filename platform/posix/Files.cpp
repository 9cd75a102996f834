#include "platform/Files.h"
#include "platform/AtomicSteps.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace tnwk::platform {

namespace fs = std::filesystem;

namespace {

ErrorKind KindOf(int err) {
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return ErrorKind::NotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return ErrorKind::AccessDenied;
    case ENOSPC:
    case EDQUOT:
        return ErrorKind::DiskFull;
    case EIO:
        return ErrorKind::DeviceError;
    default:
        return ErrorKind::Other;
    }
}

Error ErrorOf(std::string what, int err) {
    return Error{KindOf(err), std::move(what), std::strerror(err)};
}

// Writes all of `bytes`, going on after an interrupted write.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t w = ::write(fd, bytes.data(), bytes.size());
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(w));
    }
    return true;
}

// How much of a file is held at once where it is read or copied a piece at a
// time.
constexpr std::size_t kPiece = std::size_t(1) << 20;

// Opens a regular file for reading without ever waiting (see ReadFile): -1
// with errno set on failure, or with `notRegular` for what is not a file.
int OpenRegular(const fs::path& file, bool& notRegular) {
    notRegular = false;
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return -1;
    if (!S_ISREG(st.st_mode)) {
        notRegular = true;
        return -1;
    }
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) { // swapped meanwhile
        ::close(fd);
        notRegular = true;
        return -1;
    }
    return fd;
}

// Reads until `size` bytes are in or the file ends; the count read, -1 on failure.
ssize_t ReadFull(int fd, char* out, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t r = ::read(fd, out + done, size - done);
        if (r < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (r == 0) break;
        done += static_cast<std::size_t>(r);
    }
    return static_cast<ssize_t>(done);
}

// Copies the rest of `from` to `to` from both files' positions: by the
// kernel where it can (no bytes pass through this process), else a piece at
// a time. errno tells a failure; `reading` whether reading was what failed.
bool CopyRest(int from, int to, bool& reading) {
    reading = false;
#ifdef __linux__
    for (;;) {
        const ssize_t n = ::copy_file_range(from, nullptr, to, nullptr, kPiece * 64, 0);
        if (n > 0) continue;
        if (n == 0) return true;
        if (errno == EINTR) continue;
        // Refused between these files or by this kernel or file system: the
        // loop below goes on from where the positions stand.
        if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP ||
            errno == EPERM || errno == ETXTBSY || errno == EBADF)
            break;
        return false;
    }
#endif
    std::vector<char> piece(kPiece);
    for (;;) {
        const ssize_t r = ReadFull(from, piece.data(), piece.size());
        if (r < 0) {
            reading = true;
            return false;
        }
        if (r == 0) return true;
        if (!WriteAll(to, std::string_view(piece.data(), static_cast<std::size_t>(r))))
            return false;
    }
}

} // namespace

Result<bool> SameBytes(const fs::path& source, const fs::path& file) {
    const std::string what = "cannot read \"" + Utf8FromPath(source) + "\"";
    bool notRegular = false;
    const int a = OpenRegular(source, notRegular);
    if (a < 0) {
        const int err = errno;
        return notRegular ? Error{ErrorKind::NotRegularFile, what, "not a regular file"}
                          : ErrorOf(what, err);
    }
    const int b = OpenRegular(file, notRegular);
    if (b < 0) {
        ::close(a);
        return false;
    }
    struct stat sa {
    }, sb{};
    bool same = ::fstat(a, &sa) == 0 && ::fstat(b, &sb) == 0 && sa.st_size == sb.st_size;
    std::optional<Error> failure;
    if (same) {
        std::vector<char> pa(kPiece), pb(kPiece);
        for (;;) {
            const ssize_t ra = ReadFull(a, pa.data(), pa.size());
            if (ra < 0) {
                const int err = errno;
                failure = ErrorOf(what, err);
                break;
            }
            const ssize_t rb = ReadFull(b, pb.data(), pb.size());
            if (rb != ra || std::memcmp(pa.data(), pb.data(), static_cast<std::size_t>(ra)) != 0) {
                same = false;
                break;
            }
            if (ra == 0) break;
        }
    }
    ::close(a);
    ::close(b);
    if (failure) return *failure;
    return same;
}

Result<std::string> ReadFile(const fs::path& file) {
    // The kind is checked before the open, and the open itself never waits,
    // so neither a FIFO nor a device is ever opened as a file.
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return ErrorOf("cannot read", errno);
    if (!S_ISREG(st.st_mode))
        return Error{ErrorKind::NotRegularFile, "cannot read", "not a regular file"};
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return ErrorOf("cannot read", errno);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) { // swapped meanwhile
        ::close(fd);
        return Error{ErrorKind::NotRegularFile, "cannot read", "not a regular file"};
    }
    // One read of the size the file has; a byte more tells a file that grew
    // meanwhile, which is then read on to its end.
    std::string bytes(static_cast<std::size_t>(st.st_size) + 1, '\0');
    std::size_t done = 0;
    for (;;) {
        if (done == bytes.size()) bytes.resize(bytes.size() * 2);
        const ssize_t r = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (r < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return ErrorOf("cannot read", err);
        }
        if (r == 0) break;
        done += static_cast<std::size_t>(r);
    }
    ::close(fd);
    bytes.resize(done);
    return bytes;
}

bool IsRegularFile(const fs::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<FileId> IdOf(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return std::nullopt;
    return FileId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

std::uint64_t LinkCount(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return 0;
    return static_cast<std::uint64_t>(st.st_nlink);
}

// ------------------------------------------------------- atomic write steps

namespace steps {

fs::path WriteTarget(const fs::path& file, bool mustBeNew) {
    struct stat st {};
    if (mustBeNew || ::lstat(file.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return file;
    std::error_code ec;
    fs::path target = fs::canonical(file, ec);
    return ec ? file : target;
}

namespace {

// The target's extended attributes on the temporary file: ACLs
// (system.posix_acl_access) and what else the user or the system set. A file
// system without them is fine; a "security." one the system keeps itself may
// be refused to a user, as the system then labels the file itself.
std::optional<Error> CopyAttributes(const fs::path& target, int fd) {
    ssize_t size = ::listxattr(target.c_str(), nullptr, 0);
    if (size < 0)
        return errno == ENOTSUP || errno == ENOSYS
                   ? std::nullopt
                   : std::optional<Error>(ErrorOf("cannot read its attributes", errno));
    std::string names(static_cast<std::size_t>(size), '\0');
    size = ::listxattr(target.c_str(), names.data(), names.size());
    if (size < 0) return ErrorOf("cannot read its attributes", errno);
    names.resize(static_cast<std::size_t>(size));
    std::string value;
    for (std::size_t at = 0; at < names.size();) {
        const std::string name = names.c_str() + at;
        at += name.size() + 1;
        if (name.empty()) continue;
        ssize_t length = ::getxattr(target.c_str(), name.c_str(), nullptr, 0);
        if (length < 0) return ErrorOf("cannot read the attribute " + name, errno);
        value.assign(static_cast<std::size_t>(length), '\0');
        length = ::getxattr(target.c_str(), name.c_str(), value.data(), value.size());
        if (length < 0) return ErrorOf("cannot read the attribute " + name, errno);
        if (::fsetxattr(fd, name.c_str(), value.data(), static_cast<std::size_t>(length), 0) != 0 &&
            errno != ENOTSUP &&
            !(name.rfind("security.", 0) == 0 && (errno == EPERM || errno == EACCES)))
            return ErrorOf("cannot keep the attribute " + name, errno);
    }
    return std::nullopt;
}

} // namespace

Result<fs::path> WriteTemporary(const fs::path& target, std::string_view bytes, bool linkedToo,
                                const fs::path* copyOf) {
    // What the user set on the file stays: a file that is read-only (as
    // version control marks one not checked out), that this user may not
    // write, or that has other names (which would keep the old text) is not
    // replaced at all.
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists) {
        if ((st.st_mode & 0222) == 0)
            return Error{ErrorKind::AccessDenied, "cannot replace",
                         "the file is read-only (is it checked out?)"};
        if (::access(target.c_str(), W_OK) != 0) return ErrorOf("cannot replace", errno);
        if (st.st_nlink > 1 && !linkedToo)
            return Error{ErrorKind::Other, "cannot replace",
                         "the file has " + std::to_string(st.st_nlink - 1) +
                             (st.st_nlink == 2 ? " other name" : " other names") +
                             " (a hard link), which would keep the old text"};
    }
    // The source is opened first: one that cannot be read is named, and no
    // temporary file is made for it.
    int source = -1;
    if (copyOf) {
        bool notRegular = false;
        source = OpenRegular(*copyOf, notRegular);
        const int err = errno;
        const std::string what = "cannot read \"" + Utf8FromPath(*copyOf) + "\"";
        if (source < 0)
            return notRegular ? Error{ErrorKind::NotRegularFile, what, "not a regular file"}
                              : ErrorOf(what, err);
    }
    struct CloseSource {
        int& fd;
        ~CloseSource() {
            if (fd >= 0) ::close(fd);
        }
    } closeSource{source};
    std::string tmpl = TemporaryName(target, "XXXXXX").string();
    int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0) return ErrorOf("cannot create a temporary file", errno);
    auto fail = [&](const std::string& what, int err) -> Error {
        if (fd >= 0) ::close(fd);
        ::unlink(tmpl.c_str());
        return ErrorOf(what, err);
    };
    // The target's owner, group and permission bits (set-ID bits are not
    // carried over); a new file gets those the umask gives it (mkstemp's own
    // 0600 would hide a project file from its other users).
    mode_t mode = 0644;
    if (exists) {
        mode = st.st_mode & 0777;
        if ((st.st_uid != ::geteuid() || st.st_gid != ::getegid()) &&
            ::fchown(fd, st.st_uid, st.st_gid) != 0)
            return fail("cannot keep its owner and group", errno);
    } else {
        // Reading the umask sets it for a moment: files written on other
        // threads meanwhile must not be made with that one.
        static std::mutex reading;
        const std::lock_guard<std::mutex> hold(reading);
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd, mode) != 0) return fail("cannot set permissions", errno);
    if (exists)
        if (auto failure = CopyAttributes(target, fd)) {
            ::close(fd);
            fd = -1;
            ::unlink(tmpl.c_str());
            return *failure;
        }
    if (copyOf) {
        bool reading = false;
        if (!CopyRest(source, fd, reading)) {
            const int err = errno;
            return fail(reading ? "cannot read \"" + Utf8FromPath(*copyOf) + "\"" : "cannot write",
                        err);
        }
    } else if (!WriteAll(fd, bytes)) {
        return fail("cannot write", errno);
    }
#ifdef SYNC_FILE_RANGE_WRITE
    // The disk starts on this file while the next ones are written.
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
    if (::close(fd) != 0) {
        const int err = errno;
        fd = -1;
        return fail("cannot close", err);
    }
    return fs::path(tmpl);
}

std::optional<Error> FlushFile(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        const int err = errno;
        if (fd >= 0) ::close(fd);
        return ErrorOf("cannot flush", err);
    }
    ::close(fd);
    return std::nullopt;
}

std::optional<Error> MoveIntoPlace(const fs::path& temp, const fs::path& target, bool mustBeNew) {
    if (mustBeNew) {
        // link() fails when the name exists: a file that appeared meanwhile is never replaced.
        if (::link(temp.c_str(), target.c_str()) != 0) return ErrorOf("cannot create", errno);
        if (::unlink(temp.c_str()) != 0)
            return ErrorOf("cannot remove the temporary file " + temp.string(), errno);
    } else if (::rename(temp.c_str(), target.c_str()) != 0) {
        return ErrorOf("cannot replace", errno);
    }
    return std::nullopt;
}

std::optional<Error> OverwriteInPlace(const fs::path& from, const fs::path& target) {
    Result<std::string> bytes = ReadFile(from);
    if (!bytes) return Error{bytes.error().Kind, "cannot write in place", bytes.error().Reason};
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return ErrorOf("cannot write in place", errno);
    // Written over from the start, then cut to the new length: the file
    // keeps its inode, and so every name it has.
    if (!WriteAll(fd, *bytes) || ::ftruncate(fd, static_cast<off_t>(bytes->size())) != 0 ||
        ::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return ErrorOf("cannot write in place", err);
    }
    if (::close(fd) != 0) return ErrorOf("cannot write in place", errno);
    return std::nullopt;
}

std::optional<Error> Link(const fs::path& existing, const fs::path& name) {
    if (::link(existing.c_str(), name.c_str()) == 0) return std::nullopt;
    const int err = errno;
    if (err == EEXIST) return Error{ErrorKind::Exists, "cannot link", std::strerror(err)};
    return ErrorOf("cannot link", err);
}

std::optional<Error> Rename(const fs::path& from, const fs::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return ErrorOf("cannot rename", errno);
    return std::nullopt;
}

std::optional<Error> Remove(const fs::path& file) {
    if (::unlink(file.c_str()) != 0 && errno != ENOENT) return ErrorOf("cannot remove", errno);
    return std::nullopt;
}

void Discard(const fs::path& temp) {
    ::unlink(temp.c_str());
}

std::optional<Error> FlushFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return ErrorOf("cannot flush the folder", errno);
    // A file system that cannot flush a folder (EINVAL) has nothing to flush.
    if (::fsync(fd) != 0 && errno != EINVAL) {
        const int err = errno;
        ::close(fd);
        return ErrorOf("cannot flush the folder", err);
    }
    ::close(fd);
    return std::nullopt;
}

Result<Journal> CreateJournal(const fs::path& folder) {
    std::string name = (folder / ".tnwk-journal-XXXXXX").string();
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return ErrorOf("cannot create the journal", errno);
    // Held while the batch runs; a run that finds it unheld knows its
    // writer is gone.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        ::unlink(name.c_str());
        return ErrorOf("cannot lock the journal", err);
    }
    ::fchmod(fd, 0600);
    return Journal{fd, fs::path(name)};
}

std::optional<Error> AppendToJournal(const Journal& journal, std::string_view bytes) {
    const int fd = static_cast<int>(journal.Handle);
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) return ErrorOf("cannot write the journal", errno);
    return std::nullopt;
}

std::optional<Claimed> ClaimJournal(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return std::nullopt;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t r = ::read(fd, buffer, sizeof buffer);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (r == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(r));
    }
    return Claimed{Journal{fd, file}, std::move(bytes)};
}

void CloseJournal(Journal& journal) {
    if (journal.Handle >= 0) ::close(static_cast<int>(journal.Handle));
    journal.Handle = -1;
}

std::optional<Error> RemoveJournal(Journal& journal) {
    // Removed while still held: no other run finds it unheld meanwhile.
    std::optional<Error> failure;
    if (::unlink(journal.File.c_str()) != 0 && errno != ENOENT)
        failure = ErrorOf("cannot remove the journal", errno);
    CloseJournal(journal);
    return failure;
}

} // namespace steps

std::optional<Error> CreateFolders(const fs::path& folder, bool ownerOnly) {
    // Each ancestor in turn, so that every folder made here gets the mode.
    fs::path at;
    for (const fs::path& part : folder) {
        at /= part;
        if (::mkdir(at.c_str(), ownerOnly ? 0700 : 0777) != 0 && errno != EEXIST)
            return ErrorOf("cannot create the folder " + at.string(), errno);
    }
    return std::nullopt;
}

// ------------------------------------------------------------------ FileLock

Result<FileLock> FileLock::Acquire(const fs::path& lockFile, std::chrono::milliseconds patience) {
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return ErrorOf("cannot open the lock file", errno);
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        if (err == EINTR) continue;
        if (err != EWOULDBLOCK || std::chrono::steady_clock::now() >= giveUp) {
            // The holder wrote its process id after byte 0.
            char holder[32] = {};
            const ssize_t n = ::pread(fd, holder, sizeof holder - 1, 1);
            ::close(fd);
            if (err != EWOULDBLOCK) return ErrorOf("cannot lock", err);
            std::string reason = "another program holds the lock";
            if (n > 0 && holder[0] >= '1' && holder[0] <= '9')
                reason.append(" (process ").append(holder, std::strlen(holder)).append(")");
            std::string what = "cannot lock ";
            what += lockFile.string();
            return Error{ErrorKind::Other, std::move(what), reason};
        }
        ::usleep(20000);
    }
    const std::string self = " " + std::to_string(::getpid());
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, self.data(), self.size(), 0);
    return FileLock(fd);
}

FileLock::~FileLock() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_)); // closing releases the lock
}

// ------------------------------------------------------------- ReadWriteFile

Result<ReadWriteFile> ReadWriteFile::Open(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return ErrorOf("cannot open", errno);
    return ReadWriteFile(fd);
}

ReadWriteFile::~ReadWriteFile() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

Result<std::uint64_t> ReadWriteFile::Size() const {
    struct stat st {};
    if (::fstat(static_cast<int>(handle_), &st) != 0) return ErrorOf("cannot read the size", errno);
    return static_cast<std::uint64_t>(st.st_size);
}

std::optional<Error> ReadWriteFile::Seek(std::uint64_t offset) {
    if (::lseek(static_cast<int>(handle_), static_cast<off_t>(offset), SEEK_SET) < 0)
        return ErrorOf("cannot seek", errno);
    return std::nullopt;
}

std::optional<Error> ReadWriteFile::Write(std::string_view bytes) {
    if (!WriteAll(static_cast<int>(handle_), bytes)) return ErrorOf("cannot write", errno);
    return std::nullopt;
}

// --------------------------------------------------------------- ScratchFile

Result<ScratchFile> ScratchFile::Create() {
    const char* env = std::getenv("TMPDIR");
    const std::string folder = env && *env ? env : "/tmp";
#ifdef O_TMPFILE
    // Nameless from the start, where the file system allows it.
    const int anonymous = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (anonymous >= 0) return ScratchFile(anonymous);
#endif
    std::string name = folder + "/tnwk-scratch-XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return ErrorOf("cannot create a scratch file in " + folder, errno);
    ::unlink(name.c_str());
    return ScratchFile(fd);
}

ScratchFile::~ScratchFile() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

Result<std::uint64_t> ScratchFile::Append(std::string_view bytes) {
    const int fd = static_cast<int>(handle_);
    const std::uint64_t at = end_;
    const std::size_t size = bytes.size();
    for (std::uint64_t offset = at; !bytes.empty();) {
        const ssize_t w = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (w < 0) {
            if (errno == EINTR) continue;
            return ErrorOf("cannot write the scratch file", errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(w));
        offset += static_cast<std::uint64_t>(w);
    }
    end_ = at + size;
    return at;
}

std::optional<Error> ScratchFile::Read(std::uint64_t offset, char* out, std::size_t size) const {
    const int fd = static_cast<int>(handle_);
    while (size > 0) {
        const ssize_t r = ::pread(fd, out, size, static_cast<off_t>(offset));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return ErrorOf("cannot read the scratch file", r < 0 ? errno : EIO);
        out += r;
        size -= static_cast<std::size_t>(r);
        offset += static_cast<std::uint64_t>(r);
    }
    return std::nullopt;
}

} // namespace tnwk::platform
