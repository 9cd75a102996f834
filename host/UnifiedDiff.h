// A unified diff of two versions of a text file, for showing what a save
// would change. Lines compare with their endings; hunks carry three lines of
// context.
#pragma once

#include <string>
#include <string_view>

namespace tnwk::host {

// "" when the texts are equal. `before` is nullopt-like when `isNew`: the
// diff then adds the whole file against /dev/null.
std::string UnifiedDiff(std::string_view oldLabel, std::string_view newLabel,
                        std::string_view before, std::string_view after, bool isNew = false);

} // namespace tnwk::host
