/*
 * Finds the user's home, settings and state folders, following the XDG rule with a fallback under
 * home.
 */
#include "platform/Folders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace tnwk::platform {

namespace fs = std::filesystem;

fs::path HomeFolder() {
    // HOME wins when set and non-empty, then the password database entry, and last the current
    // folder.
    if (const char* h = std::getenv("HOME"); h && *h) return h;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}

namespace {

// $<variable>/tnwk when the variable holds an absolute path (the XDG rule),
// else ~/<fallback>/tnwk.
fs::path XdgFolder(const char* variable, const char* fallback) {
    std::string base;
    if (const char* x = std::getenv(variable); x && x[0] == '/')
        base = x;
    else
        base = (HomeFolder() / fallback).string();
    // Trailing slashes go but a lone "/" stays, so "/cfg//" gives "/cfg/tnwk".
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return fs::path(base) / "tnwk";
}

} // namespace

fs::path SettingsFolder() {
    return XdgFolder("XDG_CONFIG_HOME", ".config");
}

fs::path StateFolder() {
    return XdgFolder("XDG_STATE_HOME", ".local/state");
}

} // namespace tnwk::platform
