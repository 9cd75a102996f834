#include "shell/runtime/App.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace tnwk {

namespace {

namespace fs = std::filesystem;

bool HoldsTemplate(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir / "Template", ec);
}

fs::path ExecutablePath() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe;
}

} // namespace

Text LocateAppFolder(const Text& executable) {
    const fs::path exe = executable;
    if (const char* home = std::getenv("TNWK_HOME"); home && *home) {
        Text p = home;
        while (p.size() > 1 && p.back() == '/')
            p.pop_back();
        return p;
    }
    const fs::path dir = exe.empty() ? fs::current_path() : exe.parent_path();
    for (fs::path d = dir;; d = d.parent_path()) {
        if (HoldsTemplate(d)) return d.string();
        if (d == d.parent_path()) break;
    }
    return dir.string();
}

namespace {

AppObject MakeApp() {
    const fs::path exe = ExecutablePath();
    AppObject app;
    app.Path = LocateAppFolder(exe.string());
    app.EXEName = exe.empty() ? Text("tnwk") : exe.stem().string();
    app.Title = "Tarnwick Add-In";
    app.Major = TNWK_VERSION_MAJOR;
    app.Minor = TNWK_VERSION_MINOR;
    app.Revision = TNWK_VERSION_PATCH;
    return app;
}

} // namespace

AppObject& App() {
    static AppObject app = MakeApp();
    return app;
}

} // namespace tnwk
