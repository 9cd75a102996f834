/*
 * Resource pictures are looked up by the decimal text of their number under the PICTURE type. Both
 * functions raise a runtime error instead of returning failure.
 */
#include "shell/addin/ResPicture.h"

#include "forms/Platform.h"
#include "shell/runtime/Err.h"

#include <string>

namespace tnwk {

forms::Picture LoadResPicture(long id) {
    const Text name = std::to_string(id);
    if (!forms::HasResource(name, "PICTURE")) RaiseError(326);
    return forms::Picture{name};
}

void ClipboardSetData(const forms::Picture& picture) {
    if (!forms::ClipboardSetPicture(picture)) RaiseError(481);
}

} // namespace tnwk
