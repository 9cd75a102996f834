// The forms layer seen from the toolkit: for the desktop environment, which
// places tool windows and documents in its own Qt windows. Nothing outside
// forms/ and environment/ includes this header.
#pragma once

#include "forms/Control.h"
#include "forms/Controls.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace tnwk::forms {

// The widget that shows a control (null for controls without a window).
QWidget* WidgetOf(const Control& control);
// The handle of any widget, given on first request; 0 for null.
long HandleOf(QWidget* widget);
QWidget* WidgetFromHandle(long hWnd);

// Texts are bytes: valid UTF-8 reads as UTF-8, anything else as Windows-1252.
QString ToQString(const Text& text);
// Windows-1252 where every character has a byte there, UTF-8 otherwise.
Text FromQString(const QString& text);

QFont ToQFont(const StdFont& font);
StdFont FromQFont(const QFont& font);
QColor ToQColor(Colour colour);
// The picture resource; a null pixmap when there is none.
QPixmap PixmapOf(const Picture& picture);

} // namespace tnwk::forms
