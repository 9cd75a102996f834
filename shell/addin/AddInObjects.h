// The add-in's shared objects that its windows set and use: the environment
// it is connected to, the two tool windows with their documents, and the
// connected Connect object. A command gets what it needs from them through
// its context (generator/Engine.h). Every user checks that one exists before
// calling it: Ref raises error 91 for one that does not.
#pragma once

#include "shell/runtime/Err.h"
#include "shell/vbide/VBIDE.h"

#include <memory>

namespace tnwk {

class Connect;
class docMain;
class docProjectInformation;

// The environment handed over at connection; none before it.
extern std::shared_ptr<vbide::VBE> gVBInstance;
extern std::shared_ptr<vbide::Window> gwinMain;
extern std::shared_ptr<docMain> gdocMain;
extern std::shared_ptr<vbide::Window> gwinProjectInformation;
extern std::shared_ptr<docProjectInformation> gdocProjectInformation;
extern std::shared_ptr<Connect> gConnect;

} // namespace tnwk
