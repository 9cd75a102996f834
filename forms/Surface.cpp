/*
 * Gives surface controls their drawing. Cls, Line and Print each queue a painter step on the kept
 * image through Access::Draw and record a DrawOp in drawn_; the steps only run when the widget
 * paints. PaintSurface sizes the image, erases and raises Paint when paintPending is set, flushes
 * the queue and copies the image to the widget. Erase drops both queued steps and recorded ops,
 * since its fill covers them.
 */
#include "forms/Surface.h"

#include "forms/Form.h"
#include "forms/QtBridge.h"
#include "forms/detail/Native.h"
#include "forms/detail/Widgets.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <cstdio>
#include <utility>

namespace tnwk::forms {

using detail::Access;

namespace detail {

// Prints the message to standard error and returns normally, so the toolkit's event processing
// carries on after a failed handler.
void GuardedCall(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tnwk: an event handler failed: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "tnwk: an event handler failed\n");
    }
}

// The image is the scale size in pixels, at least 1 by 1: 4500 by 0 twips gives 300 by 1. A new
// size replaces the image, so queued steps are dropped and Paint must redraw.
void Access::EnsureImage(SurfaceControl& s) {
    Native& n = *s.native_;
    const QSize px(std::max(1, static_cast<int>(PixelsFromTwips(s.ScaleWidth()))),
                   std::max(1, static_cast<int>(PixelsFromTwips(s.ScaleHeight()))));
    if (n.image.size() == px) return;
    n.image = QImage(px, QImage::Format_RGB32);
    n.image.fill(ToQColor(s.BackColor()));
    n.pending.clear();
    n.paintPending = true;
}

void Access::Draw(SurfaceControl& s, std::function<void(QPainter&)> draw) {
    EnsureImage(s);
    s.native_->pending.push_back(std::move(draw));
}

void Access::Flush(SurfaceControl& s) {
    Native& n = *s.native_;
    if (n.pending.empty()) return;
    // Taken first: the queue is empty again whatever the steps do.
    const auto steps = std::exchange(n.pending, {});
    // Each step gets its own save and restore, so a pen, font or composition mode set by one step
    // does not reach the next.
    QPainter p(&n.image);
    for (const auto& step : steps) {
        p.save();
        step(p);
        p.restore();
    }
}

// Cleared before the handler, so a SetBackColor inside Paint leaves the flag set for the next
// repaint.
void Access::RunPaint(SurfaceControl& s) {
    s.native_->paintPending = false;
    GuardedCall([&] { s.OnPaint(); });
}

// The palette is touched only when marked stale and the fore colour differs from the last one
// applied. Erase queues the fill before Paint draws, and Flush runs both.
void Access::PaintSurface(SurfaceControl& s, QWidget& w) {
    Native& n = *s.native_;
    if (std::exchange(n.paletteStale, false) && n.paletteFore != s.ForeColor()) {
        n.paletteFore = s.ForeColor();
        ApplyForeColor(w, *n.paletteFore);
    }
    EnsureImage(s);
    if (s.native_->paintPending) {
        s.Erase();
        RunPaint(s);
    }
    Flush(s);
    QPainter p(&w);
    p.drawImage(0, 0, s.native_->image);
}

// Opaque: the image covers the whole widget, so the toolkit need not clear the background first.
SurfaceWidget::SurfaceWidget() {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void SurfaceWidget::paintEvent(QPaintEvent*) {
    if (auto* s = dynamic_cast<SurfaceControl*>(Access::FromWidget(this)))
        Access::PaintSurface(*s, *this);
}

void SurfaceWidget::resizeEvent(QResizeEvent*) {
    if (Control* c = Access::FromWidget(this)) Access::WidgetResized(*c, size());
}

void SurfaceWidget::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    if (auto* u = dynamic_cast<UserControl*>(Access::FromWidget(this)))
        GuardedCall([&] { u->UserControl_GotFocus(); });
}

void SurfaceWidget::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    if (auto* u = dynamic_cast<UserControl*>(Access::FromWidget(this)))
        GuardedCall([&] { u->UserControl_LostFocus(); });
}

void SurfaceWidget::keyPressEvent(QKeyEvent* e) {
    Control* c = Access::FromWidget(this);
    int keyCode = VbKeyCode(e->key());
    const int shift = VbShift(e->modifiers());
    const int original = keyCode;
    // Whether the key came while this window had the focus: the handler may
    // move the focus (or close the form) before the key is passed on.
    const bool focused = hasFocus();
    if (auto* u = dynamic_cast<UserControl*>(c)) {
        GuardedCall([&] { u->UserControl_KeyDown(keyCode, shift); });
        // Enter stays with a user control only when its own window has the
        // focus: a key that comes up from a button or tab strip inside it
        // goes on to the form (default button, focused button). Escape
        // always goes on to the form's cancel button.
        if (original == vbKeyReturn && focused) keyCode = 0;
    } else if (auto* d = dynamic_cast<UserDocument*>(c)) {
        GuardedCall([&] { d->UserDocument_KeyDown(keyCode, shift); });
    }
    // Accepted only when a handler set the key code to 0; otherwise ignored, so the parent widget
    // gets the key. Keys whose code is 0 from the start are always ignored.
    if (keyCode == 0 && original != 0)
        e->accept();
    else
        e->ignore();
}

} // namespace detail

