// Conversion between the bytes of a code page and UTF-8. Names are the
// normalised ones the host hands over: "CP1252", "CP932", "SHIFT_JIS",
// "WINDOWS-1252", "UTF-8" and the other names iconv knows; a Windows build
// maps them to its code page numbers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tnwk::platform {

bool IsKnownCodePage(const std::string& name);

// nullopt when the name is unknown or the bytes are not valid in the source
// encoding, or a character has no form in the target one: a conversion is
// whole or nothing, never a text with characters silently dropped.
std::optional<std::string> CodePageToUtf8(const std::string& codePage, std::string_view bytes);
std::optional<std::string> Utf8ToCodePage(const std::string& codePage, std::string_view utf8);

} // namespace tnwk::platform
