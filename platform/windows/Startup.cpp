#include "platform/Startup.h"
#include "platform/Paths.h"
#include "platform/windows/Wide.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <shellapi.h>
#include <windows.h>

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
    if (!wide) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> args;
    for (int i = 0; i < n; ++i)
        args.push_back(windows::Utf8(wide[i]));
    ::LocalFree(wide);
    return args;
}

void UseBinaryStandardStreams() {
    std::fflush(stdout);
    std::fflush(stderr);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
    ::SetConsoleOutputCP(CP_UTF8);
}

} // namespace tnwk::platform
