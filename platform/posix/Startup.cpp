#include "platform/Startup.h"

#include "platform/Paths.h"
#include <climits>
#include <clocale>
#include <cwchar>
#include <cwctype>
#include <locale.h>

namespace tnwk::platform {

std::filesystem::path PathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(utf8);
}

std::string Utf8FromPath(const std::filesystem::path& path) {
    return path.string();
}

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

void UseBinaryStandardStreams() {}

bool IsAbsolutePathHere(std::string_view path) {
    return !path.empty() && path[0] == '/';
}

namespace {

char FoldAsciiByte(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::string FoldFileNameCase(std::string_view utf8) {
    static locale_t loc = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    std::string out;
    out.reserve(utf8.size());
    mbstate_t st{};
    size_t i = 0;
    while (i < utf8.size()) {
        wchar_t wc = 0;
        const locale_t old = loc ? ::uselocale(loc) : nullptr;
        const size_t len = loc ? ::mbrtowc(&wc, utf8.data() + i, utf8.size() - i, &st) : 0;
        if (len == static_cast<size_t>(-1) || len == static_cast<size_t>(-2) || len == 0) {
            if (loc) ::uselocale(old);
            out += FoldAsciiByte(utf8[i]);
            ++i;
            st = mbstate_t{};
            continue;
        }
        wc = static_cast<wchar_t>(::towlower_l(static_cast<wint_t>(wc), loc));
        char buf[MB_LEN_MAX];
        mbstate_t ws{};
        const size_t w = ::wcrtomb(buf, wc, &ws);
        ::uselocale(old);
        if (w == static_cast<size_t>(-1))
            out.append(utf8.substr(i, len));
        else
            out.append(buf, w);
        i += len;
    }
    return out;
}

} // namespace tnwk::platform
