// The environment's command bars as the object model shows them: the bar
// "View" is the real View menu and "Standard" the real standard toolbar.
// A control an add-in adds is a real menu entry or toolbar button; its
// Caption, face and deletion act on it, and its clicks reach every click
// source the add-in asked for.
#pragma once

#include "shell/vbide/VBIDE.h"

#include <QAction>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace tnwk::ide {

// Runs a call into an add-in from a toolkit signal: nothing it throws may
// cross the event loop. Set by the environment to its own error report.
using GuardFunction = std::function<void(const char* title, const std::function<void()>& call)>;

class QtCommandBarControl : public vbide::CommandBarControl,
                            public std::enable_shared_from_this<QtCommandBarControl> {
public:
    // A control the add-in never deletes stays on its bar until the
    // environment closes, as a real command bar keeps it.
    QtCommandBarControl(QAction* action, QWidget* bar);

    // Raise error 5 once the control was deleted.
    Text Caption() const override;
    void SetCaption(const Text& caption) override;
    // Takes the picture on the system clipboard; error 5 when it holds none.
    void PasteFace() override;
    void SetTooltipText(const Text& tip) override;
    void Delete() override;

    QAction* Action() const { return action_; }
    bool Deleted() const { return deleted_; }

private:
    void Check() const;
    QPointer<QAction> action_;
    QPointer<QWidget> bar_;
    Text caption_;
    bool deleted_ = false;
};

class QtCommandBarControls : public vbide::CommandBarControls {
public:
    explicit QtCommandBarControls(QWidget* bar) : bar_(bar) {}
    // The add-in's controls that still exist.
    long Count() const override;
    // Type 1 (a plain button) only; anything else raises error 5.
    std::shared_ptr<vbide::CommandBarControl> Add(long type) override;
    const std::vector<std::shared_ptr<QtCommandBarControl>>& Added() const { return added_; }

private:
    QPointer<QWidget> bar_;
    std::vector<std::shared_ptr<QtCommandBarControl>> added_;
};

class QtCommandBar : public vbide::CommandBar {
public:
    QtCommandBar(Text name, QWidget* bar)
        : name_(std::move(name)), controls_(std::make_shared<QtCommandBarControls>(bar)) {}
    Text Name() const override { return name_; }
    std::shared_ptr<vbide::CommandBarControls> Controls() override { return controls_; }

private:
    Text name_;
    std::shared_ptr<QtCommandBarControls> controls_;
};

class QtCommandBars : public vbide::CommandBars {
public:
    // The menu and the toolbar must outlive every control added to them.
    QtCommandBars(QWidget* viewMenu, QWidget* standardToolbar);
    // "View" or "Standard", in any letter case; error 5 for any other name.
    std::shared_ptr<vbide::CommandBar> Item(const Text& name) override;

private:
    std::vector<std::shared_ptr<QtCommandBar>> bars_;
};

// One click source: the add-in keeps it as long as it wants the clicks.
class QtCommandBarEvents : public vbide::CommandBarEvents {
public:
    QtCommandBarEvents(std::shared_ptr<QtCommandBarControl> control, GuardFunction guard);
    ~QtCommandBarEvents() override;
    void SetClickHandler(ClickHandler handler) override { handler_ = std::move(handler); }

private:
    void Clicked();
    std::weak_ptr<QtCommandBarControl> control_;
    GuardFunction guard_;
    ClickHandler handler_;
    QMetaObject::Connection connection_;
};

class QtEvents : public vbide::Events {
public:
    explicit QtEvents(GuardFunction guard) : guard_(std::move(guard)) {}
    // A new source for a control of these command bars; error 5 for anything else.
    std::shared_ptr<vbide::CommandBarEvents>
    CommandBarEvents(const std::shared_ptr<vbide::CommandBarControl>& control) override;

private:
    GuardFunction guard_;
};

} // namespace tnwk::ide
