#include "platform/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tnwk::platform {

namespace fs = std::filesystem;

namespace {

int OpenForAppending(const fs::path& file) {
    return ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
}

Error ErrorOf(const char* what, int err) {
    return Error{err == ENOSPC                                   ? ErrorKind::DiskFull
                 : err == EACCES || err == EPERM || err == EROFS ? ErrorKind::AccessDenied
                                                                 : ErrorKind::Other,
                 what, std::strerror(err)};
}

} // namespace

std::optional<Error> AppendToLog(const fs::path& file, std::string_view bytes,
                                 std::uint64_t limit) {
    // The lock makes one process at a time decide on turning the log over.
    // A process that waited for it while another turned the log over holds
    // the old log's lock: it opens the new log and locks that instead.
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        fd = OpenForAppending(file);
        if (fd < 0) return ErrorOf("cannot open the log", errno);
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        struct stat held {
        }, named{};
        if (attempt < 10 && ::fstat(fd, &held) == 0 &&
            (::stat(file.c_str(), &named) != 0 || named.st_ino != held.st_ino ||
             named.st_dev != held.st_dev)) {
            ::close(fd);
            fd = -1;
        }
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0 &&
        static_cast<std::uint64_t>(st.st_size) + bytes.size() > limit) {
        fs::path old = file;
        old += ".1";
        if (::rename(file.c_str(), old.c_str()) == 0) {
            // Kept locked until the new log is made, so that a waiting
            // process finds it.
            const int next = OpenForAppending(file);
            const int err = errno;
            ::close(fd);
            fd = next;
            if (fd < 0) return ErrorOf("cannot open the log", err);
        }
    }
    // O_APPEND places each write at the end; a short write (a full disk)
    // goes on from where it stopped.
    while (!bytes.empty()) {
        const ssize_t w = ::write(fd, bytes.data(), bytes.size());
        if (w < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return ErrorOf("cannot write the log", err);
        }
        bytes.remove_prefix(static_cast<std::size_t>(w));
    }
    ::close(fd);
    return std::nullopt;
}

} // namespace tnwk::platform
