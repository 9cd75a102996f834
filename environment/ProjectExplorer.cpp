/*
 * Builds a dock on the main window whose tree shows each of the session's projects, with its
 * components grouped under folders by component type. Fill rebuilds the whole tree from the
 * session and records each component's row in items_, which Select and Fill's own reselection use.
 * Each component row also stores its component's address under a private role, so a clicked row
 * can be traced back to a session component. Selection changes go to the shared IdeVBE as its
 * selected component, and activating a row hands a component with code to OnOpen. Rows are only
 * built by Fill, so the tree shows the session as it was at the last Fill.
 */
#include "environment/ProjectExplorer.h"

#include "forms/QtBridge.h"
#include "shell/runtime/UiServices.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QTreeWidget>

#include <algorithm>
#include <initializer_list>

namespace tnwk::ide {

namespace {

// Sits above Qt::UserRole so it cannot clash with Qt's own roles; component rows keep their
// component's address here, and project and folder rows keep nothing.
constexpr int kComponentRole = Qt::UserRole + 1;

// The explorer's folders, in the order the environment shows them.
struct Folder {
    const char* Name;
    // A component goes under every folder whose list holds its type; the lists do not overlap, so
    // it appears at most once, and a type in no list is not shown.
    std::initializer_list<vbide::vbext_ComponentType> Types;
};
const Folder kFolders[] = {
    {"Forms", {vbide::vbext_ct_VBForm, vbide::vbext_ct_VBMDIForm, vbide::vbext_ct_MSForm}},
    {"Modules", {vbide::vbext_ct_StdModule}},
    {"Class Modules", {vbide::vbext_ct_ClassModule}},
    {"User Controls", {vbide::vbext_ct_UserControl}},
    {"Property Pages", {vbide::vbext_ct_PropPage}},
    {"User Documents", {vbide::vbext_ct_DocObject}},
    {"Designers", {vbide::vbext_ct_ActiveXDesigner}},
    {"Related Documents", {vbide::vbext_ct_RelatedDocument, vbide::vbext_ct_ResFile}},
};

QString Q(const Text& t) {
    return forms::ToQString(t);
}

} // namespace

// The dock and tree are parented to `main`, so the main window owns and deletes them; the object
// name identifies the dock in QMainWindow's saved state.
ProjectExplorer::ProjectExplorer(QMainWindow& main, const ProjectSession& session,
                                 std::shared_ptr<IdeVBE> vbe)
    : session_(session), vbe_(std::move(vbe)) {
    dock_ = new QDockWidget("Project", &main);
    dock_->setObjectName("ProjectExplorer");
    dock_->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    tree_ = new QTreeWidget(dock_);
    tree_->setHeaderHidden(true);
    tree_->setMinimumWidth(220);
    dock_->setWidget(tree_);
    main.addDockWidget(Qt::LeftDockWidgetArea, dock_);
    connect(tree_, &QTreeWidget::itemSelectionChanged, this, &ProjectExplorer::SelectionChanged);
    connect(tree_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item, int) { Activated(item); });
}

ProjectExplorer::~ProjectExplorer() {
    // The tree dies later, with the main window's children: its clearing
    // must not reach this object any more.
    tree_->disconnect(this);
}

void ProjectExplorer::Fill() {
    // Blocks the tree's signals for the whole rebuild, so clearing and the reselection at the end
    // do not call SelectionChanged and push a selection back to vbe_.
    const QSignalBlocker block(tree_);
    tree_->clear();
    items_.clear();
    for (const auto& p : session_.Projects()) {
        auto* root = new QTreeWidgetItem(tree_);
        // For example, a project named Project1 read from a file Project1.vbp shows as "Project1
        // (Project1.vbp)".
        root->setText(0, QStringLiteral("%1 (%2)").arg(
                             Q(p->Name()), QString::fromStdString(p->File().filename().string())));
        QFont bold = root->font(0);
        bold.setBold(p == vbe_->ActiveProject());
        root->setFont(0, bold);
        for (const Folder& f : kFolders) {
            QTreeWidgetItem* folder = nullptr;
            for (const auto& c : p->Components()) {
                if (std::find(f.Types.begin(), f.Types.end(), c->Type()) == f.Types.end()) continue;
                // A folder row is created only when its first matching component turns up, so
                // folders with no components are left out.
                if (!folder) {
                    folder = new QTreeWidgetItem(root);
                    folder->setText(0, f.Name);
                }
                auto* item = new QTreeWidgetItem(folder);
                item->setText(
                    0, QStringLiteral("%1 (%2)").arg(
                           Q(c->Name()), QString::fromStdString(c->File().filename().string())));
                item->setData(0, kComponentRole, QVariant::fromValue<quintptr>(quintptr(c.get())));
                items_[c.get()] = item;
            }
        }
    }
    tree_->expandAll();
    // Reselects the IdeVBE's selected component only if it has a row; a selection from a project
    // not shown is ignored.
    if (auto s = vbe_->Selected(); s && items_.count(s.get())) items_[s.get()]->setSelected(true);
}

void ProjectExplorer::Clear() {
    items_.clear();
    tree_->clear();
}

// A component with no row from the last Fill is ignored.
void ProjectExplorer::Select(host::Component& component) {
    auto it = items_.find(&component);
    if (it == items_.end()) return;
    tree_->setCurrentItem(it->second);
}

std::shared_ptr<host::Component> ProjectExplorer::ComponentOf(const QTreeWidgetItem* item) const {
    // Folders and projects carry no component.
    const quintptr raw = item->data(0, kComponentRole).value<quintptr>();
    std::shared_ptr<host::Component> found;
    for (const auto& c : session_.Components())
        if (quintptr(c.get()) == raw) found = c;
    return found;
}

void ProjectExplorer::SelectionChanged() {
    const auto selected = tree_->selectedItems();
    if (selected.isEmpty()) return;
    if (auto c = ComponentOf(selected.first())) vbe_->SetSelectedComponent(c);
}

void ProjectExplorer::Activated(QTreeWidgetItem* item) {
    auto c = ComponentOf(item);
    if (!c) return;
    // Only a component with a code module goes to OnOpen; any other component, or any component
    // while OnOpen is unset, beeps.
    if (c->Module() && OnOpen)
        OnOpen(*c);
    else
        Beep();
}

} // namespace tnwk::ide
