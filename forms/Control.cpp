/*
 * Implements the base control: each property lives in a field and is copied onto the Qt widget
 * once one has been adopted, so a control without a widget keeps its values and only skips the
 * widget step. Access::Adopt links a widget to its control through a widget property holding the
 * control's address and installs one shared event filter, which turns mouse moves, left-button
 * releases and keyboard focus into the control's events. The geometry setters store twips, push
 * whole pixels to the widget and call Resized only when the size really changed. WidgetResized
 * handles the other direction, and helper functions translate mouse buttons, modifiers and key
 * codes between Qt and VB.
 */
#include "forms/Control.h"

#include "forms/Form.h"
#include "forms/QtBridge.h"
#include "forms/detail/Native.h"
#include "forms/detail/Widgets.h"

#include "shell/runtime/Err.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>

namespace tnwk::forms {

namespace detail {

namespace {

// Name of the widget property that carries the owning control's address; Adopt writes it,
// FromWidget reads it and the destructor clears it.
const char* const kControlProperty = "tnwkControl";

// Mouse events of plain widgets, turned into the owning control's events.
class EventBridge : public QObject {
public:
    // Always returns false, so the widget still handles every event itself; objects that carry no
    // control address are ignored.
    bool eventFilter(QObject* obj, QEvent* ev) override {
        Control* c = Access::FromWidget(obj);
        if (!c) return false;
        switch (ev->type()) {
        case QEvent::MouseMove: {
            auto* me = static_cast<QMouseEvent*>(ev);
            if (c->MouseMove) {
                const QPointF p = me->position();
                // Positions arrive in pixels and are scaled by kTwipsPerPixel, so a point 10
                // pixels in reaches the handler as 10 * kTwipsPerPixel twips.
                c->MouseMove(VbButtons(me->buttons()), VbShift(me->modifiers()),
                             p.x() * kTwipsPerPixel, p.y() * kTwipsPerPixel);
            }
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(ev);
            auto* w = static_cast<QWidget*>(obj);
            // Click fires only for controls marked clickOnRelease, only for the left button, and
            // only if the release lands inside the widget, so dragging off the widget before
            // letting go raises no Click.
            if (Access::Of(*c).clickOnRelease && me->button() == Qt::LeftButton &&
                w->rect().contains(me->position().toPoint()) && c->Click)
                GuardedCall([&] { c->Click(); });
            break;
        }
        case QEvent::FocusIn:
            // The add-in's windows are worked from the keyboard, as VB's own
            // dialogs are: the focus shows from the moment a window opens, not
            // only after a Tab (the toolkit hides it after any other move).
            if (static_cast<QFocusEvent*>(ev)->reason() != Qt::MouseFocusReason)
                static_cast<QWidget*>(obj)->window()->setAttribute(Qt::WA_KeyboardFocusChange);
            break;
        default:
            break;
        }
        return false;
    }
};

EventBridge& Bridge() {
    // One filter serves every adopted widget; it is created on first use and never deleted, so it
    // still exists when a destructor removes it.
    static EventBridge* bridge = new EventBridge;
    return *bridge;
}

} // namespace

// Stores the widget, applies the font property and tags the widget with the control's address
// before the filter is installed, so FromWidget can resolve every event the filter sees.
void Access::Adopt(Control& c, QWidget* w) {
    c.native_->widget = w;
    // What the widget shows is what the font property says, from the start.
    w->setFont(ToQFont(c.font_));
    w->setProperty(kControlProperty, QVariant::fromValue(reinterpret_cast<quintptr>(&c)));
    w->installEventFilter(&Bridge());
}

Control* Access::FromWidget(const QObject* w) {
    if (!w) return nullptr;
    const QVariant v = w->property(kControlProperty);
    // Null for objects never adopted and for widgets whose control has cleared the property in its
    // destructor.
    return v.isValid() ? reinterpret_cast<Control*>(v.value<quintptr>()) : nullptr;
}

void Access::WidgetResized(Control& c, const QSize& px) {
    // Sizes set through the properties come back here in whole pixels: only a
    // size the window system chose changes the twips.
    if (PixelsFromTwips(c.width_) == px.width() && PixelsFromTwips(c.height_) == px.height())
        return;
    c.width_ = TwipsFromPixels(px.width());
    c.height_ = TwipsFromPixels(px.height());
    // Runs through GuardedCall because Resized may raise the user's Resize event.
    GuardedCall([&] { c.Resized(); });
}

QWidget* ClientWidget(const Control& c) {
    return Access::Widget(c);
}

// Builds the VB button mask: left 1, right 2, middle 4, so left and right held together give 3.
int VbButtons(Qt::MouseButtons b) {
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) |
           (b & Qt::MiddleButton ? 4 : 0);
}

int VbShift(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? vbShiftMask : 0) | (m & Qt::ControlModifier ? vbCtrlMask : 0) |
           (m & Qt::AltModifier ? vbAltMask : 0);
}

