// The code page of a run. Code text is never converted: it stays bytes in
// this code page. Only file names written inside project files are decoded,
// to find them on a disk whose names are UTF-8.
#pragma once

#include "host/TextSearch.h"

#include <optional>
#include <string>
#include <string_view>

namespace tnwk::host {

class CodePage {
public:
    // Accepts "1252", "cp1252", "windows-1252", "cp932", "shift_jis" and any
    // other name the system knows; raises VBError 5 for an unknown one.
    explicit CodePage(std::string_view name = "windows-1252");

    const std::string& Name() const { return name_; }
    const LeadByteTable& LeadBytes() const { return lead_; }

    // Decodes bytes of this code page to UTF-8; nullopt when they are not valid.
    std::optional<std::string> ToUtf8(std::string_view bytes) const;
    // Encodes UTF-8 into this code page; nullopt when a character has no byte form.
    std::optional<std::string> FromUtf8(std::string_view utf8) const;

private:
    std::string name_;
    LeadByteTable lead_{};
};

} // namespace tnwk::host
