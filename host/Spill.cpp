// Spilling: a component's code moved out of memory into the run's scratch
// file, and read back from there when it is used again.
#include "host/Workspace.h"

#include "host/AtomicFile.h"
#include "host/ProjectFormat.h"
#include "shell/runtime/Err.h"

#include "platform/Files.h"

namespace tnwk::host {

namespace {

// The file's bytes, which must still be those the load read (`what` they
// are to the caller, for the error).
std::string ReadUnchanged(const std::filesystem::path& file, std::size_t size, std::size_t hash,
                          const char* what) {
    std::optional<std::string> bytes = ReadFileBytes(file);
    if (!bytes || bytes->size() != size || std::hash<std::string_view>()(*bytes) != hash)
        RaiseError(75, {},
                   "Path/File access error: \"" + Display(file) +
                       "\" changed on disk while the project was open; it is no longer what " +
                       what);
    return std::move(*bytes);
}

} // namespace

std::string HostCodeModule::Spilled::Bytes() const {
    if (Store) return Store->Get(After);
    return ReadUnchanged(File, OnDiskSize, OnDiskHash, "was read");
}

std::string HostCodeModule::Spilled::OnDisk() const {
    if (!Changed) return Bytes();
    return ReadUnchanged(File, OnDiskSize, OnDiskHash, "the changes were made to");
}

void Workspace::Spill(const Component& c) {
    const std::shared_ptr<HostCodeModule>& module = c.module_;
    if (!module || module->spilled_) return;
    // The component that loaded the file: the one whose bytes a save compares.
    const std::shared_ptr<Component> loader =
        c.sharedWith_ ? c.sharedWith_ : module->parent_.lock();
    if (!loader) return;
    Component& owner = *loader;
    if (owner.isNew_) return; // its save compares with whatever its file holds then
    const std::string after = module->source_.Serialize();
    const std::string& onDisk = *owner.original_;
    HostCodeModule::Spilled s;
    s.Store = scratch_;
    s.After = scratch_->Put(after);
    s.Changed = after != onDisk;
    s.File = owner.file_;
    s.OnDiskSize = onDisk.size();
    s.OnDiskHash = std::hash<std::string_view>()(onDisk);
    s.Lead = module->source_.Code().LeadBytes();
    module->source_ = SourceFile();
    module->spilled_ = std::move(s);
    // Every component that held the file's bytes lets go of them; the owner
    // gets them back with the code.
    for (const auto& p : projects_)
        for (const auto& other : p->components_)
            if (other.get() == &owner || other->sharedWith_.get() == &owner)
                other->original_ = std::make_shared<const std::string>();
}

void Workspace::Release(const Component& c) {
    const std::shared_ptr<HostCodeModule>& module = c.module_;
    if (!module || module->spilled_) return;
    const std::shared_ptr<Component> loader =
        c.sharedWith_ ? c.sharedWith_ : module->parent_.lock();
    if (!loader || loader->isNew_ || !loader->original_) return;
    Component& owner = *loader;
    // Only code that is still its file's bytes is read from the file again;
    // edited code keeps its edits in the scratch file.
    const std::shared_ptr<const std::string> onDisk = owner.original_;
    if (module->source_.SerializeShared(onDisk) != onDisk) {
        Spill(c);
        return;
    }
    HostCodeModule::Spilled s;
    s.File = owner.file_;
    s.OnDiskSize = onDisk->size();
    s.OnDiskHash = std::hash<std::string_view>()(*onDisk);
    s.Lead = module->source_.Code().LeadBytes();
    module->source_ = SourceFile();
    module->spilled_ = std::move(s);
    owner.original_ = std::make_shared<const std::string>();
    for (const auto& p : projects_)
        for (const auto& other : p->components_)
            if (other->sharedWith_.get() == &owner)
                other->original_ = std::make_shared<const std::string>();
}
} // namespace tnwk::host
