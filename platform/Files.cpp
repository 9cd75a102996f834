// What the file functions do alike on every system: the order of an atomic
// batch write's steps and what a failure undoes, and moving a handle.
#include "platform/Files.h"
#include "platform/AtomicSteps.h"
#include "platform/Parallel.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

namespace tnwk::platform {

namespace fs = std::filesystem;

std::optional<WriteFailure> WriteFilesAtomically(const std::vector<AtomicWrite>& files,
                                                 const std::function<void(std::size_t)>& replaced) {
    // A temporary file next to its target, written and not yet in place.
    struct Pending {
        fs::path File;
        fs::path Temp;
        bool MustBeNew = false;
    };
    std::vector<Pending> pending;
    pending.reserve(files.size());
    auto discardFrom = [&](std::size_t k) {
        for (; k < pending.size(); ++k)
            steps::Discard(pending[k].Temp);
    };
    // The temporary files are written, and then flushed, on every core; a
    // failure is the first one in the batch's order, as if they were written
    // one after the other.
    struct Written {
        fs::path Target;
        std::optional<Result<fs::path>> Temp; // none when Fetch raised
        std::exception_ptr Raised;
        std::optional<Error> Flush;
    };
    std::vector<Written> written(files.size());
    ParallelFor(files.size(), [&](std::size_t k) {
        Written& w = written[k];
        w.Target = steps::WriteTarget(files[k].File, files[k].MustBeNew);
        std::string fetched;
        if (files[k].Fetch) {
            try {
                fetched = files[k].Fetch();
            } catch (...) {
                w.Raised = std::current_exception();
                return;
            }
        }
        w.Temp = steps::WriteTemporary(w.Target, files[k].Fetch ? fetched : files[k].Bytes);
    });
    for (std::size_t k = 0; k < files.size(); ++k)
        if (written[k].Temp && *written[k].Temp)
            pending.push_back({written[k].Target, **written[k].Temp, files[k].MustBeNew});
    for (std::size_t k = 0; k < files.size(); ++k) {
        if (written[k].Raised) {
            discardFrom(0);
            std::rethrow_exception(written[k].Raised);
        }
        if (!*written[k].Temp) {
            discardFrom(0);
            return WriteFailure{k, written[k].Target, written[k].Temp->error()};
        }
    }
    // From here on every file has its temporary file: pending[k] is files[k]'s.
    // Every file is on the disk before any takes the place of its original:
    // a failure up to here replaces nothing.
    ParallelFor(pending.size(),
                [&](std::size_t k) { written[k].Flush = steps::FlushFile(pending[k].Temp); });
    for (std::size_t k = 0; k < pending.size(); ++k) {
        if (written[k].Flush) {
            discardFrom(0);
            return WriteFailure{k, pending[k].File, *written[k].Flush};
        }
    }
    std::vector<fs::path> folders;
    for (std::size_t k = 0; k < pending.size(); ++k) {
        const Pending& p = pending[k];
        if (auto failure = steps::MoveIntoPlace(p.Temp, p.File, p.MustBeNew)) {
            discardFrom(k);
            return WriteFailure{k, p.File, *failure};
        }
        fs::path folder = p.File.has_parent_path() ? p.File.parent_path() : fs::path(".");
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(std::move(folder));
        if (replaced) replaced(k);
    }
    for (const fs::path& folder : folders)
        steps::FlushFolder(folder);
    return std::nullopt;
}

// ------------------------------------------------------- move-only handles

FileLock::FileLock(FileLock&& other) noexcept : handle_(other.handle_) {
    other.handle_ = -1;
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
}

ReadWriteFile::ReadWriteFile(ReadWriteFile&& other) noexcept : handle_(other.handle_) {
    other.handle_ = -1;
}

ReadWriteFile& ReadWriteFile::operator=(ReadWriteFile&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
}

ScratchFile::ScratchFile(ScratchFile&& other) noexcept : handle_(other.handle_), end_(other.end_) {
    other.handle_ = -1;
}

ScratchFile& ScratchFile::operator=(ScratchFile&& other) noexcept {
    std::swap(handle_, other.handle_);
    std::swap(end_, other.end_);
    return *this;
}

} // namespace tnwk::platform
