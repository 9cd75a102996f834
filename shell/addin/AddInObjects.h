// The add-in's shared objects that its windows set and use: the two tool
// windows with their documents, and the connected Connect object. (The
// environment object is gVBInstance of modMaIN; the inserter is
// gErrorHandler of the generator.) Every user checks that one exists before
// calling it: Ref raises error 91 for one that does not.
#pragma once

#include "shell/runtime/Err.h"
#include "shell/vbide/VBIDE.h"

#include <memory>

namespace tnwk {

class Connect;
class docMain;
class docProjectInformation;

extern std::shared_ptr<vbide::Window> gwinMain;
extern std::shared_ptr<docMain> gdocMain;
extern std::shared_ptr<vbide::Window> gwinProjectInformation;
extern std::shared_ptr<docProjectInformation> gdocProjectInformation;
extern std::shared_ptr<Connect> gConnect;

// The object an object variable refers to; error 91 ("Object variable or
// With block variable not set") when it refers to none.
template <class T> T& Ref(const std::shared_ptr<T>& p) {
    if (!p) RaiseError(91);
    return *p;
}

} // namespace tnwk
