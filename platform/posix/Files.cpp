#include "platform/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

} // namespace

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

namespace {

// A temporary file next to its target, written and not yet in place.
struct Pending {
    fs::path File;
    std::string Temp;
    bool MustBeNew = false;
};

// Where the bytes of `file` go: a symbolic link is written through to the file
// it names, so that the link stays and whatever else reads that file sees the
// change. The temporary file then lies beside the target, on its file system.
fs::path WriteTarget(const fs::path& file, bool mustBeNew) {
    struct stat st {};
    if (mustBeNew || ::lstat(file.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return file;
    std::error_code ec;
    fs::path target = fs::canonical(file, ec);
    return ec ? file : target;
}

// Creates the temporary file for `file`, writes the bytes and starts their
// write-back; on failure leaves no temporary file behind.
Result<Pending> WriteTemporary(const fs::path& file, std::string_view bytes, bool mustBeNew) {
    const fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::string name = ".";
    name += file.filename().string();
    name += ".tnwk-XXXXXX";
    std::string tmpl = (dir / name).string();
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0) return ErrorOf("cannot create a temporary file", errno);
    auto fail = [&](const char* what, int err) -> Error {
        if (fd >= 0) ::close(fd);
        ::unlink(tmpl.c_str());
        return ErrorOf(what, err);
    };
    // The target's permission bits; a new file gets those the umask gives it
    // (mkstemp's own 0600 would hide a project file from its other users).
    struct stat st {};
    mode_t mode = 0644;
    if (::stat(file.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd, mode) != 0) return fail("cannot set permissions", errno);
    if (!WriteAll(fd, bytes)) return fail("cannot write", errno);
#ifdef SYNC_FILE_RANGE_WRITE
    // The disk starts on this file while the next ones are written.
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
    if (::close(fd) != 0) {
        fd = -1;
        return fail("cannot close", errno);
    }
    return Pending{file, std::move(tmpl), mustBeNew};
}

void FlushFolder(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

std::optional<WriteFailure> WriteFilesAtomically(const std::vector<AtomicWrite>& files,
                                                 const std::function<void(std::size_t)>& replaced) {
    std::vector<Pending> pending;
    pending.reserve(files.size());
    auto discardFrom = [&](std::size_t k) {
        for (; k < pending.size(); ++k)
            ::unlink(pending[k].Temp.c_str());
    };
    for (std::size_t k = 0; k < files.size(); ++k) {
        const fs::path target = WriteTarget(files[k].File, files[k].MustBeNew);
        auto written = WriteTemporary(target, files[k].Bytes, files[k].MustBeNew);
        if (!written) {
            discardFrom(0);
            return WriteFailure{k, target, written.error()};
        }
        pending.push_back(std::move(*written));
    }
    for (std::size_t k = 0; k < pending.size(); ++k) {
        const int fd = ::open(pending[k].Temp.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::fsync(fd) != 0) {
            const int err = errno;
            if (fd >= 0) ::close(fd);
            discardFrom(0);
            return WriteFailure{k, pending[k].File, ErrorOf("cannot flush", err)};
        }
        ::close(fd);
    }
    std::vector<std::string> folders;
    for (std::size_t k = 0; k < pending.size(); ++k) {
        const Pending& p = pending[k];
        if (p.MustBeNew) {
            // link() fails when the name exists: a file that appeared meanwhile is never replaced.
            if (::link(p.Temp.c_str(), p.File.c_str()) != 0) {
                const int err = errno;
                discardFrom(k);
                return WriteFailure{k, p.File, ErrorOf("cannot create", err)};
            }
            ::unlink(p.Temp.c_str());
        } else if (::rename(p.Temp.c_str(), p.File.c_str()) != 0) {
            const int err = errno;
            discardFrom(k);
            return WriteFailure{k, p.File, ErrorOf("cannot replace", err)};
        }
        std::string folder = p.File.parent_path().empty() ? "." : p.File.parent_path().string();
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(std::move(folder));
        if (replaced) replaced(k);
    }
    for (const std::string& folder : folders)
        FlushFolder(folder);
    return std::nullopt;
}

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

Result<FileLock> FileLock::Acquire(const fs::path& lockFile) {
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return ErrorOf("cannot open the lock file", errno);
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            const int err = errno;
            ::close(fd);
            return ErrorOf("cannot lock", err);
        }
    }
    return FileLock(fd);
}

FileLock::FileLock(FileLock&& other) noexcept : handle_(other.handle_) {
    other.handle_ = -1;
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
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

ReadWriteFile::ReadWriteFile(ReadWriteFile&& other) noexcept : handle_(other.handle_) {
    other.handle_ = -1;
}

ReadWriteFile& ReadWriteFile::operator=(ReadWriteFile&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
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

} // namespace tnwk::platform
