// The add-in's shared objects of one connection: the environment it is
// connected to, the two tool windows with their documents, and the Connect
// object that made them. The Connect object owns them from OnConnection to
// OnDisconnection and hands them to its windows; a new connection starts
// from none of the last one's. A command gets what it needs from them
// through its context (generator/Engine.h). Every user checks that one
// exists before calling it: Ref raises error 91 for one that does not.
#pragma once

#include "shell/runtime/Err.h"
#include "shell/vbide/VBIDE.h"

#include <memory>

namespace tnwk {

class Connect;
class docMain;
class docProjectInformation;

struct AddInObjects {
    std::shared_ptr<vbide::VBE> VBInstance;
    std::shared_ptr<vbide::Window> winMain;
    std::shared_ptr<docMain> MainDocument;
    std::shared_ptr<vbide::Window> winProjectInformation;
    std::shared_ptr<docProjectInformation> ProjectInformationDocument;
    // The owner: weak, as the owner holds these.
    std::weak_ptr<Connect> Connection;
};

} // namespace tnwk
