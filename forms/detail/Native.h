// The toolkit side of a control: its widget and, for surfaces, the kept image.
// Private to the forms layer.
#pragma once

#include "forms/Control.h"
#include "forms/Form.h"

#include <QEventLoop>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QPainter;

namespace tnwk::forms::detail {

struct Native {
    QPointer<QWidget> widget;
    // Labels, images and panels raise Click on the release of the left button.
    bool clickOnRelease = false;
    // Timers.
    QTimer* timer = nullptr;
    // Surfaces: what the window shows, and whether Paint must run first.
    QImage image;
    bool paintPending = true;
    // Drawing not yet done on the image, in order; done when the window shows
    // the image. A surface drawn over many times between two repaints (a
    // progress bar stepped once per procedure) then costs one drawing, and a
    // clear drops whatever came before it.
    std::vector<std::function<void(QPainter&)>> pending;
    // Surfaces: the fore colour may differ from the one in the widget's
    // palette (which is the last one applied, if any).
    bool paletteStale = false;
    std::optional<Colour> paletteFore;
    // Forms: the loop of a modal display.
    QEventLoop* modalLoop = nullptr;
};

struct Access {
    static Native& Of(const Control& c) { return *c.native_; }
    static QWidget* Widget(const Control& c) { return c.native_->widget; }
    // Makes w the control's widget and lets the layer see its events.
    static void Adopt(Control& c, QWidget* w);
    static Control* FromWidget(const QObject* w);
    // The window system changed the widget's size (pixels).
    static void WidgetResized(Control& c, const QSize& px);
    // The widget must show its surface: paints first when needed.
    static void PaintSurface(SurfaceControl& s, QWidget& w);
    static void EnsureImage(SurfaceControl& s);
    static void RecordOp(SurfaceControl& s, DrawOp op) { s.Record(std::move(op)); }
    // Queues drawing on the surface's image, each step with a painter in its
    // initial state; Flush draws what is queued.
    static void Draw(SurfaceControl& s, std::function<void(QPainter&)> draw);
    static void Flush(SurfaceControl& s);
    // Raises the surface's Paint event with every error caught.
    static void RunPaint(SurfaceControl& s);
    static bool TryUnload(Form& f, int mode) { return f.TryUnload(mode); }
    static void ApplyGeometry(Control& c) { c.ApplyGeometry(false); }
};

// Puts a control's fore colour into its widget's palette (the text roles).
void ApplyForeColor(QWidget& w, Colour c);

// The QWidget of the container that children of c are placed in.
QWidget* ClientWidget(const Control& c);

} // namespace tnwk::forms::detail
