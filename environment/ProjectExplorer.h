// The Project Explorer: a dock with the open projects' components in
// folders (Forms, Modules, Class Modules ...). Its selection is the selected
// component add-ins see; a double-click or Enter opens a component's code.
#pragma once

#include "environment/IdeVBE.h"
#include "environment/ProjectSession.h"

#include <QObject>

#include <functional>
#include <map>
#include <memory>

class QDockWidget;
class QMainWindow;
class QTreeWidget;
class QTreeWidgetItem;

namespace tnwk::ide {

class ProjectExplorer : public QObject {
public:
    // Docks itself on the left of `main`.
    ProjectExplorer(QMainWindow& main, const ProjectSession& session, std::shared_ptr<IdeVBE> vbe);
    ~ProjectExplorer() override;

    QTreeWidget* Tree() const { return tree_; }
    QDockWidget* Dock() const { return dock_; }

    // Shows the session's projects as they are now, the selected component
    // selected.
    void Fill();
    void Clear();
    // Selects a component (and makes it the current item).
    void Select(host::Component& component);

    // A component was activated: its code window opens (one without code beeps).
    std::function<void(host::Component&)> OnOpen;

private:
    std::shared_ptr<host::Component> ComponentOf(const QTreeWidgetItem* item) const;
    void SelectionChanged();
    void Activated(QTreeWidgetItem* item);

    const ProjectSession& session_;
    std::shared_ptr<IdeVBE> vbe_;
    QDockWidget* dock_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    std::map<const host::Component*, QTreeWidgetItem*> items_;
};

} // namespace tnwk::ide
