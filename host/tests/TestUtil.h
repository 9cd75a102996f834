// Small helpers for the host's tests: a temporary folder with files in it.
#pragma once

#include "shell/runtime/Err.h"
#include "testing/TempDir.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

namespace tnwk::host::test {

// A temporary folder (removed at the end) with helpers for files in it.
class TempDir : public tnwk::testing::TempDir {
public:
    // Names are UTF-8, as the host's own are.
    std::filesystem::path operator/(std::string_view name) const {
        return Path() / platform::PathFromUtf8(name);
    }

    std::filesystem::path Write(std::string_view name, std::string_view bytes) const {
        std::filesystem::path p = *this / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return p;
    }

    std::string Read(std::string_view name) const { return ReadFile(*this / name); }

    static std::string ReadFile(const std::filesystem::path& p) {
        return tnwk::testing::ReadFile(p);
    }
};

// The number of the VBError the call raises, 0 when it raises none.
inline long ErrorOf(const std::function<void()>& f, std::string* description = nullptr) {
    try {
        f();
    } catch (const VBError& e) {
        if (description) *description = e.Description;
        return e.Number;
    }
    return 0;
}

// Joins lines with CR LF and ends the text with CR LF.
inline std::string Crlf(std::initializer_list<std::string_view> lines) {
    std::string out;
    for (auto l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

} // namespace tnwk::host::test
