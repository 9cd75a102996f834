#include "host/AtomicFile.h"

#include "shell/runtime/Err.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tnwk::host {

namespace fs = std::filesystem;

std::optional<std::string> ReadFileBytes(const fs::path& file) {
    // Only a regular file is read. Opening a FIFO waits for a writer and a
    // device may do anything on open, so the kind is checked first and the
    // open itself never waits.
    struct stat st {};
    if (stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) { // swapped meanwhile
        close(fd);
        return std::nullopt;
    }
    // One read of the size the file has; a byte more tells a file that grew
    // meanwhile, which is then read on to its end.
    std::string bytes(static_cast<size_t>(st.st_size) + 1, '\0');
    size_t done = 0;
    for (;;) {
        if (done == bytes.size()) bytes.resize(bytes.size() * 2);
        ssize_t r = read(fd, bytes.data() + done, bytes.size() - done);
        if (r < 0) {
            if (errno == EINTR) continue;
            close(fd);
            return std::nullopt;
        }
        if (r == 0) break;
        done += static_cast<size_t>(r);
    }
    close(fd);
    bytes.resize(done);
    return bytes;
}

namespace {

[[noreturn]] void Fail(const fs::path& file, const std::string& what, int err) {
    RaiseError(75, {},
               "Could not save \"" + file.string() + "\": " + what + ": " + std::strerror(err));
}

} // namespace

namespace {

// A temporary file next to its target, written and not yet in place.
struct Pending {
    fs::path File;
    std::string Temp;
    bool MustBeNew = false;
};

// Creates the temporary file for `file`, writes the bytes and starts their
// write-back; returns it, or raises (leaving no temporary file behind).
Pending WriteTemporary(const fs::path& file, std::string_view bytes, bool mustBeNew) {
    fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::string name = ".";
    name += file.filename().string();
    name += ".tnwk-XXXXXX";
    std::string tmpl = (dir / name).string();
    int fd = mkstemp(tmpl.data());
    if (fd < 0) Fail(file, "cannot create a temporary file", errno);
    auto cleanup = [&](const std::string& what, int err) {
        if (fd >= 0) close(fd);
        unlink(tmpl.c_str());
        Fail(file, what, err);
    };
    struct stat st {};
    mode_t mode = 0644;
    if (stat(file.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    if (fchmod(fd, mode) != 0) cleanup("cannot set permissions", errno);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t w = write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            cleanup("cannot write", errno);
        }
        done += static_cast<size_t>(w);
    }
#ifdef SYNC_FILE_RANGE_WRITE
    // The disk starts on this file while the next ones are written.
    sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
    if (close(fd) != 0) {
        fd = -1;
        cleanup("cannot close", errno);
    }
    return Pending{file, std::move(tmpl), mustBeNew};
}

void FlushPath(const std::string& path, int flags) {
    int fd = open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

} // namespace

namespace {

// Where the bytes of `file` go: a symbolic link is written through to the file
// it names, so that the link stays and whatever else reads that file sees the
// change. The temporary file then lies beside the target, on its file system.
fs::path WriteTarget(const fs::path& file, bool mustBeNew) {
    struct stat st {};
    if (mustBeNew || lstat(file.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return file;
    std::error_code ec;
    fs::path target = fs::canonical(file, ec);
    return ec ? file : target;
}

} // namespace

void WriteFilesAtomically(const std::vector<AtomicWrite>& files,
                          const std::function<void(size_t)>& replaced) {
    std::vector<Pending> pending;
    pending.reserve(files.size());
    auto discardFrom = [&](size_t k) {
        for (; k < pending.size(); ++k)
            unlink(pending[k].Temp.c_str());
    };
    try {
        for (const AtomicWrite& w : files)
            pending.push_back(
                WriteTemporary(WriteTarget(w.File, w.MustBeNew), w.Bytes, w.MustBeNew));
    } catch (...) {
        discardFrom(0);
        throw;
    }
    for (size_t k = 0; k < pending.size(); ++k) {
        int fd = open(pending[k].Temp.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || fsync(fd) != 0) {
            const int err = errno;
            if (fd >= 0) close(fd);
            discardFrom(0);
            Fail(pending[k].File, "cannot flush", err);
        }
        close(fd);
    }
    std::vector<std::string> folders;
    for (size_t k = 0; k < pending.size(); ++k) {
        const Pending& p = pending[k];
        if (p.MustBeNew) {
            // link() fails when the name exists: a file that appeared meanwhile is never replaced.
            if (link(p.Temp.c_str(), p.File.c_str()) != 0) {
                const int err = errno;
                discardFrom(k);
                Fail(p.File, "cannot create", err);
            }
            unlink(p.Temp.c_str());
        } else if (rename(p.Temp.c_str(), p.File.c_str()) != 0) {
            const int err = errno;
            discardFrom(k);
            Fail(p.File, "cannot replace", err);
        }
        std::string folder = p.File.parent_path().empty() ? "." : p.File.parent_path().string();
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(std::move(folder));
        if (replaced) replaced(k);
    }
    for (const std::string& folder : folders)
        FlushPath(folder, O_RDONLY | O_DIRECTORY);
}

void WriteFileAtomically(const fs::path& file, std::string_view bytes, bool mustBeNew) {
    WriteFilesAtomically({AtomicWrite{file, bytes, mustBeNew}});
}

} // namespace tnwk::host
