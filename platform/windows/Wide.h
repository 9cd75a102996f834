// UTF-8 <-> UTF-16 for the wide Windows API, and the system's words for an
// error code. Our strings are UTF-8 everywhere; only these calls see UTF-16.
#pragma once

#include "platform/Error.h"

#include <string>
#include <string_view>

namespace tnwk::platform::windows {

// Invalid UTF-8 is taken byte by byte as Windows-1252, so that no byte is
// dropped on the way to a message or a console.
std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

// "Access is denied" for ERROR_ACCESS_DENIED: the system's message, without
// its final period and line break.
std::string SystemMessage(unsigned long code);
ErrorKind KindOfCode(unsigned long code);
// An Error for the calling thread's last error.
Error LastError(std::string what);

} // namespace tnwk::platform::windows
