/*
 * Normalizes a code page name, checks it against the platform's known pages and computes its
 * lead-byte table once at construction. Conversion to and from UTF-8 is handed to the platform
 * layer under that normalized name.
 */
#include "host/CodePage.h"

#include "shell/runtime/Err.h"

#include "platform/CodePages.h"

namespace tnwk::host {

namespace {

std::string SystemName(std::string_view name) {
    std::string n(name);
    // A name of digits only, such as "1252", becomes "CP1252". A name with any other character, or
    // an empty one, is kept as given.
    bool digits = !n.empty() && n.find_first_not_of("0123456789") == std::string::npos;
    if (digits) return "CP" + n;
    return n;
}

} // namespace

CodePage::CodePage(std::string_view name) : name_(SystemName(name)) {
    if (!platform::IsKnownCodePage(name_))
        RaiseError(5, {}, "Unknown code page \"" + std::string(name) + "\"");
    lead_ = LeadBytesOf(name_);
}

std::optional<std::string> CodePage::ToUtf8(std::string_view bytes) const {
    return platform::CodePageToUtf8(name_, bytes);
}

std::optional<std::string> CodePage::FromUtf8(std::string_view utf8) const {
    return platform::Utf8ToCodePage(name_, utf8);
}

} // namespace tnwk::host
