/*
 * Backs the object model's command bars with real Qt actions. QtCommandBars holds two named bars,
 * each with a QtCommandBarControls that creates a QAction on the bar's widget for each Add and
 * keeps the resulting controls. A QtCommandBarControl forwards caption, tooltip and face to its
 * action, and raises error 5 once it was deleted or its action is gone. QtEvents hands out
 * QtCommandBarEvents sources that connect to the action's triggered signal and call the add-in's
 * handler, through the guard when one is set.
 */
#include "environment/CommandBars.h"

#include "forms/QtBridge.h"
#include "shell/runtime/AsciiCase.h"
#include "shell/runtime/Err.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QToolBar>

namespace tnwk::ide {

QtCommandBarControl::QtCommandBarControl(QAction* action, QWidget* bar)
    : action_(action), bar_(bar) {}

void QtCommandBarControl::Check() const {
    // Both cases fail: an explicit Delete, and a QAction destroyed elsewhere, which leaves the
    // QPointer null.
    if (deleted_ || !action_) RaiseError(5, {}, "The command bar control no longer exists");
}

Text QtCommandBarControl::Caption() const {
    Check();
    return caption_;
}

void QtCommandBarControl::SetCaption(const Text& caption) {
    Check();
    // The caption is kept here so that Caption returns exactly the Text that was set; setting it
    // also resets any tooltip set before.
    caption_ = caption;
    action_->setText(forms::ToQString(caption));
    action_->setToolTip(forms::ToQString(caption));
}

void QtCommandBarControl::SetTooltipText(const Text& tip) {
    Check();
    action_->setToolTip(forms::ToQString(tip));
}

void QtCommandBarControl::PasteFace() {
    Check();
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull()) RaiseError(5, {}, "The clipboard holds no picture to paste as a face");
    action_->setIcon(QIcon(QPixmap::fromImage(image)));
}

void QtCommandBarControl::Delete() {
    Check();
    // The flag is set before the action is deleted, so a later Check fails even though action_
    // would turn null anyway.
    deleted_ = true;
    if (bar_) bar_->removeAction(action_);
    delete action_.data();
}

long QtCommandBarControls::Count() const {
    long n = 0;
    for (const auto& c : added_)
        if (!c->Deleted() && c->Action()) ++n;
    return n;
}

std::shared_ptr<vbide::CommandBarControl> QtCommandBarControls::Add(long type) {
    // The type check comes first, so an unsupported type raises error 5 even on a bar that no
    // longer exists.
    if (type != 1) RaiseError(5, {}, "Only plain buttons (type 1) can be added to a command bar");
    if (!bar_) RaiseError(5, {}, "The command bar no longer exists");
    // The action is a child of the bar widget, so it is deleted with the bar when the add-in never
    // deletes it.
    auto* action = new QAction(bar_);
    bar_->addAction(action);
    auto control = std::make_shared<QtCommandBarControl>(action, bar_);
    // Forget deleted controls so that a long session of loads and unloads
    // does not keep them all.
    std::erase_if(added_, [](const auto& c) { return c->Deleted() || !c->Action(); });
    added_.push_back(control);
    return control;
}

QtCommandBars::QtCommandBars(QWidget* viewMenu, QWidget* standardToolbar) {
    bars_.push_back(std::make_shared<QtCommandBar>("View", viewMenu));
    bars_.push_back(std::make_shared<QtCommandBar>("Standard", standardToolbar));
}

std::shared_ptr<vbide::CommandBar> QtCommandBars::Item(const Text& name) {
    for (const auto& b : bars_)
        if (EqualsNoCase(b->Name(), name)) return b;
    RaiseError(5, {}, "There is no command bar named \"" + name + "\"");
}

QtCommandBarEvents::QtCommandBarEvents(std::shared_ptr<QtCommandBarControl> control,
                                       GuardFunction guard)
    : control_(control), guard_(std::move(guard)) {
    // The lambda captures this; the destructor disconnects it, so a click after the source is
    // released does not reach a destroyed object.
    connection_ = QObject::connect(control->Action(), &QAction::triggered, [this] { Clicked(); });
}

QtCommandBarEvents::~QtCommandBarEvents() {
    QObject::disconnect(connection_);
}

void QtCommandBarEvents::Clicked() {
    auto control = control_.lock();
    // No click is delivered once the control has died or while no handler is set.
    if (!control || !handler_) return;
    // Copies: the handler may release this source (and so this object).
    ClickHandler handler = handler_;
    auto run = [&] {
        // The handled and cancelDefault values the handler sets are not read afterwards.
        bool handled = false, cancelDefault = false;
        handler(*control, handled, cancelDefault);
    };
    if (guard_)
        guard_("Sub CommandBarEvents_Click", run);
    else
        run();
}

std::shared_ptr<vbide::CommandBarEvents>
QtEvents::CommandBarEvents(const std::shared_ptr<vbide::CommandBarControl>& control) {
    auto ours = std::dynamic_pointer_cast<QtCommandBarControl>(control);
    if (!ours || ours->Deleted() || !ours->Action())
        RaiseError(5, {}, "Not a control of the environment's command bars");
    return std::make_shared<QtCommandBarEvents>(ours, guard_);
}

} // namespace tnwk::ide
