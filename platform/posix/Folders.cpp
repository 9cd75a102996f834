#include "platform/Folders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace tnwk::platform {

namespace fs = std::filesystem;

fs::path HomeFolder() {
    if (const char* h = std::getenv("HOME"); h && *h) return h;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}

fs::path SettingsFolder() {
    std::string base;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && x[0] == '/')
        base = x;
    else
        base = (HomeFolder() / ".config").string();
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return fs::path(base) / "tnwk";
}

} // namespace tnwk::platform
