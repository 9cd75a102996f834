/*
 * Answers what the lines of a project file mean and how paths are written in one. One fixed table
 * maps item keys to component types. ItemKindOf is the only lookup into it, and the extension and
 * component-line checks go through ItemKindOf, so a kind's flags come from the table alone.
 * SiblingFinder caches each folder's listing on its first look.
 */
#include "host/ProjectFormat.h"

#include "host/PathResolver.h"
#include "host/Statement.h"
#include "platform/Paths.h"
#include "shell/runtime/AsciiCase.h"

#include <algorithm>

namespace tnwk::host {

namespace fs = std::filesystem;
using vbide::vbext_ComponentType;

namespace {

// Each entry holds the key, the component type, whether the line puts the name before the path,
// and whether the file holds code. Only Module and Class lines start with a name; RelatedDoc and
// ResFile32 carry no code.
constexpr ItemKind kItemKinds[] = {
    {"Form", vbide::vbext_ct_VBForm, false, true},
    {"Module", vbide::vbext_ct_StdModule, true, true},
    {"Class", vbide::vbext_ct_ClassModule, true, true},
    {"UserControl", vbide::vbext_ct_UserControl, false, true},
    {"PropertyPage", vbide::vbext_ct_PropPage, false, true},
    {"UserDocument", vbide::vbext_ct_DocObject, false, true},
    {"Designer", vbide::vbext_ct_ActiveXDesigner, false, true},
    {"RelatedDoc", vbide::vbext_ct_RelatedDocument, false, false},
    {"ResFile32", vbide::vbext_ct_ResFile, false, false},
};

} // namespace

const ItemKind* ItemKindOf(std::string_view key) {
    // The scan ignores letter case, so "form" and "FORM" both find the Form entry.
    for (const ItemKind& k : kItemKinds)
        if (EqualsNoCase(k.Key, key)) return &k;
    return nullptr;
}

bool IsComponentLine(std::string_view key) {
    const ItemKind* k = ItemKindOf(key);
    // RelatedDoc lines count as component lines and ResFile32 lines do not, so a new component's
    // line never goes after a resource-file line.
    return k && k->Type != vbide::vbext_ct_ResFile;
}

bool HasDesigner(vbext_ComponentType t) {
    switch (t) {
    case vbide::vbext_ct_MSForm:
    case vbide::vbext_ct_VBForm:
    case vbide::vbext_ct_VBMDIForm:
    case vbide::vbext_ct_PropPage:
    case vbide::vbext_ct_UserControl:
    case vbide::vbext_ct_DocObject:
    case vbide::vbext_ct_ActiveXDesigner:
        return true;
    default:
        return false;
    }
}

std::string_view SidecarExtension(std::string_view ext) {
    // The extension is lower-cased first, so ".FRM" also gives ".frx". ".bas" and ".cls" have no
    // sidecar and give empty.
    std::string e = LowerAscii(ext);
    if (e == ".frm") return ".frx";
    if (e == ".ctl") return ".ctx";
    if (e == ".pag") return ".pgx";
    if (e == ".dob") return ".dox";
    if (e == ".dsr") return ".dsx";
    return {};
}

const ItemKind* ItemKindOfExtension(std::string_view ext) {
    std::string e = LowerAscii(ext);
    // ".res" gives null here even though the table has a ResFile32 entry.
    if (e == ".frm") return ItemKindOf("Form");
    if (e == ".bas") return ItemKindOf("Module");
    if (e == ".cls") return ItemKindOf("Class");
    if (e == ".ctl") return ItemKindOf("UserControl");
    if (e == ".pag") return ItemKindOf("PropertyPage");
    if (e == ".dob") return ItemKindOf("UserDocument");
    if (e == ".dsr") return ItemKindOf("Designer");
    return nullptr;
}

bool SplitSetting(std::string_view line, std::string_view& key, std::string_view& value) {
    size_t eq = line.find('=');
    // An "=x" line has an empty key and is rejected. The line is split at its first '=', so
    // "A=b=c" gives key "A" and value "b=c".
    if (eq == std::string_view::npos || eq == 0) return false;
    key = line.substr(0, eq);
    value = line.substr(eq + 1);
    return true;
}

std::optional<fs::path> FindSibling(const fs::path& file, std::string_view ext) {
    return SiblingFinder().Find(file, ext);
}

std::optional<fs::path> SiblingFinder::Find(const fs::path& file, std::string_view ext) {
    if (ext.empty()) return std::nullopt;
    const fs::path folder = file.parent_path();
    auto [listed, added] = folders_.try_emplace(folder.native());
    if (added) {
        // The first entry of each folded name, in the folder's own order.
        std::error_code ec;
        // A failed listing ends the loop with no error. The folder stays cached with whatever it
        // had listed, possibly nothing, so later lookups there miss.
        for (fs::directory_iterator d(folder, ec), end; !ec && d != end; d.increment(ec))
            listed->second.try_emplace(FoldFileName(d->path().filename().string()), d->path());
    }
    // For "Main.FRM" with ".frx", the folded "main.frx" is looked up, and the folder's own
    // spelling, such as "Main.FRX", is returned.
    const auto found = listed->second.find(FoldFileName(file.stem().string() + std::string(ext)));
    if (found == listed->second.end()) return std::nullopt;
    return found->second;
}

bool IsValidComponentName(std::string_view name) {
    // A valid name is 1 to 40 ASCII characters, starts with a letter and contains only letters,
    // digits or '_'. "Form1" passes; "_Form" and any non-ASCII byte fail.
    if (name.empty() || name.size() > 40) return false;
    auto c0 = static_cast<unsigned char>(name[0]);
    if (!((c0 >= 'A' && c0 <= 'Z') || (c0 >= 'a' && c0 <= 'z'))) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
               u == '_';
    });
}

std::string Display(const fs::path& p) {
    return p.string();
}

std::string ProjectFilePath(const fs::path& path, const CodePage& page) {
    std::string text = platform::Utf8FromPath(path);
    std::replace(text.begin(), text.end(), '/', '\\');
    // When the code page cannot encode the text, the UTF-8 form is kept.
    if (auto encoded = page.FromUtf8(text)) text = std::move(*encoded);
    return text;
}

fs::path CommonRoot(const std::vector<fs::path>& files) {
    // `files` must not be empty.
    fs::path root = files.front().parent_path();
    auto within = [](const fs::path& file, const fs::path& folder) {
        auto rel = file.lexically_relative(folder);
        // An empty result means the file is unreachable from the folder, for example on another
        // root.
        return !rel.empty() && *rel.begin() != "..";
    };
    // For /a/b/x.frm and /a/c/y.bas, the root starts at /a/b. y.bas is "../c/y.bas" from there, so
    // the root climbs to /a; climbing stops at the root path.
    for (const fs::path& f : files)
        while (!within(f, root) && root != root.root_path())
            root = root.parent_path();
    return root;
}

} // namespace tnwk::host
