#include "platform/Folders.h"

#include "platform/Process.h"
#include "platform/windows/Wide.h"

namespace tnwk::platform {

namespace fs = std::filesystem;

namespace {

fs::path FolderFromEnv(const char* name) {
    const std::optional<std::string> value = GetEnv(name);
    if (!value || value->empty()) return {};
    return fs::path(windows::Wide(*value));
}

} // namespace

fs::path HomeFolder() {
    if (fs::path home = FolderFromEnv("USERPROFILE"); !home.empty()) return home;
    return fs::path(L".");
}

fs::path SettingsFolder() {
    // %APPDATA% is the roaming profile's folder: settings follow the user
    // from machine to machine as the IDE's own do.
    fs::path base = FolderFromEnv("APPDATA");
    if (base.empty() || !base.is_absolute()) base = HomeFolder() / L"AppData" / L"Roaming";
    return base / L"tnwk";
}

fs::path StateFolder() {
    // %LOCALAPPDATA% stays on this machine: a log of this machine's runs.
    fs::path base = FolderFromEnv("LOCALAPPDATA");
    if (base.empty() || !base.is_absolute()) base = HomeFolder() / L"AppData" / L"Local";
    return base / L"tnwk";
}

} // namespace tnwk::platform
