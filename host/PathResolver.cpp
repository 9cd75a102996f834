#include "host/PathResolver.h"

#include "host/Statement.h"
#include "host/TextLines.h"

#include <clocale>
#include <cwchar>
#include <cwctype>
#include <locale.h>
#include <system_error>

namespace tnwk::host {

namespace fs = std::filesystem;

std::string FoldFileName(std::string_view utf8) {
    static locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    std::string out;
    if (!loc) return FoldAscii(utf8);
    mbstate_t st{};
    size_t i = 0;
    while (i < utf8.size()) {
        wchar_t wc = 0;
        locale_t old = uselocale(loc);
        size_t len = mbrtowc(&wc, utf8.data() + i, utf8.size() - i, &st);
        if (len == static_cast<size_t>(-1) || len == static_cast<size_t>(-2) || len == 0) {
            uselocale(old);
            out += FoldAscii(utf8[i]);
            ++i;
            st = mbstate_t{};
            continue;
        }
        wc = static_cast<wchar_t>(towlower_l(static_cast<wint_t>(wc), loc));
        char buf[MB_LEN_MAX];
        mbstate_t ws{};
        size_t w = wcrtomb(buf, wc, &ws);
        uselocale(old);
        if (w == static_cast<size_t>(-1))
            out.append(utf8.substr(i, len));
        else
            out.append(buf, w);
        i += len;
    }
    return out;
}

bool PathResolver::IsForeignAbsolute(std::string_view p) {
    if (p.size() >= 2 && ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z')) &&
        p[1] == ':')
        return true;
    return !p.empty() && p[0] == '\\'; // "\\server\\share" or the root of a Windows drive
}

namespace {

std::vector<std::string> SplitParts(std::string_view p) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : p) {
        if (c == '\\' || c == '/') {
            if (!cur.empty()) parts.push_back(std::move(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(std::move(cur));
    return parts;
}

} // namespace

const std::vector<std::string>& PathResolver::Entries(const fs::path& dir) const {
    auto it = listings_.find(dir);
    if (it != listings_.end()) return it->second;
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator d(dir, ec), end; !ec && d != end; d.increment(ec))
        names.push_back(d->path().filename().string());
    return listings_.emplace(dir, std::move(names)).first->second;
}

std::optional<fs::path> PathResolver::Walk(fs::path at, const std::vector<std::string>& parts,
                                           const std::vector<std::string>& rawParts) const {
    for (size_t k = 0; k < parts.size(); ++k) {
        const std::string& part = parts[k];
        if (part == ".") continue;
        if (part == "..") {
            at = at.parent_path();
            continue;
        }
        std::error_code ec;
        if (fs::exists(at / part, ec)) {
            at /= part;
            continue;
        }
        const std::string folded = FoldFileName(part);
        const std::string raw = k < rawParts.size() ? rawParts[k] : part;
        const std::string rawFolded = FoldAscii(raw);
        std::string match;
        for (const std::string& e : Entries(at)) {
            if (FoldFileName(e) == folded || FoldAscii(e) == rawFolded) {
                match = e;
                break;
            }
        }
        if (match.empty()) return std::nullopt;
        at /= match;
    }
    std::error_code ec;
    if (!fs::exists(at, ec)) return std::nullopt;
    return at;
}

std::optional<fs::path> PathResolver::Resolve(const fs::path& base,
                                              std::string_view projectPath) const {
    std::string raw = Unquote(projectPath);
    if (raw.empty() || IsForeignAbsolute(raw)) return std::nullopt;
    std::optional<std::string> utf8 = codePage_.ToUtf8(raw);
    std::string decoded = utf8 ? *utf8 : raw;
    // Split after decoding: a double-byte character may hold a backslash byte.
    std::vector<std::string> parts = SplitParts(decoded);
    std::vector<std::string> rawParts;
    if (!codePage_.LeadBytes()[0x81]) rawParts = SplitParts(raw);
    fs::path start = (decoded.front() == '/' || decoded.front() == '\\') ? fs::path("/") : base;
    return Walk(start, parts, rawParts);
}

std::optional<fs::path> PathResolver::ResolveNative(std::string_view path) const {
    std::string p = Unquote(path);
    if (p.empty() || IsForeignAbsolute(p)) return std::nullopt;
    std::error_code ec;
    if (fs::exists(p, ec)) return fs::path(p);
    fs::path start = p.front() == '/' ? fs::path("/") : fs::current_path(ec);
    return Walk(start, SplitParts(p), {});
}

} // namespace tnwk::host
