/*
 * Converts text between a named code page and UTF-8 through iconv, and tells whether iconv knows a
 * code page name. Both directions share one routine that feeds the input through a small fixed
 * buffer and gives no result when the converter cannot be opened or the bytes cannot be converted.
 */
#include "platform/CodePages.h"

#include <cerrno>
#include <iconv.h>

namespace tnwk::platform {

namespace {

std::optional<std::string> Convert(const std::string& to, const std::string& from,
                                   std::string_view bytes) {
    iconv_t cd = ::iconv_open(to.c_str(), from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out;
    // iconv takes a writable char**, so the view is copied first.
    std::string in(bytes);
    char* inp = in.data();
    size_t inLeft = in.size();
    char buffer[256];
    bool ok = true;
    while (inLeft > 0) {
        char* outp = buffer;
        size_t outLeft = sizeof buffer;
        const size_t r = ::iconv(cd, &inp, &inLeft, &outp, &outLeft);
        out.append(buffer, static_cast<size_t>(outp - buffer));
        // E2BIG only means the 256-byte buffer filled; its bytes were already appended, so the
        // loop runs again with an empty buffer. Any other error, such as an invalid or cut-off
        // sequence, gives no result.
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
    }
    ::iconv_close(cd);
    if (!ok) return std::nullopt;
    return out;
}

} // namespace

bool IsKnownCodePage(const std::string& name) {
    iconv_t cd = ::iconv_open("UTF-8", name.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    ::iconv_close(cd);
    return true;
}

std::optional<std::string> CodePageToUtf8(const std::string& codePage, std::string_view bytes) {
    return Convert("UTF-8", codePage, bytes);
}

std::optional<std::string> Utf8ToCodePage(const std::string& codePage, std::string_view utf8) {
    return Convert(codePage, "UTF-8", utf8);
}

} // namespace tnwk::platform
