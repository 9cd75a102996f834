// The development environment, as the generation driver asks about it.
#pragma once

#include "shell/vbide/VBIDE.h"

#include <memory>

namespace tnwk {

class clsVBInstance {
public:
    const std::shared_ptr<vbide::VBE>& This() const { return this_; }
    void SetThis(std::shared_ptr<vbide::VBE> vbe) { this_ = std::move(vbe); }

    // A project is open.
    bool ThereIsProjectActive() const;
    // A project is open and a code pane is active.
    bool ThereIsCodeModuleActive() const;

private:
    std::shared_ptr<vbide::VBE> this_;
};

} // namespace tnwk