// Unlisted keys give 0; F1 to F12 become 112 to 123, and digits and letters pass through unchanged
// because Qt's values for them equal their ASCII codes.
int VbKeyCode(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vbKeyReturn;
    case Qt::Key_Escape:
        return vbKeyEscape;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Delete:
        return 46;
    default:
        break;
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return 112 + (qtKey - Qt::Key_F1);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return qtKey;
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey;
    return 0;
}

// Reverses VbKeyCode only for letters, digits, Return and Escape; any other code gives 0.
int QtKeyFromVb(int keyCode) {
    if (keyCode >= 'A' && keyCode <= 'Z') return Qt::Key_A + (keyCode - 'A');
    if (keyCode >= '0' && keyCode <= '9') return Qt::Key_0 + (keyCode - '0');
    if (keyCode == vbKeyReturn) return Qt::Key_Return;
    if (keyCode == vbKeyEscape) return Qt::Key_Escape;
    return 0;
}

} // namespace detail

using detail::Access;

Control::Control() : native_(std::make_unique<detail::Native>()) {}

// The pointer and property are cleared before the delete, so any event delivered while the widget
// dies finds no control.
Control::~Control() {
    if (QWidget* w = native_->widget) {
        native_->widget = nullptr;
        w->removeEventFilter(&detail::Bridge());
        w->setProperty(detail::kControlProperty, QVariant());
        delete w;
    }
}

Text Control::Caption() const {
    // Kinds whose HasCaption is false raise 438 here and in SetCaption.
    if (!HasCaption()) RaiseError(438);
    return caption_;
}

void Control::SetCaption(const Text& caption) {
    if (!HasCaption()) RaiseError(438);
    caption_ = caption;
    QWidget* w = native_->widget;
    if (!w) return;
    const QString q = ToQString(caption);
    // A top-level window shows the caption as its title; other widgets take it only if they are
    // labels, buttons or group boxes, and any other kind keeps it only in the field.
    if (w->isWindow())
        w->setWindowTitle(q);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(q);
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(q);
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setTitle(q);
}

// A tool tip is supported only once a widget exists; kinds may override this.
bool Control::HasToolTip() const {
    return native_->widget != nullptr;
}

Text Control::ToolTipText() const {
    if (!HasToolTip()) RaiseError(438);
    return toolTip_;
}

void Control::SetToolTipText(const Text& tip) {
    if (!HasToolTip()) RaiseError(438);
    toolTip_ = tip;
    if (QWidget* w = native_->widget) w->setToolTip(ToQString(tip));
}

void Control::SetLeft(long v) {
    left_ = v;
    ApplyGeometry(false);
}

void Control::SetTop(long v) {
    top_ = v;
    ApplyGeometry(false);
}

void Control::SetWidth(long v) {
    if (v < 0) RaiseError(380);
    // The comparison is made before the store, so setting the same width still reapplies the
    // geometry but raises no Resized.
    const bool changed = v != width_;
    width_ = v;
    ApplyGeometry(changed);
}

void Control::SetHeight(long v) {
    if (v < 0) RaiseError(380);
    const bool changed = v != height_;
    height_ = v;
    ApplyGeometry(changed);
}

void Control::Move(long left, long top, std::optional<long> width, std::optional<long> height) {
    // Both sizes are checked before anything is assigned, so error 380 leaves the control
    // unchanged; an omitted width or height keeps its current value.
    if ((width && *width < 0) || (height && *height < 0)) RaiseError(380);
    const bool changed = (width && *width != width_) || (height && *height != height_);
    left_ = left;
    top_ = top;
    if (width) width_ = *width;
    if (height) height_ = *height;
    ApplyGeometry(changed);
}

void Control::ApplyGeometry(bool sizeChanged) {
    if (QWidget* w = native_->widget) {
        const QSize px(static_cast<int>(PixelsFromTwips(width_)),
                       static_cast<int>(PixelsFromTwips(height_)));
        if (w->isWindow()) {
            // A window with equal, non-zero minimum and maximum sizes is fixed, and resize would
            // be held at that size, so it gets a new fixed size instead.
            if (w->minimumSize() == w->maximumSize() && w->minimumSize() != QSize(0, 0))
                w->setFixedSize(px);
            else
                w->resize(px);
        } else {
            w->setGeometry(static_cast<int>(PixelsFromTwips(left_)),
                           static_cast<int>(PixelsFromTwips(top_)), px.width(), px.height());
        }
    }
    // Resized runs even when there is no widget, so properties and Resize stay in step.
    if (sizeChanged) Resized();
}

