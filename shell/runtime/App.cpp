/*
 * Works out the application object once per process. LocateAppFolder picks the add-in's folder
 * from $TNWK_HOME, the build tree, the installed layout or the configured prefix, in that order,
 * and App builds the object lazily through a function-local static.
 */
#include "shell/runtime/App.h"

#include "platform/Paths.h"
#include "platform/Process.h"

#include <filesystem>
#include <system_error>

namespace tnwk {

namespace {

namespace fs = std::filesystem;

bool HoldsTemplate(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir / "Template", ec);
}

} // namespace

AppFolders BuiltInAppFolders() {
    return AppFolders{TNWK_BUILD_TREE, TNWK_SOURCE_TREE, TNWK_DATA_FROM_BIN, TNWK_INSTALL_DATA};
}

Text LocateAppFolder(const Text& executable, const AppFolders& folders) {
    // A non-empty $TNWK_HOME wins, with trailing slashes or backslashes dropped but a lone "/"
    // kept; for example, "/opt/t//" becomes "/opt/t".
    if (auto home = platform::GetEnv("TNWK_HOME"); home && !home->empty()) {
        Text p = *home;
        while (p.size() > 1 && (p.back() == '/' || p.back() == '\\'))
            p.pop_back();
        return p;
    }
    std::error_code ec;
    // Errors are collected in ec and ignored, so exe may be empty, and then no case below matches.
    const fs::path exe =
        fs::weakly_canonical(fs::absolute(platform::PathFromUtf8(executable), ec), ec);
    if (!folders.BuildTree.empty()) {
        const fs::path rel = exe.lexically_relative(platform::PathFromUtf8(folders.BuildTree));
        // A path outside the build tree comes out as ".." first or as empty; with build tree /b,
        // "/b/bin/tnwk" gives "bin/tnwk", which selects the source tree.
        if (!rel.empty() && *rel.begin() != "..") return folders.SourceTree;
    }
    if (!folders.DataFromBin.empty()) {
        const fs::path data =
            (exe.parent_path() / platform::PathFromUtf8(folders.DataFromBin)).lexically_normal();
        // The derived data folder is used only when it holds a Template directory.
        if (HoldsTemplate(data)) return platform::Utf8FromPath(data);
    }
    return folders.InstallData;
}

namespace {

AppObject MakeApp() {
    const fs::path exe = platform::ExecutablePath();
    AppObject app;
    app.Path = LocateAppFolder(platform::Utf8FromPath(exe));
    // The name falls back to "tnwk" when the executable's path cannot be found.
    app.EXEName = exe.empty() ? Text("tnwk") : platform::Utf8FromPath(exe.stem());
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
