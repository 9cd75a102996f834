#include "shell/runtime/ByteFile.h"

#include "shell/runtime/Err.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tnwk {

namespace {

[[noreturn]] void RaiseFor(int err, const Text& path) {
    long number = 75; // Path/File access error
    if (err == ENOENT || err == ENOTDIR)
        number = 76; // Path not found
    else if (err == ENOSPC || err == EDQUOT)
        number = 61; // Disk full
    else if (err == EIO)
        number = 57; // Device I/O error
    else if (err == EACCES || err == EPERM || err == EROFS)
        number = 70; // Permission denied
    RaiseError(number, {}, ErrorText(number) + ": " + path + " (" + std::strerror(err) + ")");
}

} // namespace

void ByteFile::Open(const Text& path) {
    if (f_) RaiseError(55);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) RaiseFor(errno, path);
    f_ = ::fdopen(fd, "r+b");
    if (!f_) {
        const int e = errno;
        ::close(fd);
        RaiseFor(e, path);
    }
    path_ = path;
}

long long ByteFile::LOF() const {
    if (!f_) RaiseError(52);
    std::fflush(f_);
    struct stat st {};
    if (::fstat(::fileno(f_), &st) != 0) RaiseFor(errno, path_);
    return static_cast<long long>(st.st_size);
}

void ByteFile::Seek(long long position) {
    if (!f_) RaiseError(52);
    if (position < 1) RaiseError(63); // Bad record number
    if (::fseeko(f_, static_cast<off_t>(position - 1), SEEK_SET) != 0) RaiseFor(errno, path_);
}

void ByteFile::Put(const Text& bytes) {
    if (!f_) RaiseError(52);
    // Flushed at once, so that a full disk is reported by the Put that hit it.
    if (std::fwrite(bytes.data(), 1, bytes.size(), f_) != bytes.size() || std::fflush(f_) != 0) {
        RaiseFor(errno, path_);
    }
}

void ByteFile::Close() {
    if (!f_) return;
    std::FILE* f = f_;
    f_ = nullptr;
    std::fclose(f);
}

} // namespace tnwk