void Control::SetVisible(bool v) {
    visible_ = v;
    if (QWidget* w = native_->widget) w->setVisible(v);
}

void Control::SetEnabled(bool v) {
    enabled_ = v;
    if (QWidget* w = native_->widget) w->setEnabled(v);
}

void Control::SetFont(const StdFont& f) {
    font_ = f;
    if (QWidget* w = native_->widget) w->setFont(ToQFont(f));
}

void Control::SetForeColor(Colour c) {
    fore_ = c;
    QWidget* w = native_->widget;
    if (!w) return;
    // A surface draws in colours of its own; its palette serves only the
    // controls placed on it, and is brought up to date when it next paints.
    // A progress bar switches its fore colour for the caption and back on
    // every repaint, and a palette change costs as much as the repaint.
    if (dynamic_cast<SurfaceControl*>(this)) {
        native_->paletteStale = true;
        w->update();
        return;
    }
    detail::ApplyForeColor(*w, c);
}

namespace detail {
// Sets all three text roles, so labels, edit fields and buttons take the same colour.
void ApplyForeColor(QWidget& w, Colour c) {
    QPalette p = w.palette();
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(role, ToQColor(c));
    w.setPalette(p);
}
} // namespace detail

void Control::SetBackColor(Colour c) {
    back_ = c;
    if (QWidget* w = native_->widget) {
        QPalette p = w->palette();
        // Window, Base and Button roles together cover the background of frames, edit fields and
        // buttons.
        for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
            p.setColor(role, ToQColor(c));
        w->setPalette(p);
    }
}

void Control::SetMousePointer(int pointer) {
    pointer_ = pointer;
    QWidget* w = native_->widget;
    if (!w) return;
    // Any value outside the four handled pointers, 0 included, restores the widget's default
    // cursor.
    switch (pointer) {
    case vbCustomPointer:
        w->setCursor(Qt::PointingHandCursor);
        break;
    case vbHourglassPointer:
        w->setCursor(Qt::WaitCursor);
        break;
    case vbArrowHourglass:
        w->setCursor(Qt::BusyCursor);
        break;
    case vbArrow:
        w->setCursor(Qt::ArrowCursor);
        break;
    default:
        w->unsetCursor();
        break;
    }
}

void Control::Refresh() {
    if (QWidget* w = native_->widget) w->repaint();
}

void Control::ZOrder(int position) {
    if (QWidget* w = native_->widget) {
        // 0 raises the control; any other value lowers it.
        if (position == 0)
            w->raise();
        else
            w->lower();
    }
}

void Control::SetFocus() {
    QWidget* w = native_->widget;
    // Without a widget there is nothing to focus, so error 5 is raised; an inactive window is
    // activated first so the focus can land.
    if (!w) RaiseError(5);
    if (!w->isWindow() && !w->window()->isActiveWindow()) w->window()->activateWindow();
    w->setFocus(Qt::OtherFocusReason);
}

bool Control::HasFocus() const {
    QWidget* w = native_->widget;
    return w && w->hasFocus();
}

long Control::hWnd() const {
    return HandleOf(native_->widget);
}

Form* Control::ParentForm() const {
    const Control* c = this;
    // Follows the container chain to its root; the result is null when that root is not a Form.
    while (c->container_)
        c = c->container_;
    return dynamic_cast<Form*>(const_cast<Control*>(c));
}

Variant Control::GetProperty(const Text& name) const {
    if (name == "Caption") return Caption();
    if (name == "Tag") return Tag();
    if (name == "ToolTipText") return ToolTipText();
    if (name == "Left") return Variant(Left());
    if (name == "Top") return Variant(Top());
    if (name == "Width") return Variant(Width());
    if (name == "Height") return Variant(Height());
    if (name == "Visible") return Variant(Visible());
    if (name == "Enabled") return Variant(Enabled());
    // Unknown names raise 438; Caption and ToolTipText may also raise 438 through their own
    // getters.
    RaiseError(438);
}

void Control::LetProperty(const Text& name, const Variant& value) {
    // Each value goes through its setter, so the 380 check, the 438 check and the widget updates
    // apply just as they do for direct calls.
    if (name == "Caption")
        SetCaption(value.ToText());
    else if (name == "Tag")
        SetTag(value.ToText());
    else if (name == "ToolTipText")
        SetToolTipText(value.ToText());
    else if (name == "Left")
        SetLeft(value.ToLong());
    else if (name == "Top")
        SetTop(value.ToLong());
    else if (name == "Width")
        SetWidth(value.ToLong());
    else if (name == "Height")
        SetHeight(value.ToLong());
    else if (name == "Visible")
        SetVisible(value.ToBool());
    else if (name == "Enabled")
        SetEnabled(value.ToBool());
    else
        RaiseError(438);
}

} // namespace tnwk::forms
