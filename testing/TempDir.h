// A fresh folder under $TMPDIR for one test, removed with everything in it.
#pragma once

#include "platform/Paths.h"
#include "platform/Process.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tnwk::testing {

class TempDir {
public:
    TempDir() {
        // create_directory is false for a name that exists: each folder is new.
        static std::mt19937_64 random{std::random_device{}()};
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            const std::filesystem::path p =
                base / ("tnwk-test-" + std::to_string(random() % 1000000000));
            if (std::filesystem::create_directory(p)) path_ = p;
        }
        if (path_.empty()) throw std::runtime_error("no temporary folder");
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Settings and the add-in list in FOLDER/tnwk, whichever system the test
// runs on: $XDG_CONFIG_HOME on POSIX, %APPDATA% on Windows.
inline void UseSettingsUnder(const std::filesystem::path& folder) {
    platform::SetEnv("XDG_CONFIG_HOME", platform::Utf8FromPath(folder));
    platform::SetEnv("APPDATA", platform::Utf8FromPath(folder));
    // The programs' own logs, too.
    platform::SetEnv("XDG_STATE_HOME", platform::Utf8FromPath(folder));
    platform::SetEnv("LOCALAPPDATA", platform::Utf8FromPath(folder));
}

// CR LF line ends for a text written with \n.
inline std::string Crlf(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

} // namespace tnwk::testing
