/*
 * Looks up a numbered text by binary search over the compiled-in string entries, and raises error
 * 326 when no entry carries that number.
 */
#include "shell/runtime/StringTable.h"

#include "resources/StringTableData.h"
#include "shell/runtime/Err.h"

#include <algorithm>

namespace tnwk {

Text LoadResString(long id) {
    const auto entries = resources::StringEntries();
    // lower_bound needs the entries sorted by ascending Id, or an existing number can be reported
    // as not found.
    const auto it =
        std::lower_bound(entries.begin(), entries.end(), id,
                         [](const resources::StringEntry& e, long v) { return e.Id < v; });
    if (it == entries.end() || it->Id != id) {
        RaiseError(326, {}, "Resource with identifier '" + std::to_string(id) + "' not found");
    }
    return Text(it->Text);
}

} // namespace tnwk
