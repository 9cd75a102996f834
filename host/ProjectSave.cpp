// What a save of a project writes, and the save itself: the files whose
// bytes changed, written in one batch with the other projects of a group.
#include "host/Project.h"

#include "host/AtomicFile.h"
#include "host/ProjectFormat.h"
#include "platform/Parallel.h"
#include "shell/runtime/Err.h"

#include "platform/Files.h"

#include <algorithm>
#include <set>

namespace tnwk::host {

namespace fs = std::filesystem;

FileChange Project::ChangeOf(const PendingWrite& w) {
    if (const HostCodeModule* m = w.Spilled) {
        const HostCodeModule::Spilled& s = *m->spilled_;
        return FileChange{w.File, s.OnDisk(), s.Bytes(), false, false};
    }
    return FileChange{w.File, w.Before ? std::optional<std::string>(*w.Before) : std::nullopt,
                      w.After ? *w.After : std::string(), w.Binary, w.MustBeNew};
}

std::vector<FileChange> Project::Changes() const {
    std::vector<FileChange> out;
    for (const PendingWrite& w : PendingWrites())
        out.push_back(ChangeOf(w));
    return out;
}

std::vector<std::shared_ptr<const std::string>> Project::SerializeComponents() const {
    std::vector<std::shared_ptr<const std::string>> out(components_.size());
    std::vector<std::exception_ptr> errors(components_.size());
    platform::ParallelFor(components_.size(), [&](size_t i) {
        Component& c = *components_[i];
        if (!c.module_ || c.module_->spilled_) return;
        // The code module moves its lines into the bytes, or back into the
        // file's own when they are the same, so that both are held once.
        const std::shared_ptr<const std::string> unchanged = c.sharedWith_
                                                                 ? c.sharedWith_->original_
                                                             : c.isNew_ ? nullptr
                                                                        : c.original_;
        try {
            out[i] = c.module_->Source().SerializeShared(unchanged);
        } catch (...) {
            errors[i] = std::current_exception();
        }
    });
    for (const std::exception_ptr& e : errors)
        if (e) std::rethrow_exception(e);
    return out;
}

std::vector<Project::PendingWrite> Project::PendingWrites() const {
    std::vector<PendingWrite> out;
    auto bytes = [](std::string s) { return std::make_shared<const std::string>(std::move(s)); };
    std::vector<std::shared_ptr<const std::string>> serialized = SerializeComponents();
    for (size_t i = 0; i < components_.size(); ++i) {
        const auto& c = components_[i];
        if (!c->module_) continue;
        if (const auto& spilled = c->module_->spilled_) {
            // Decided when it was spilled; written (once) as the owner's file.
            Component* owner = c->sharedWith_ ? c->sharedWith_.get() : c.get();
            if (spilled->Changed)
                out.push_back(
                    {owner->file_, nullptr, nullptr, false, false, owner, c->module_.get()});
            continue;
        }
        std::shared_ptr<const std::string>& after = serialized[i];
        if (Component* owner = c->sharedWith_.get()) {
            // Written as the other project's component: whichever project
            // saves first (a build saves only its own) writes it, once.
            if (after != owner->original_)
                out.push_back(
                    {owner->file_, owner->original_, std::move(after), false, false, owner});
            continue;
        }
        if (c->isNew_) {
            auto existing = ReadFileBytes(c->file_);
            if (!existing || *existing != *after)
                out.push_back({c->file_, nullptr, std::move(after), false, true, c.get()});
            if (c->sidecarSource_ && c->sidecar_) {
                // Compared and copied a piece at a time: a form's binary file
                // may be large.
                const platform::Result<bool> same =
                    platform::SameBytes(*c->sidecarSource_, *c->sidecar_);
                if (same && !*same)
                    out.push_back({*c->sidecar_, nullptr, nullptr, true, true, nullptr, nullptr,
                                   *c->sidecarSource_});
            }
        } else if (after != c->original_) {
            out.push_back({c->file_, c->original_, std::move(after), false, false, c.get()});
        }
    }
    std::string vbp = SerializeVbp();
    if (vbp != original_) out.push_back({file_, bytes(original_), bytes(std::move(vbp))});
    return out;
}

std::vector<fs::path> Project::Save() {
    return SaveTogether({shared_from_this()}, file_.parent_path());
}

std::vector<fs::path> Project::SaveTogether(const std::vector<std::shared_ptr<Project>>& projects,
                                            const fs::path& journalFolder, bool inPlaceIfLinked,
                                            std::vector<fs::path>* inPlace) {
    // Each file is serialised once: the bytes written become the bytes the
    // next comparison starts from, shared with the code module. A file
    // shared by two projects is written once.
    std::vector<PendingWrite> changes;
    std::set<fs::path> files;
    for (const auto& p : projects)
        for (PendingWrite& w : p->PendingWrites())
            if (files.insert(w.File).second) changes.push_back(std::move(w));
    // Each file the batch replaces must still be what was read: an edit made
    // meanwhile by another program is never overwritten.
    std::vector<AtomicWrite> writes;
    for (const PendingWrite& ch : changes) {
        if (ch.Spilled) {
            const HostCodeModule::Spilled& s = *ch.Spilled->spilled_;
            writes.push_back(AtomicWrite{ch.File,
                                         {},
                                         false,
                                         ch.Spilled->FetchSpilled(),
                                         platform::ReadStamp{s.OnDiskSize, s.OnDiskHash}});
        } else {
            std::optional<platform::ReadStamp> expected;
            if (ch.Before && !ch.MustBeNew) expected = platform::ReadStamp::Of(*ch.Before);
            writes.push_back(AtomicWrite{
                ch.File, ch.After ? *ch.After : std::string_view(), ch.MustBeNew, {}, expected});
            writes.back().CopyOf = ch.CopyOf;
        }
    }
    for (AtomicWrite& w : writes)
        w.InPlaceIfLinked = inPlaceIfLinked;
    std::vector<fs::path> written;
    WriteFilesAtomically(
        writes,
        [&](size_t i) {
            PendingWrite& ch = changes[i];
            written.push_back(ch.File);
            // Still more than one name: the file was written in place.
            if (inPlace && inPlaceIfLinked && platform::LinkCount(ch.File) > 1)
                inPlace->push_back(ch.File);
            if (ch.Spilled) {
                // The file now holds what was spilled.
                HostCodeModule::Spilled& s = *ch.Spilled->spilled_;
                s.Changed = false;
            } else if (ch.Owner) {
                ch.Owner->original_ = ch.After;
            } else if (!ch.Binary) {
                for (const auto& p : projects)
                    if (ch.File == p->file_) p->original_ = *ch.After;
            }
        },
        journalFolder);
    for (const auto& p : projects) {
        for (const auto& c : p->components_) {
            // A new component whose file already held its bytes was not written.
            if (c->isNew_ && c->module_ &&
                std::none_of(changes.begin(), changes.end(),
                             [&](const PendingWrite& ch) { return ch.Owner == c.get(); }))
                c->original_ = c->module_->Source().SerializeShared();
            c->isNew_ = false;
            c->sidecarSource_.reset();
        }
    }
    return written;
}

std::vector<Project::SnapshotFile> Project::Snapshot() const {
    std::vector<SnapshotFile> out;
    auto bytes = [](std::string s) { return std::make_shared<const std::string>(std::move(s)); };
    out.push_back({file_, bytes(SerializeVbp()), {}});
    std::vector<std::shared_ptr<const std::string>> serialized = SerializeComponents();
    for (size_t i = 0; i < components_.size(); ++i) {
        const auto& c = components_[i];
        if (c->module_ && c->module_->spilled_) {
            out.push_back({c->file_, nullptr, c->module_->FetchSpilled()});
        } else if (c->module_) {
            out.push_back({c->file_, std::move(serialized[i]), {}});
        } else if (platform::IsRegularFile(c->file_)) {
            out.push_back({c->file_, nullptr, {}, c->file_});
        }
        if (!c->sidecar_) continue;
        // Copied as it is, never held: a form's binary file may be large.
        const fs::path& sidecar = c->sidecarSource_ ? *c->sidecarSource_ : *c->sidecar_;
        if (platform::IsRegularFile(sidecar)) out.push_back({*c->sidecar_, nullptr, {}, sidecar});
    }
    return out;
}

} // namespace tnwk::host
