#include "shell/runtime/ByteFile.h"

#include "shell/runtime/Err.h"

#include "platform/Paths.h"

namespace tnwk {

namespace {

[[noreturn]] void RaiseFor(const platform::Error& error, const Text& path) {
    long number = 75; // Path/File access error
    switch (error.Kind) {
    case platform::ErrorKind::NotFound:
        number = 76; // Path not found
        break;
    case platform::ErrorKind::DiskFull:
        number = 61; // Disk full
        break;
    case platform::ErrorKind::DeviceError:
        number = 57; // Device I/O error
        break;
    case platform::ErrorKind::AccessDenied:
        number = 70; // Permission denied
        break;
    default:
        break;
    }
    RaiseError(number, {}, ErrorText(number) + ": " + path + " (" + error.Reason + ")");
}

} // namespace

void ByteFile::Open(const Text& path) {
    if (file_) RaiseError(55);
    auto opened = platform::ReadWriteFile::Open(platform::PathFromUtf8(path));
    if (!opened) RaiseFor(opened.error(), path);
    file_.emplace(std::move(*opened));
    path_ = path;
}

long long ByteFile::LOF() const {
    if (!file_) RaiseError(52);
    auto size = file_->Size();
    if (!size) RaiseFor(size.error(), path_);
    return static_cast<long long>(*size);
}

void ByteFile::Seek(long long position) {
    if (!file_) RaiseError(52);
    if (position < 1) RaiseError(63); // Bad record number
    if (auto failure = file_->Seek(static_cast<std::uint64_t>(position - 1)))
        RaiseFor(*failure, path_);
}

void ByteFile::Put(const Text& bytes) {
    if (!file_) RaiseError(52);
    // Unbuffered, so that a full disk is reported by the Put that hit it.
    if (auto failure = file_->Write(bytes)) RaiseFor(*failure, path_);
}

void ByteFile::Close() {
    file_.reset();
}

} // namespace tnwk
