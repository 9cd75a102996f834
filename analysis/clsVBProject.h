// A project, as the generation driver asks about it.
#pragma once

#include "shell/vbide/VBIDE.h"

#include <memory>

namespace tnwk {

class clsVBProject {
public:
    const std::shared_ptr<vbide::VBProject>& This() const { return this_; }
    void SetThis(std::shared_ptr<vbide::VBProject> project) { this_ = std::move(project); }

    // The members of every component that has a code module: the number of
    // steps of a whole-project walk.
    long SymbolCount() const;

private:
    std::shared_ptr<vbide::VBProject> this_;
};

} // namespace tnwk
