// What the fuzz targets share: one scratch folder per process, holding a copy
// of the example project so that project files from the corpus find their
// components.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace tnwk::fuzz {

inline const std::filesystem::path& Scratch() {
    static const std::filesystem::path dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tnwk-fuzz-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        const std::filesystem::path d = tmpl;
        if (const char* source = std::getenv("TNWK_SOURCE_DIR"))
            std::filesystem::copy(std::filesystem::path(source) / "examples/Ledger", d,
                                  std::filesystem::copy_options::recursive);
        ::setenv("XDG_CONFIG_HOME", (d / "config").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (d / "state").c_str(), 1);
        return d;
    }();
    return dir;
}

inline std::filesystem::path WriteScratch(const std::string& name, std::string_view bytes) {
    const std::filesystem::path p = Scratch() / name;
    std::ofstream(p, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p;
}

} // namespace tnwk::fuzz
