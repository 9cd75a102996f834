#include "host/CodePage.h"

#include "host/Statement.h"
#include "shell/runtime/Err.h"

#include <iconv.h>

#include <cerrno>

namespace tnwk::host {

namespace {

std::string IconvName(std::string_view name) {
    std::string n(name);
    bool digits = !n.empty() && n.find_first_not_of("0123456789") == std::string::npos;
    if (digits) return "CP" + n;
    return n;
}

std::optional<std::string> Convert(const std::string& to, const std::string& from,
                                   std::string_view bytes) {
    iconv_t cd = iconv_open(to.c_str(), from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out;
    std::string in(bytes);
    char* inp = in.data();
    size_t inLeft = in.size();
    char buffer[256];
    bool ok = true;
    while (inLeft > 0) {
        char* outp = buffer;
        size_t outLeft = sizeof buffer;
        size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
        out.append(buffer, static_cast<size_t>(outp - buffer));
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
    }
    iconv_close(cd);
    if (!ok) return std::nullopt;
    return out;
}

} // namespace

CodePage::CodePage(std::string_view name) : name_(IconvName(name)) {
    iconv_t cd = iconv_open("UTF-8", name_.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        RaiseError(5, {}, "Unknown code page \"" + std::string(name) + "\"");
    iconv_close(cd);
    lead_ = LeadBytesOf(name_);
}

std::optional<std::string> CodePage::ToUtf8(std::string_view bytes) const {
    return Convert("UTF-8", name_, bytes);
}

std::optional<std::string> CodePage::FromUtf8(std::string_view utf8) const {
    return Convert(name_, "UTF-8", utf8);
}

} // namespace tnwk::host
