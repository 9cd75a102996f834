/*
 * Takes framed pictures of forms. Framed delivers posted events, grabs the form's widget, and
 * paints it under a style-drawn title bar inside a thin border. SaveFramedPicture writes that
 * image to a file. RunWithWindowSystem provides the QApplication that both need, so they must run
 * inside its body.
 */
#include "forms/Screenshot.h"

#include "forms/Form.h"
#include "forms/QtBridge.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionTitleBar>

namespace tnwk::forms {

namespace {

QImage Framed(QWidget* w) {
    // Delivers posted events first, so that layouts and repaints still queued are done before grab
    // copies the widget.
    QCoreApplication::processEvents();
    const QPixmap client = w->grab();
    const int border = 4;
    const int title = 24;
    // A 300 by 200 pixel client gives a 308 by 232 image: 4 pixels of border on each side, plus 24
    // for the title bar.
    QImage out(client.width() + 2 * border, client.height() + title + border * 2,
               QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    QPainter p(&out);
    const QPalette pal = QApplication::palette();
    p.fillRect(out.rect(), pal.color(QPalette::Window).darker(115));
    p.setPen(pal.color(QPalette::Shadow));
    p.drawRect(out.rect().adjusted(0, 0, -1, -1));

    QStyleOptionTitleBar bar;
    bar.rect = QRect(border, border, client.width(), title);
    bar.text = w->windowTitle();
    bar.palette = pal;
    bar.state = QStyle::State_Active | QStyle::State_Enabled;
    bar.titleBarState = Qt::WindowActive;
    bar.titleBarFlags = w->windowFlags();
    bar.subControls = QStyle::SC_TitleBarLabel |
                      (w->windowFlags() & Qt::WindowCloseButtonHint ? QStyle::SC_TitleBarCloseButton
                                                                    : QStyle::SC_None);
    bar.icon = QIcon(PixmapOf(Picture{"TARNWICK"}));
    bar.subControls |= QStyle::SC_TitleBarSysMenu;
    p.translate(0, 0);
    QApplication::style()->drawComplexControl(QStyle::CC_TitleBar, &bar, &p);
    p.drawPixmap(border, border + title, client);
    return out;
}

} // namespace

int RunWithWindowSystem(int argc, char** argv, const std::function<int()>& body) {
    QApplication app(argc, argv);
    return body();
}

bool SaveFramedPicture(const Form& form, const std::string& path) {
    return Framed(WidgetOf(form)).save(QString::fromStdString(path));
}

} // namespace tnwk::forms
