/*
 * Windows side of startup and path handling: converts between UTF-8 text and native wide paths,
 * rebuilds the arguments as UTF-8 from the wide command line, switches stdout and stderr to binary
 * with a UTF-8 console, and recognizes absolute paths and folds file-name case. The heap hooks do
 * nothing on this platform.
 */
#include "platform/Startup.h"
#include "platform/Paths.h"
#include "platform/windows/Wide.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace tnwk::platform {

std::filesystem::path PathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(windows::Wide(utf8));
}

std::string Utf8FromPath(const std::filesystem::path& path) {
    return windows::Utf8(path.native());
}

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
    int n = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &n);
    // When the wide command line cannot be split, the C run time's argv is used unconverted.
    if (!wide) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> args;
    for (int i = 0; i < n; ++i)
        args.push_back(windows::Utf8(wide[i]));
    ::LocalFree(wide);
    return args;
}

void PrepareHeapForProjects() {}

void PrepareThreadHeap() {}

void UseBinaryStandardStreams() {
    // Flushing first writes out anything already buffered before the stream mode changes.
    std::fflush(stdout);
    std::fflush(stderr);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
    ::SetConsoleOutputCP(CP_UTF8);
}

bool IsAbsolutePathHere(std::string_view p) {
    auto separator = [](char c) { return c == '\\' || c == '/'; };
    const bool drive = p.size() >= 3 &&
                       ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z')) &&
                       p[1] == ':' && separator(p[2]);
    // Absolute means a drive letter and separator, as "C:\x", or two leading separators, as
    // "\\server\share"; "C:x" and "\x" count as relative.
    return drive || (p.size() >= 2 && separator(p[0]) && separator(p[1]));
}

std::string FoldFileNameCase(std::string_view utf8) {
    // Bytes that are not UTF-8 fold as ASCII and stay as they are otherwise;
    // each valid stretch is lowered as the file system compares names.
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    // A stretch is a run of ASCII bytes plus the non-ASCII run after it, so invalid bytes spoil
    // only their own stretch.
    while (i < utf8.size()) {
        size_t j = i;
        while (j < utf8.size() && static_cast<unsigned char>(utf8[j]) < 0x80)
            ++j;
        size_t k = j;
        while (k < utf8.size() && static_cast<unsigned char>(utf8[k]) >= 0x80)
            ++k;
        const std::string_view stretch = utf8.substr(i, k - i);
        // Counting without a buffer only checks validity; zero means the stretch is not valid
        // UTF-8.
        const int n = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, stretch.data(),
                                            static_cast<int>(stretch.size()), nullptr, 0);
        if (n > 0) {
            std::wstring w = windows::Wide(stretch);
            ::CharLowerBuffW(w.data(), static_cast<DWORD>(w.size()));
            out += windows::Utf8(w);
        } else {
            for (char c : stretch)
                out += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
        i = k;
    }
    return out;
}

} // namespace tnwk::platform
