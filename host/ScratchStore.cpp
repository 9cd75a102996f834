/*
 * Appends bytes to a scratch file that is made on the first Put, under a lock, and reads them back
 * by offset and size. Any platform failure raises error 75 with what failed and why.
 */
#include "host/ScratchStore.h"

#include "shell/runtime/Err.h"

namespace tnwk::host {

namespace {

[[noreturn]] void Fail(const platform::Error& e) {
    RaiseError(75, {}, "Path/File access error: " + e.What + ": " + e.Reason);
}

} // namespace

ScratchStore::Extent ScratchStore::Put(std::string_view bytes) {
    const std::lock_guard<std::mutex> lock(putting_);
    if (!file_) {
        auto made = platform::ScratchFile::Create();
        if (!made) Fail(made.error());
        file_.emplace(std::move(*made));
    }
    auto at = file_->Append(bytes);
    if (!at) Fail(at.error());
    return Extent{*at, bytes.size()};
}

std::string ScratchStore::Get(const Extent& at) const {
    std::string out(at.Size, '\0');
    // An empty extent needs no file, so it reads back even if no Put ever made one.
    if (at.Size == 0) return out;
    if (!file_) RaiseError(75, {}, "Path/File access error: the scratch file was never written");
    if (auto failed = file_->Read(at.Offset, out.data(), out.size())) Fail(*failed);
    return out;
}

} // namespace tnwk::host
