#include "host/AtomicFile.h"

#include "shell/runtime/Err.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tnwk::host {

namespace fs = std::filesystem;

std::optional<std::string> ReadFileBytes(const fs::path& file) {
    int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) { // a folder reads as nothing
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

void WriteFileAtomically(const fs::path& file, std::string_view bytes, bool mustBeNew) {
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
    if (fsync(fd) != 0) cleanup("cannot flush", errno);
    if (close(fd) != 0) {
        fd = -1;
        cleanup("cannot close", errno);
    }
    fd = -1;
    if (mustBeNew) {
        // link() fails when the name exists: a file that appeared meanwhile is never replaced.
        if (link(tmpl.c_str(), file.c_str()) != 0) cleanup("cannot create", errno);
        unlink(tmpl.c_str());
    } else if (rename(tmpl.c_str(), file.c_str()) != 0) {
        cleanup("cannot replace", errno);
    }
    int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
}

} // namespace tnwk::host
