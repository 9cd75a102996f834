// A unified diff of two versions of a text file, for showing what a save
// would change or for a tool to apply. Lines compare with their endings;
// hunks carry three lines of context.
#pragma once

#include <string>
#include <string_view>

namespace tnwk::host {

// How lines are told apart and shown.
enum class DiffLines {
    // At CR LF, LF or CR alone, shown without their endings: for reading.
    Shown,
    // At LF only, every byte kept (a CR before the LF is part of the line),
    // as git and patch read a file: a diff they apply.
    Bytes,
};

// "" when the texts are equal. `before` is nullopt-like when `isNew`: the
// diff then adds the whole file against /dev/null.
std::string UnifiedDiff(std::string_view oldLabel, std::string_view newLabel,
                        std::string_view before, std::string_view after, bool isNew = false,
                        DiffLines lines = DiffLines::Shown);

} // namespace tnwk::host
