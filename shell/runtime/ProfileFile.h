// The profile functions of Windows over an INI file (the environment's
// add-in list, vbaddin.ini), read and written in the profile dialect of
// IniText: whatever else the file holds stays as it is.
#pragma once

#include "shell/runtime/Variant.h"

#include <utility>
#include <vector>

namespace tnwk {

// Sets key=value in [section]: section and key names compare without regard
// to letter case; a missing section is appended, a missing key is added at
// the end of its section; an existing key takes the new spelling and value.
// The file is written only when it changes, and then atomically; its folder
// is created when missing. Raises error 75 naming the file on failure.
void WriteProfileString(const Text& section, const Text& key, const Text& value, const Text& file);

// The key=value entries of [section], in file order (every section of that
// name; comment lines and lines without "=" skipped). A missing file has no
// entries; one that exists but cannot be read raises error 75.
std::vector<std::pair<Text, Text>> ReadProfileSection(const Text& section, const Text& file);

} // namespace tnwk