SurfaceControl::SurfaceControl() = default;
SurfaceControl::~SurfaceControl() = default;

// Marks Paint as pending, so the next repaint erases to the new colour and raises Paint.
void SurfaceControl::SetBackColor(Colour c) {
    Control::SetBackColor(c);
    native_->paintPending = true;
    if (QWidget* w = native_->widget) w->update();
}

void SurfaceControl::Erase() {
    Access::EnsureImage(*this);
    // Everything queued before is covered by the fill.
    native_->pending.clear();
    const QColor back = ToQColor(BackColor());
    Access::Draw(*this, [back](QPainter& p) {
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(0, 0, p.device()->width(), p.device()->height(), back);
    });
    drawn_.clear();
    if (QWidget* w = native_->widget) w->update();
}

void SurfaceControl::Record(DrawOp op) {
    drawn_.push_back(std::move(op));
    if (QWidget* w = native_->widget) w->update();
}

void SurfaceControl::Cls() {
    Erase();
    // Whoever clears the surface draws all of it: no Paint needs to follow.
    native_->paintPending = false;
    currentX_ = currentY_ = 0;
    DrawOp op;
    op.What = DrawOp::Kind::Cls;
    op.Colour_ = BackColor();
    Record(op);
}

// Twips become pixels here, rounded: (150, 150)-(1500, 750) becomes (10, 10)-(100, 50).
void SurfaceControl::Line(double x1, double y1, double x2, double y2, Colour colour,
                          LineShape shape) {
    const QColor qc = ToQColor(colour);
    const QPoint a(static_cast<int>(PixelsFromTwips(x1)), static_cast<int>(PixelsFromTwips(y1)));
    const QPoint b(static_cast<int>(PixelsFromTwips(x2)), static_cast<int>(PixelsFromTwips(y2)));
    DrawOp op;
    op.X1 = x1;
    op.Y1 = y1;
    op.X2 = x2;
    op.Y2 = y2;
    op.Colour_ = colour;
    switch (shape) {
    case LineShape::BF:
        // Both corners are part of the box, as the run time draws it.
        Access::Draw(*this, [=](QPainter& p) { p.fillRect(QRect(a, b).normalized(), qc); });
        op.What = DrawOp::Kind::FilledBox;
        break;
    case LineShape::B:
        Access::Draw(*this, [=](QPainter& p) {
            p.setPen(qc);
            // Shrunk by one pixel because drawRect draws the outline one pixel past the right and
            // bottom: corners 10 and 100 give x 10 to 100.
            p.drawRect(QRect(a, b).normalized().adjusted(0, 0, -1, -1));
        });
        op.What = DrawOp::Kind::Box;
        break;
    case LineShape::Line:
        Access::Draw(*this, [=](QPainter& p) {
            p.setPen(qc);
            p.drawLine(a, b);
        });
        op.What = DrawOp::Kind::Line;
        break;
    }
    currentX_ = x2;
    currentY_ = y2;
    Record(std::move(op));
}

void SurfaceControl::Print(const Text& text) {
    // Font, colour and position are captured now, since the step may run after they change; the
    // position stays fractional in pixels.
    Access::Draw(*this, [f = ToQFont(Font()), colour = ToQColor(ForeColor()),
                         at = QPointF(currentX_ / kTwipsPerPixel, currentY_ / kTwipsPerPixel),
                         line = ToQString(text)](QPainter& p) {
        p.setFont(f);
        p.setPen(colour);
        const QFontMetricsF fm(f, p.device());
        // The baseline goes one ascent below the position, so the top of the text sits at
        // CurrentY.
        p.drawText(QPointF(at.x(), at.y() + fm.ascent()), line);
    });
    DrawOp op;
    op.What = DrawOp::Kind::Text;
    op.X1 = currentX_;
    op.Y1 = currentY_;
    op.Colour_ = ForeColor();
    op.Text_ = text;
    op.Font = Font();
    Record(std::move(op));
    // A one-line text in a font 13 pixels high moves CurrentY down 195 twips.
    currentY_ += TextHeight(text);
    currentX_ = 0;
}

double SurfaceControl::TextWidth(const Text& text) const {
    const QFontMetricsF fm(ToQFont(Font()));
    double widest = 0;
    // The widest line counts: lines of 40 and 65 pixels give 975 twips.
    for (const QString& line : ToQString(text).split('\n'))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest * kTwipsPerPixel;
}

double SurfaceControl::TextHeight(const Text& text) const {
    const QFontMetricsF fm(ToQFont(Font()));
    // Empty text still counts one line; "a\nb" counts two.
    const auto lines = std::count(text.begin(), text.end(), '\n') + 1;
    return fm.height() * static_cast<double>(lines) * kTwipsPerPixel;
}

// Unlike SetBackColor, Paint runs now; its drawing is queued after the fill.
void SurfaceControl::Refresh() {
    Erase();
    Access::RunPaint(*this);
}

} // namespace tnwk::forms
