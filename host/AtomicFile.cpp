/*
 * Reads a file's bytes, and writes one or several files atomically through the platform layer. The
 * platform call reports a failure as a value, and this code turns that into a raised error. An
 * interrupt raises 18. A failure after the new contents were committed raises 75 about the
 * leftover file. Any other failure raises 75 naming the file.
 */
#include "host/AtomicFile.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "shell/runtime/Err.h"

namespace tnwk::host {

namespace fs = std::filesystem;

std::optional<std::string> ReadFileBytes(const fs::path& file) {
    auto bytes = platform::ReadFile(file);
    if (!bytes) return std::nullopt;
    return std::move(*bytes);
}

void WriteFilesAtomically(const std::vector<AtomicWrite>& files,
                          const std::function<void(size_t)>& replaced,
                          const fs::path& journalFolder) {
    std::vector<platform::AtomicWrite> writes;
    writes.reserve(files.size());
    // Field for field into the platform's struct; Bytes stays a string_view, so the caller's
    // buffers must outlive the call.
    for (const AtomicWrite& w : files)
        writes.push_back(platform::AtomicWrite{w.File, w.Bytes, w.MustBeNew, w.Fetch, w.Expected,
                                               w.InPlaceIfLinked, w.CopyOf});
    auto failure = platform::WriteFilesAtomically(writes, replaced, journalFolder);
    if (!failure) return;
    const std::string file = platform::Utf8FromPath(failure->File);
    // Interrupt is tested before Committed, so an interrupted batch reports 18 even if it had
    // committed.
    if (failure->Cause.Kind == platform::ErrorKind::Interrupted)
        RaiseError(18, {}, "User interrupt occurred: " + failure->Cause.Reason);
    if (failure->Committed)
        RaiseError(75, {},
                   "Saved, but \"" + file + "\" is left over: " + failure->Cause.What + ": " +
                       failure->Cause.Reason + " (the next run removes it)");
    const bool several = files.size() > 1;
    std::string reason = failure->Cause.Reason;
    // The batch says what became of the other files when it replaced some.
    if (several && reason.find("old contents") == std::string::npos &&
        reason.find("nothing was written") == std::string::npos)
        reason += "; no file was changed";
    RaiseError(75, {}, "Could not save \"" + file + "\": " + failure->Cause.What + ": " + reason);
}

// A one-element batch with no `replaced` callback and the default journal folder.
void WriteFileAtomically(const fs::path& file, std::string_view bytes, bool mustBeNew) {
    WriteFilesAtomically({AtomicWrite{file, bytes, mustBeNew}});
}

} // namespace tnwk::host
