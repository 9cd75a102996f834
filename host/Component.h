// A component of a project in the file-backed host (a form, module, class,
// ... or a file without code), and the project's collection of them.
#pragma once

#include "host/CodeModule.h"
#include "host/Environment.h"
#include "shell/vbide/VBIDE.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace tnwk::host {

class Project;
class Workspace;

class Component : public vbide::VBComponent, public std::enable_shared_from_this<Component> {
public:
    Text Name() const override { return name_; }
    void SetName(const Text& name) override;
    vbide::vbext_ComponentType Type() const override { return type_; }
    std::shared_ptr<vbide::CodeModule> CodeModule() override { return module_; }
    // The listener's designer window, else the host's own; raises 5 for a
    // component without a designer.
    std::shared_ptr<vbide::Window> DesignerWindow() override;
    Text FileNames(short index) const override { return index == 1 ? file_.string() : Text(); }

    // The file the component is read from and written to.
    const std::filesystem::path& File() const { return file_; }
    // The binary sidecar (.frx, .ctx ...) beside the file, if there is one.
    const std::optional<std::filesystem::path>& Sidecar() const { return sidecar_; }
    std::shared_ptr<HostCodeModule> Module() const { return module_; }
    bool IsNew() const { return isNew_; }
    // The component of an earlier project of the group that reads the same
    // file: both share one code module, and the file is written once, by the
    // first project that saves.
    std::shared_ptr<Component> SharedWith() const { return sharedWith_; }
    std::shared_ptr<Project> OwnerProject() const { return project_.lock(); }
    // Who hears of edits: the listener of the project, if any.
    ProjectListener* Listener() const;

private:
    friend class Project;
    friend class Workspace;
    friend class HostCodeModule;
    Text name_;
    vbide::vbext_ComponentType type_ = vbide::vbext_ct_StdModule;
    std::string vbpKey_;        // "Form", "Module", ...
    size_t vbpLine_ = 0;        // index of its item line in the project file
    bool absolutePath_ = false; // the item line names the file by an absolute path
    std::shared_ptr<Component> sharedWith_;
    std::filesystem::path file_;
    std::optional<std::filesystem::path> sidecar_;
    std::optional<std::filesystem::path>
        sidecarSource_; // for a new component: where to copy it from
    // The file's bytes as loaded or last saved (empty for a new component);
    // the code module's lines are views into them until they are edited.
    std::shared_ptr<const std::string> original_ = std::make_shared<const std::string>();
    bool isNew_ = false;
    std::shared_ptr<HostCodeModule> module_;
    std::shared_ptr<HostWindow> designer_;
    std::weak_ptr<Project> project_;
};

class HostVBComponents : public vbide::VBComponents {
public:
    explicit HostVBComponents(std::weak_ptr<Project> project) : project_(std::move(project)) {}
    long Count() const override;
    std::shared_ptr<vbide::VBComponent> Item(long index) const override;
    std::shared_ptr<vbide::VBComponent> AddFile(const Text& path) override;

private:
    std::weak_ptr<Project> project_;
};

} // namespace tnwk::host
