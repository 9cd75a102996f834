/*
 * Loads a picture resource by its id, turned into text as the resource name, and raises error 326
 * when no PICTURE resource has that name. It can also place a picture on the system clipboard
 * through Qt, raising error 481 when the picture gives no pixmap.
 */
#include "shell/ResPicture.h"

#include "forms/Platform.h"
#include "forms/QtBridge.h"
#include "shell/runtime/Err.h"

#include <QClipboard>
#include <QGuiApplication>

#include <string>

namespace tnwk {

forms::Picture LoadResPicture(long id) {
    const Text name = std::to_string(id);
    if (!forms::HasResource(name, "PICTURE")) RaiseError(326);
    return forms::Picture{name};
}

void ClipboardSetData(const forms::Picture& picture) {
    const QPixmap pixmap = forms::PixmapOf(picture);
    if (pixmap.isNull()) RaiseError(481);
    QGuiApplication::clipboard()->setPixmap(pixmap);
}

} // namespace tnwk
