/*
 * Registers the add-in's in-process server and its six creatable classes. Each class gets a
 * ProgID, its ids, a description and a factory. The three controls are wrapped in ControlObject,
 * so that creating them on their own still yields an Object.
 */
#include "shell/addin/AddInServer.h"

#include "controls/ctlLink.h"
#include "controls/ctlProgress.h"
#include "controls/ctlPropertyPage.h"
#include "project_info/window/docProjectInformation.h"
#include "shell/addin/Connect.h"
#include "shell/addin/docMain.h"
#include "shell/addin/modMaIN.h"

namespace tnwk {

namespace {

// A control made on its own, outside any container: the object that
// creating a control class by its ProgID gives.
template <class T> class ControlObject : public Object {
public:
    // Reports the wrapped control's type name, not the wrapper's own.
    Text TypeName() const override { return control_.TypeName(); }
    T& Control() { return control_; }

private:
    T control_;
};

// Returns a creator that makes a fresh T on every call and hands it out as an Object.
template <class T> std::function<std::shared_ptr<Object>()> Factory() {
    return [] { return std::static_pointer_cast<Object>(std::make_shared<T>()); };
}

} // namespace

void RegisterAddInServer(com::Registry& registry) {
    com::Server server;
    server.FileName = "tnwk.dll";
    server.TypeLib = "tnwk";
    server.LibId = guids::kTypeLib;
    server.Version = "1.0";
    server.Locale = 1033;
    server.Description = "Tarnwick Add-In";
    // Main runs when the environment first creates one of the server's objects.
    server.Startup = [] { Main(); };
    // The entries for Connect, ctlProgress and ctlProgress have no third id, and pass an empty
    // string in its place.
    server.Classes = {
        {"tnwk.Connect", guids::kConnect, guids::k_Connect, "", "Tarnwick Add-In",
         Factory<Connect>()},
        {"tnwk.docMain", guids::kdocMain, guids::k_docMain, guids::k__docMain,
         "Tarnwick Add-In main window", Factory<docMain>()},
        {"tnwk.docProjectInformation", guids::kdocProjectInformation,
         guids::k_docProjectInformation, guids::k__docProjectInformation, "Project Information",
         Factory<docProjectInformation>()},
        {"tnwk.ctlProgress", guids::kctlProgress, guids::k_ctlProgress, "", "Progress bar",
         Factory<ControlObject<ctlProgress>>()},
        {"tnwk.ctlLink", guids::kctlLink, guids::k_ctlLink, guids::k__ctlLink, "Hyperlink label",
         Factory<ControlObject<ctlLink>>()},
        {"tnwk.ctlPropertyPage", guids::kctlPropertyPage, guids::k_ctlPropertyPage,
         guids::k__ctlPropertyPage, "Tabbed property page",
         Factory<ControlObject<ctlPropertyPage>>()},
    };
    // The server is moved into the registry and not used here again.
    registry.Register(std::move(server));
}

} // namespace tnwk
