// The add-in as an in-process server: its type library "tnwk" and its six
// creatable classes, registered into the environment's class registry (the
// server's self-registration). Main runs when the environment first creates
// one of its objects. The server keeps nothing of a connection: what one
// makes belongs to its Connect object.
#pragma once

#include "shell/runtime/ComRegistry.h"

namespace tnwk {

// The identity: one family of GUIDs that differ only in their first group.
namespace guids {
inline constexpr const char* kTypeLib = "{3F6A2D10-5E0C-4B7A-A1D3-7C2F9E486B15}";
inline constexpr const char* kConnect = "{3F6A2D11-5E0C-4B7A-A1D3-7C2F9E486B15}";
inline constexpr const char* k_Connect = "{3F6A2D12-5E0C-4B7A-A1D3-7C2F9E486B15}";
inline constexpr const char* kdocMain = "{3F6A2D13-5E0C-4B7A-A1D3-7C2F9E486B15}";
inline constexpr const char* k_docMain = "{3F6A2D14-5E0C-4B7A-A1D3-7C2F9E486B15}";
inline constexpr const char* k__docMain = "{3F6A2D15-5E0C-4B7A-A1D3-7C2F9E486B15}";
inline constexpr const char* kdocProjectInformation = "{3F6A2D16-5E0C-4B7A-A1D3-7C2F9E486B15}";
inline constexpr const char* k_docProjectInformation = "{3F6A2D17-5E0C-4B7A-A1D3-7C2F9E486B15}";
inline constexpr const char* k__docProjectInformation = "{3F6A2D18-5E0C-4B7A-A1D3-7C2F9E486B15}";
inline constexpr const char* kctlProgress = "{3F6A2D19-5E0C-4B7A-A1D3-7C2F9E486B15}";
inline constexpr const char* k_ctlProgress = "{3F6A2D1A-5E0C-4B7A-A1D3-7C2F9E486B15}";
inline constexpr const char* kctlLink = "{3F6A2D1B-5E0C-4B7A-A1D3-7C2F9E486B15}";
inline constexpr const char* k_ctlLink = "{3F6A2D1C-5E0C-4B7A-A1D3-7C2F9E486B15}";
inline constexpr const char* k__ctlLink = "{3F6A2D1D-5E0C-4B7A-A1D3-7C2F9E486B15}";
inline constexpr const char* kctlPropertyPage = "{3F6A2D1E-5E0C-4B7A-A1D3-7C2F9E486B15}";
inline constexpr const char* k_ctlPropertyPage = "{3F6A2D1F-5E0C-4B7A-A1D3-7C2F9E486B15}";
inline constexpr const char* k__ctlPropertyPage = "{3F6A2D20-5E0C-4B7A-A1D3-7C2F9E486B15}";
} // namespace guids

// Registers the server "tnwk.dll" into the registry. Raises error 5 when it
// is registered there already.
void RegisterAddInServer(com::Registry& registry);

} // namespace tnwk
