// The environment's add-in interface: the four notifications an add-in's
// connection class receives while the environment loads, runs and unloads it.
#pragma once

#include "shell/runtime/Variant.h"
#include "shell/vbide/VBIDE.h"

#include <memory>

namespace vbide {

// How the add-in was loaded (OnConnection's ConnectMode).
enum vbext_ConnectMode : long {
    vbext_cm_AfterStartup = 0, // from the Add-In Manager
    vbext_cm_Startup = 1,      // while the environment starts
    vbext_cm_External = 2,
    vbext_cm_CommandLine = 3,
};

// Why the add-in is unloaded (OnDisconnection's RemoveMode).
enum vbext_DisconnectMode : long {
    vbext_dm_HostShutdown = 0, // the environment closes
    vbext_dm_UserClosed = 1,   // unloaded in the Add-In Manager
};

// The `custom` argument of every notification: an array of values the
// environment does not fill.
using CustomArray = tnwk::VariantArray;

class IDTExtensibility {
public:
    virtual ~IDTExtensibility() = default;
    virtual void OnConnection(std::shared_ptr<VBE> VBInst, vbext_ConnectMode ConnectMode,
                              std::shared_ptr<AddIn> AddInInst, CustomArray& custom) = 0;
    virtual void OnDisconnection(vbext_DisconnectMode RemoveMode, CustomArray& custom) = 0;
    virtual void OnStartupComplete(CustomArray& custom) = 0;
    virtual void OnAddInsUpdate(CustomArray& custom) = 0;
};

// The interface's identity, as the environment declares it.
inline constexpr const char* kIID_IDTExtensibility = "{EF404E00-EDA6-101A-8DAF-00DD010F7EBB}";

} // namespace vbide
