#include "host/AtomicFile.h"

#include "platform/Files.h"
#include "shell/runtime/Err.h"

namespace tnwk::host {

namespace fs = std::filesystem;

std::optional<std::string> ReadFileBytes(const fs::path& file) {
    auto bytes = platform::ReadFile(file);
    if (!bytes) return std::nullopt;
    return std::move(*bytes);
}

void WriteFilesAtomically(const std::vector<AtomicWrite>& files,
                          const std::function<void(size_t)>& replaced) {
    std::vector<platform::AtomicWrite> writes;
    writes.reserve(files.size());
    for (const AtomicWrite& w : files)
        writes.push_back(platform::AtomicWrite{w.File, w.Bytes, w.MustBeNew, w.Fetch});
    if (auto failure = platform::WriteFilesAtomically(writes, replaced)) {
        RaiseError(75, {},
                   "Could not save \"" + failure->File.string() + "\": " + failure->Cause.What +
                       ": " + failure->Cause.Reason);
    }
}

void WriteFileAtomically(const fs::path& file, std::string_view bytes, bool mustBeNew) {
    WriteFilesAtomically({AtomicWrite{file, bytes, mustBeNew}});
}

} // namespace tnwk::host
