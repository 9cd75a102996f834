/*
 * Resolves the paths a project writes to files on disk. A path is split into parts at either kind
 * of slash and walked from a starting folder one part at a time. At each step the exact name is
 * taken when it exists, respelled as the folder listing spells it, and otherwise the first listed
 * entry whose folded name matches. Listings are cached per folder in listings_ for the resolver's
 * lifetime, and loop_ tells whether the last failure came from a symbolic link loop. Reaches asks
 * the same question by names alone and never touches the disk.
 */
#include "host/PathResolver.h"

#include "host/TextLines.h"
#include "shell/runtime/AsciiCase.h"

#include "platform/Paths.h"

#include <algorithm>
#include <system_error>

namespace tnwk::host {

namespace fs = std::filesystem;

std::string FoldFileName(std::string_view utf8) {
    return platform::FoldFileNameCase(utf8);
}

// A path this system calls absolute returns here, so where "C:\x" is native it is not foreign;
// only then do a drive letter with a colon or a leading slash or backslash count.
bool PathResolver::IsForeignAbsolute(std::string_view p) {
    if (platform::IsAbsolutePathHere(p)) return false;
    if (p.size() >= 2 && ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z')) &&
        p[1] == ':')
        return true;
    // "\\server\share" or the root of a drive, on a system without either.
    return !p.empty() && (p[0] == '\\' || p[0] == '/');
}

namespace {

// Empty parts are dropped, so "a\\b/" and "/a/b" both give {"a", "b"}; a leading separator leaves
// no part, which SplitRoot relies on when it counts the root's parts.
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

// The root of an absolute path ("/", "C:\\", "\\\\server\\"), its parts taken off
// the front of `parts` and `rawParts`: the walk starts there.
fs::path SplitRoot(std::string_view path, std::vector<std::string>& parts,
                   std::vector<std::string>& rawParts) {
    const fs::path root = platform::PathFromUtf8(path).root_path();
    // The root's text is split the same way to count the leading parts it covers: "/" covers none,
    // "C:\" covers one ("C:"); min keeps the erase inside a shorter list.
    const std::size_t n = SplitParts(platform::Utf8FromPath(root)).size();
    parts.erase(parts.begin(),
                parts.begin() + static_cast<std::ptrdiff_t>(std::min(n, parts.size())));
    rawParts.erase(rawParts.begin(),
                   rawParts.begin() + static_cast<std::ptrdiff_t>(std::min(n, rawParts.size())));
    return root;
}

} // namespace

const std::vector<std::string>& PathResolver::Entries(const fs::path& dir) const {
    auto it = listings_.find(dir);
    if (it != listings_.end()) return it->second;
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that cannot be listed, or fails partway, leaves what was read (possibly nothing),
    // and that is cached like any other listing.
    for (fs::directory_iterator d(dir, ec), end; !ec && d != end; d.increment(ec))
        names.push_back(platform::Utf8FromPath(d->path().filename()));
    // The sorted order makes the binary_search in Walk valid and fixes which entry find_if and the
    // fallback loop meet first.
    std::sort(names.begin(), names.end()); // looked up by name; and the same first match every time
    return listings_.emplace(dir, std::move(names)).first->second;
}

std::optional<fs::path> PathResolver::Walk(fs::path at, const std::vector<std::string>& parts,
                                           const std::vector<std::string>& rawParts) const {
    for (size_t k = 0; k < parts.size(); ++k) {
        const std::string& part = parts[k];
        if (part == ".") continue;
        if (part == "..") {
            // ".." is applied to the path text, not through the disk, so it climbs from whatever
            // spelling `at` holds.
            at = at.parent_path();
            continue;
        }
        std::error_code ec;
        if (fs::path exact = at / platform::PathFromUtf8(part); fs::exists(exact, ec)) {
            // Where the system finds names in any letter case (Windows), the
            // name takes the spelling it has on disk: "..\COMPONENTES\x.frm"
            // then lies in the project's own folder "Componentes" for every
            // comparison of paths by their names.
            const std::vector<std::string>& names = Entries(at);
            if (!std::binary_search(names.begin(), names.end(), part)) {
                const std::string folded = FoldFileName(part);
                const auto same =
                    std::find_if(names.begin(), names.end(),
                                 [&](const std::string& e) { return FoldFileName(e) == folded; });
                if (same != names.end()) exact = at / platform::PathFromUtf8(*same);
            }
            at = std::move(exact);
            continue;
        }
        // The one error that counts as a loop; any other failure of exists falls through to the
        // listing search below.
        if (ec == std::errc::too_many_symbolic_link_levels) {
            loop_ = true;
            return std::nullopt;
        }
        const std::string folded = FoldFileName(part);
        // rawParts is empty for a double-byte code page, so the decoded part stands in for the raw
        // one there.
        const std::string raw = k < rawParts.size() ? rawParts[k] : part;
        const std::string rawFolded = LowerAscii(raw);
        std::string match;
        for (const std::string& e : Entries(at)) {
            // The folded decoded name matches UTF-8 names on disk; the lowered raw name matches
            // names stored as the code page's bytes.
            if (FoldFileName(e) == folded || LowerAscii(e) == rawFolded) {
                match = e;
                break;
            }
        }
        // No entry matched: nullopt with loop_ left as the caller reset it.
        if (match.empty()) return std::nullopt;
        at /= platform::PathFromUtf8(match);
    }
    std::error_code ec;
    // Checked again because the walk can end without an existence test, for example with no parts
    // or on a final "..".
    if (!fs::exists(at, ec)) {
        loop_ = ec == std::errc::too_many_symbolic_link_levels;
        return std::nullopt;
    }
    return at;
}

std::optional<fs::path> PathResolver::Resolve(const fs::path& base,
                                              std::string_view projectPath) const {
    loop_ = false;
    std::string raw = Unquote(projectPath);
    if (raw.empty() || IsForeignAbsolute(raw)) return std::nullopt;
    // A raw string that cannot be decoded is walked as it stands.
    std::optional<std::string> utf8 = codePage_.ToUtf8(raw);
    std::string decoded = utf8 ? *utf8 : raw;
    // Split after decoding: a double-byte character may hold a backslash byte.
    std::vector<std::string> parts = SplitParts(decoded);
    std::vector<std::string> rawParts;
    // A set entry at 0x81 marks a double-byte code page, whose raw bytes are not split: a trail
    // byte could be a backslash.
    if (!codePage_.LeadBytes()[0x81]) rawParts = SplitParts(raw);
    fs::path start = base;
    // An absolute path starts at its own root, and the root's parts are removed from both lists.
    if (platform::IsAbsolutePathHere(decoded)) start = SplitRoot(decoded, parts, rawParts);
    return Walk(start, parts, rawParts);
}

bool PathResolver::Reaches(const fs::path& from, std::string_view projectPath,
                           const fs::path& within, const fs::path& file) const {
    const std::string raw = Unquote(projectPath);
    if (raw.empty() || IsForeignAbsolute(raw) || platform::IsAbsolutePathHere(raw)) return false;
    const std::optional<std::string> utf8 = codePage_.ToUtf8(raw);
    const std::vector<std::string> parts = SplitParts(utf8 ? *utf8 : raw);
    std::vector<std::string> rawParts;
    if (!codePage_.LeadBytes()[0x81]) rawParts = SplitParts(raw);
    // Mismatched counts (always so for a double-byte code page, which leaves rawParts empty) make
    // the decoded parts serve for both comparisons.
    if (rawParts.size() != parts.size()) rawParts = parts;
    // The names below `within` on the way, each as decoded and as written.
    std::vector<std::pair<std::string, std::string>> at;
    // The names from `within` down to `from`; a ".." here means `from` lies outside `within`.
    for (const fs::path& name : from.lexically_relative(within)) {
        const std::string n = platform::Utf8FromPath(name);
        if (n == "..") return false;
        if (!n.empty() && n != ".") at.emplace_back(n, n);
    }
    // Example: with `from` = within/a, "..\B\x.frm" pops "a", then pushes "B" and "x.frm", which
    // matches within/b/x.frm at the comparison below.
    for (size_t k = 0; k < parts.size(); ++k) {
        if (parts[k] == ".") continue;
        if (parts[k] == "..") {
            if (at.empty()) return false; // out of `within`, whatever comes next
            at.pop_back();
            continue;
        }
        at.emplace_back(parts[k], rawParts[k]);
    }
    std::vector<std::string> wanted;
    for (const fs::path& name : file.lexically_relative(within)) {
        const std::string n = platform::Utf8FromPath(name);
        if (n == "..") return false;
        if (!n.empty() && n != ".") wanted.push_back(n);
    }
    // Equal depth, then each name must match either folded as decoded or ASCII-lowered as written.
    if (wanted.size() != at.size()) return false;
    for (size_t k = 0; k < at.size(); ++k)
        if (FoldFileName(at[k].first) != FoldFileName(wanted[k]) &&
            LowerAscii(at[k].second) != LowerAscii(wanted[k]))
            return false;
    return true;
}

std::optional<fs::path> PathResolver::ResolveNative(std::string_view path) const {
    loop_ = false;
    std::string p = Unquote(path);
    if (p.empty() || IsForeignAbsolute(p)) return std::nullopt;
    std::error_code ec;
    // A path that exists as written is returned as written, without the respelling Walk does.
    if (fs::path native = platform::PathFromUtf8(p); fs::exists(native, ec)) return native;
    std::vector<std::string> parts = SplitParts(p), rawParts;
    // No code-page decoding and no raw parts here: the argument is already native text, so Walk
    // compares folded names only.
    fs::path start = fs::current_path(ec);
    if (platform::IsAbsolutePathHere(p)) start = SplitRoot(p, parts, rawParts);
    return Walk(start, parts, rawParts);
}

} // namespace tnwk::host
