// Pictures of the add-in's resources and the clipboard's picture: what
// LoadResPicture and Clipboard.SetData do for the connection class.
#pragma once

#include "forms/Controls.h"

namespace tnwk {

// The bitmap resource with this number; error 326 ("Resource with identifier
// not found") when the add-in has none.
forms::Picture LoadResPicture(long id);

// Replaces whatever the system clipboard holds with the picture; error 481
// ("Invalid picture") for an empty or unreadable one.
void ClipboardSetData(const forms::Picture& picture);

} // namespace tnwk
