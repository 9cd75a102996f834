/*
 * Places controls on windows and runs the lifecycle of forms, user controls and user documents.
 * HostControl owns the controls it places and parents their widgets inside their containers.
 * FormWidget, a dialog, passes its paint, resize, key and close events back to its Form through
 * Access::FromWidget. Form runs Load, then Show (which places the form once, sets modality, raises
 * Activate and, for a modal form, runs a nested event loop that Hide or the destructor exits),
 * then TryUnload, in which QueryUnload or Unload may cancel. UserControl raises its initialise,
 * property and resize events when sited; UserDocument raises Initialize once and Show or Hide on
 * request.
 */
#include "forms/Form.h"

#include "forms/Controls.h"
#include "forms/QtBridge.h"
#include "forms/detail/Native.h"
#include "forms/detail/Widgets.h"

#include "forms/Platform.h"
#include "shell/runtime/App.h"
#include "shell/runtime/Err.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

namespace tnwk::forms {

using detail::Access;
using detail::GuardedCall;

void RaiseMissingElement(int) {
    // Error 340 is raised whatever the index.
    RaiseError(340, {}, "Control array element doesn't exist");
}

// ---------------------------------------------------------------------------
// HostControl

HostControl::~HostControl() {
    // Children go first, the latest first, so that no widget outlives the
    // control that owns it.
    controls_.clear();
    // controls_ is cleared first because it holds raw pointers into owned_. pop_back then destroys
    // the most recently added control first, so a control added inside a frame goes before the
    // frame.
    while (!owned_.empty())
        owned_.pop_back();
}

Control* HostControl::FindControl(const Text& name, int index) const {
    // A linear search. Plain controls carry index -1, so FindControl with the default index finds
    // only controls that are not array elements.
    for (Control* c : controls_)
        if (c->Name() == name && c->Index() == index) return c;
    return nullptr;
}

void HostControl::Attach(std::unique_ptr<Control> control, const Text& name, int index,
                         Control* container, long left, long top, long width, long height,
                         const PropertyBag& designed) {
    Control& c = *control;
    c.name_ = name;
    c.index_ = index;
    c.host_ = this;
    // A null container means the host window itself.
    c.container_ = container ? container : this;
    if (QWidget* w = Access::Widget(c)) {
        w->setParent(detail::ClientWidget(*c.container_));
        w->setVisible(c.visible_);
    }
    c.left_ = left;
    c.top_ = top;
    // A negative width or height is stored as 0, so -10 becomes 0.
    c.width_ = std::max(0L, width);
    c.height_ = std::max(0L, height);
    c.ApplyGeometry(false);
    // The control is owned and listed before Sited and SitedWith run, so those handlers can
    // already find it through Controls and FindControl.
    owned_.push_back(std::move(control));
    controls_.push_back(&c);
    c.Sited();
    if (auto* h = dynamic_cast<HostControl*>(&c)) h->SitedWith(designed);
}

void SetTabOrder(const std::vector<Control*>& order) {
    std::vector<QWidget*> chain;
    for (Control* c : order) {
        QWidget* w = c ? Access::Widget(*c) : nullptr;
        if (!w) continue;
        // A widget that takes Tab itself stands for its control.
        if (w->focusPolicy() & Qt::TabFocus) {
            chain.push_back(w);
            continue;
        }
        // Otherwise, every descendant that takes Tab and is not a window of its own joins the
        // chain.
        for (QWidget* inner : w->findChildren<QWidget*>())
            if ((inner->focusPolicy() & Qt::TabFocus) && !inner->isWindow()) chain.push_back(inner);
    }
    // Each widget is linked to the next one, so Tab visits the chain in order.
    for (size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

// ---------------------------------------------------------------------------
// Form and its widget

namespace detail {

FormWidget::FormWidget() {
    // The form paints every pixel of its surface, so the toolkit does not erase the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizeGripEnabled(false);
}

void FormWidget::paintEvent(QPaintEvent*) {
    // Only surface controls have anything to paint here.
    if (auto* s = dynamic_cast<SurfaceControl*>(Access::FromWidget(this)))
        Access::PaintSurface(*s, *this);
}

void FormWidget::resizeEvent(QResizeEvent*) {
    if (Control* c = Access::FromWidget(this)) Access::WidgetResized(*c, size());
}

bool FormWidget::PressButton(const char* property) {
    for (QPushButton* b : findChildren<QPushButton*>()) {
        // Only buttons whose window is this form count, so a button in another window that lies
        // inside it is never pressed.
        if (b->window() != this || !b->property(property).toBool()) continue;
        if (!b->isVisibleTo(this) || !b->isEnabled()) continue;
        // The first visible, enabled button carrying the property is clicked; the method returns
        // false when there is none.
        b->click();
        return true;
    }
    return false;
}

void FormWidget::keyPressEvent(QKeyEvent* e) {
    auto* form = dynamic_cast<Form*>(Access::FromWidget(this));
    const int key = e->key();
    // Escape is consumed here even when the form has no cancel button.
    if (key == Qt::Key_Escape) {
        PressButton("tnwkCancel");
        return;
    }
    // F1 opens help only with no modifiers and a non-zero HelpContextID.
    if (key == Qt::Key_F1 && e->modifiers() == Qt::NoModifier && form && form->HelpContextID()) {
        GuardedCall(
            [&] { api::WinHelp(0, App().HelpFile, api::HELP_CONTEXT, form->HelpContextID()); });
        return;
    }
    if (e->modifiers() & Qt::ControlModifier) {
        // Ctrl+Tab and Ctrl+PgDn go to the next tab of the dialog's tab
        // strip, Ctrl+Shift+Tab and Ctrl+PgUp to the previous one.
        const int step = key == Qt::Key_Tab || key == Qt::Key_PageDown     ? 1
                         : key == Qt::Key_Backtab || key == Qt::Key_PageUp ? -1
                                                                           : 0;
        // When StepTabStrip reports false, the key continues through the checks below.
        if (step && StepTabStrip(*this, step)) return;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        // A focused push button in this window takes Enter itself; otherwise the default button
        // does.
        if (auto* focused = qobject_cast<QPushButton*>(focusWidget());
            focused && focused->window() == this) {
            focused->click();
            return;
        }
        PressButton("tnwkDefault");
        return;
    }
    if (form) {
        int keyCode = VbKeyCode(key);
        GuardedCall([&] { form->Form_KeyDown(keyCode, VbShift(e->modifiers())); });
    }
    // Escape and Enter have already returned, so QDialog's own handling of them never runs.
    QDialog::keyPressEvent(e);
}

void FormWidget::reject() {
    // Hiding is left to the cancel button's handler; the dialog does not close itself here.
    PressButton("tnwkCancel");
}

void FormWidget::closeEvent(QCloseEvent* e) {
    // The form decides (QueryUnload, Unload) and hides itself.
    e->ignore();
    if (auto* form = dynamic_cast<Form*>(Access::FromWidget(this)))
        GuardedCall([&] { Access::TryUnload(*form, vbFormControlMenu); });
}

} // namespace detail

Form::Form() {
    auto* w = new detail::FormWidget;
    Access::Adopt(*this, w);
    w->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                      Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    // The form starts hidden; nothing is shown until Show or SetVisible(true).
    SetVisible(false);
}

Form::~Form() {
    // Destroying a form that is showing modally ends the event loop its Show is waiting in.
    if (auto* loop = native_->modalLoop) loop->exit();
}

void Form::Load() {
    if (loaded_) return;
    // loaded_ is set before Form_Load so that a Show or Load called inside it does not run it
    // again.
    loaded_ = true;
    Form_Load();
}

void Form::Show(int modal, Control* owner) {
    Load();
    if (!loaded_) return; // Form_Load unloaded it
    QWidget* w = native_->widget;
    if (owner) {
        QWidget* ow = WidgetOf(*owner);
        // The window flags are passed again, because a reparent without them would reset the
        // widget's flags.
        if (ow && w->parentWidget() != ow->window()) w->setParent(ow->window(), w->windowFlags());
    }
    // The form is placed only at its first Show; placed_ is never reset.
    if (!placed_) {
        placed_ = true;
        QRect area;
        if (startUp_ == StartUp::CenterOwner && w->parentWidget())
            area = w->parentWidget()->window()->frameGeometry();
        else if (startUp_ != StartUp::Manual && QGuiApplication::primaryScreen())
            area = QGuiApplication::primaryScreen()->availableGeometry();
        // For CenterScreen, an area centred at (960,540) and a 400×300 form give a position of
        // (760,390). Manual, and CenterOwner when there is no screen, leave the area invalid and
        // use Left and Top.
        if (area.isValid()) {
            const QSize px = w->size();
            w->move(area.center() - QPoint(px.width() / 2, px.height() / 2));
        } else {
            w->move(static_cast<int>(PixelsFromTwips(Left())),
                    static_cast<int>(PixelsFromTwips(Top())));
        }
    }
    const bool wasShown = w->isVisible();
    // Modality takes effect only when set before the window shows.
    const Qt::WindowModality modality = modal ? Qt::ApplicationModal : Qt::NonModal;
    if (w->windowModality() != modality) {
        // A shown window is hidden before its modality changes, then shown again below.
        if (wasShown) w->hide();
        w->setWindowModality(modality);
    }
    Control::SetVisible(true);
    w->show();
    w->raise();
    w->activateWindow();
    // Hide clears activated_, so Form_Activate runs once each time the form appears.
    if (!wasShown && !activated_) {
        activated_ = true;
        Form_Activate();
    }
    // A form hidden by Form_Activate never enters the loop.
    if (!modal || !Visible()) return;
    QEventLoop loop;
    QEventLoop* outer = native_->modalLoop;
    // The previous loop is saved and restored, so modal Shows can nest, and Hide ends only the
    // innermost one.
    native_->modalLoop = &loop;
    ++modalDepth_;
    loop.exec(QEventLoop::DialogExec);
    --modalDepth_;
    native_->modalLoop = outer;
}

void Form::Hide() {
    Control::SetVisible(false);
    activated_ = false;
    // Ending the loop lets a modal Show return.
    if (auto* loop = native_->modalLoop) loop->exit();
}

bool Form::Visible() const {
    return Control::Visible();
}

void Form::SetVisible(bool v) {
    if (v)
        Show();
    else if (native_->widget)
        Hide();
    else
        Control::SetVisible(false);
}

bool Form::TryUnload(int mode) {
    int cancel = 0;
    Form_QueryUnload(cancel, mode);
    if (cancel) return false;
    Form_Unload(cancel);
    if (cancel) return false;
    for (Control* c : Controls())
        if (auto* t = dynamic_cast<Timer*>(c)) t->SetEnabled(false);
    Hide();
    // With loaded_ cleared, the next Show runs Form_Load again.
    loaded_ = false;
    return true;
}

void Form::Unload() {
    TryUnload(vbFormCode);
}

void Form::SetBorderStyle(FormBorder b) {
    QWidget* w = native_->widget;
    Qt::WindowFlags f = w->windowFlags();
    if (b == FormBorder::FixedDialog || b == FormBorder::FixedSingle) {
        if (b == FormBorder::FixedDialog) f &= ~Qt::WindowMinMaxButtonsHint;
        f |= Qt::MSWindowsFixedSizeDialogHint;
        w->setWindowFlags(f);
        // The size is pinned to the current one, or to 1×1 while the form has no size yet.
        w->setFixedSize(w->size().isEmpty() ? QSize(1, 1) : w->size());
    } else if (b == FormBorder::None) {
        w->setWindowFlags(f | Qt::FramelessWindowHint);
    } else {
        // Sizable lifts both size limits.
        w->setMinimumSize(0, 0);
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    // The form's stored geometry in twips is applied again after its flags change.
    Access::ApplyGeometry(*this);
}

void Form::SetControlBox(bool on) {
    QWidget* w = native_->widget;
    // CustomizeWindowHint makes removing the hints below take effect.
    Qt::WindowFlags f = w->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (on)
        f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    else
        f &= ~(Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    w->setWindowFlags(f);
}

void Form::SetShowInTaskbar(bool on) {
    QWidget* w = native_->widget;
    // Dialog windows stay out of the task bar; a window of its own is in it.
    Qt::WindowFlags f = w->windowFlags() & ~Qt::WindowType_Mask;
    w->setWindowFlags(f | (on ? Qt::Window : Qt::Dialog));
}

// ---------------------------------------------------------------------------
// UserControl

UserControl::UserControl() {
    Access::Adopt(*this, new detail::SurfaceWidget);
}
UserControl::~UserControl() = default;

void UserControl::SitedWith(const PropertyBag& designed) {
    // Initialize always runs first; then InitProperties or ReadProperties runs, and Resize comes
    // last.
    UserControl_Initialize();
    // A control placed anew has no stored properties: it initialises them;
    // one that comes with its designed (stored) properties reads them.
    if (designed.Entries().empty()) {
        UserControl_InitProperties();
    } else {
        PropertyBag bag = designed;
        UserControl_ReadProperties(bag);
    }
    UserControl_Resize();
    // The first paint is requested only after the properties are set.
    native_->paintPending = true;
    if (QWidget* w = native_->widget) w->update();
}

PropertyBag UserControl::SaveProperties() {
    PropertyBag bag;
    UserControl_WriteProperties(bag);
    return bag;
}

void UserControl::LoadProperties(const PropertyBag& bag) {
    // ReadProperties takes a non-const bag, so it reads a copy.
    PropertyBag copy = bag;
    UserControl_ReadProperties(copy);
}

StdFont UserControl::AmbientFont() const {
    // With no container, as before the control is placed, the result is a default StdFont.
    if (Control* c = Container()) return c->Font();
    return StdFont{};
}

void UserControl::SetCanGetFocus(bool on) {
    // StrongFocus takes the focus both from Tab and from clicks.
    if (QWidget* w = native_->widget) w->setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
}

// ---------------------------------------------------------------------------
// UserDocument

UserDocument::UserDocument() {
    Access::Adopt(*this, new detail::SurfaceWidget);
}
UserDocument::~UserDocument() = default;

void UserDocument::Initialize() {
    // Repeated calls raise Initialize only once per object.
    if (initialized_) return;
    initialized_ = true;
    UserDocument_Initialize();
}

void UserDocument::NotifyShown(bool shown) {
    if (shown)
        UserDocument_Show();
    else
        UserDocument_Hide();
}

} // namespace tnwk::forms
