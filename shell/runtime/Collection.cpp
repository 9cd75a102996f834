/*
 * Bounds-checked, 1-based access and removal over the vector; any index outside 1..Count raises
 * error 9.
 */
#include "shell/runtime/Collection.h"

#include "shell/runtime/Err.h"

namespace tnwk {

const Variant& Collection::Item(long index) const {
    if (index < 1 || index > Count()) RaiseError(9);
    return items_[static_cast<size_t>(index - 1)];
}

void Collection::Remove(long index) {
    if (index < 1 || index > Count()) RaiseError(9);
    items_.erase(items_.begin() + (index - 1));
}

} // namespace tnwk
