// The code and designer windows in the middle of the main window: one tab
// each, opened or brought forward, and the windows the object model hands
// to add-ins for them (Visible and Close act on the real tab). An edit an
// add-in makes through the object model shows at once in the module's open
// code window; the active code window is the active code pane add-ins see.
#pragma once

#include "environment/CodeEditor.h"
#include "environment/IdeVBE.h"
#include "environment/ProjectSession.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>

class QMainWindow;
class QMdiArea;
class QMdiSubWindow;

namespace tnwk::ide {

class MdiWindow;

class CodeWindows : public QObject {
public:
    // Makes the MDI area the central widget of `main`.
    CodeWindows(QMainWindow& main, const ProjectSession& session, std::shared_ptr<IdeVBE> vbe);
    ~CodeWindows() override;

    QMdiArea* Mdi() const { return mdi_; }

    // Opens (or brings forward) the code window of a component; null for a
    // component without code.
    CodeEditor* Open(host::Component& component);
    QMdiSubWindow* OpenDesigner(host::Component& component);
    // The open code window of a module, or null.
    CodeEditor* EditorOf(const host::HostCodeModule& module) const;
    // The code window that is active, or null.
    CodeEditor* Active() const;
    // Each open code window, as its module's.
    const std::map<const host::HostCodeModule*, QPointer<CodeEditor>>& Editors() const {
        return editors_;
    }

    // The object model's windows of a component, made on first use.
    std::shared_ptr<vbide::Window> CodeWindow(host::Component& component);
    std::shared_ptr<vbide::Window> DesignerWindow(host::Component& component);

    // Closes every window (the project is closed).
    void CloseAll();
    // Closes the windows of components no longer in their project.
    void DropGone();

    // What the host tells of the edits: the open windows follow.
    void LinesReplaced(host::HostCodeModule& module, long start, long oldCount, long newCount);
    void Renamed(host::Component& component);
    void SelectionSet(host::HostCodePane& pane);

    // A window of this component became the active one.
    std::function<void(host::Component&)> OnSelect;
    // The user typed into a code window.
    std::function<void(const host::HostCodeModule&)> OnEdited;
    // Says why a code window refused a key.
    std::function<void(const QString&)> OnRefused;

private:
    void Activated(QMdiSubWindow* sub);
    void Closed(const host::HostCodeModule* module);
    QString TitleOf(host::Component& component, const char* kind) const;
    void Select(host::Component& component) {
        if (OnSelect) OnSelect(component);
    }

    const ProjectSession& session_;
    std::shared_ptr<IdeVBE> vbe_;
    QMdiArea* mdi_ = nullptr;
    std::map<const host::Component*, std::shared_ptr<MdiWindow>> codeWindows_, designerWindows_;
    std::map<const host::HostCodeModule*, QPointer<CodeEditor>> editors_;
};

} // namespace tnwk::ide
