/*
 * Creates the tool windows that add-ins ask for. The class registry makes an object that must be
 * both a VBIDE user document and a forms user document. Its widget goes into a new ToolDock on the
 * main window, and the dock starts hidden. The returned ToolWindow reaches the dock through a
 * QPointer, so it notices when the dock is deleted. Each window is recorded in entries_ with its
 * owning add-in, so DropToolWindowsOf and DropAll can delete docks while the documents live on
 * with whoever still holds them. A dock's edge is saved in settings under its position GUID.
 */
#include "environment/ToolWindows.h"

#include "forms/Form.h"
#include "forms/QtBridge.h"
#include "shell/runtime/Err.h"
#include "shell/runtime/Settings.h"

#include <QHideEvent>
#include <QShowEvent>

namespace tnwk::ide {

namespace {

// Where the environment keeps the places of tool windows, by position GUID.
constexpr const char* kSettingsApp = "tnwk-ide";
constexpr const char* kPlacesSection = "ToolWindowPlaces";

// Compares the text with the integer value of each of the four edges, as RememberPlace writes it.
// Any other text, an empty setting among them, gives the fallback.
Qt::DockWidgetArea AreaFromText(const Text& t, Qt::DockWidgetArea fallback) {
    for (Qt::DockWidgetArea a : {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea,
                                 Qt::TopDockWidgetArea, Qt::BottomDockWidgetArea})
        if (t == std::to_string(static_cast<int>(a))) return a;
    return fallback;
}

} // namespace

// ------------------------------------------------------------------ dock

ToolDock::ToolDock(const QString& title, QWidget* parent, forms::UserDocument* document,
                   GuardFunction guard)
    : QDockWidget(title, parent), document_(document), guard_(std::move(guard)) {
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
}

// Only the environment's own showing and hiding count: a minimised main
// window hides its docks spontaneously, and the tool window stays "visible".
void ToolDock::showEvent(QShowEvent* event) {
    QDockWidget::showEvent(event);
    // document_ is null once Forget has run, so a dock being dropped never notifies. The
    // notification goes through guard_, tagged with the handler's name.
    if (!event->spontaneous() && document_)
        guard_("Sub ToolWindow_Show", [this] { document_->NotifyShown(true); });
}

void ToolDock::hideEvent(QHideEvent* event) {
    QDockWidget::hideEvent(event);
    // isHidden is true only when the dock itself was hidden, not when it vanishes with an
    // ancestor, so only an explicit hide reaches the document as NotifyShown(false).
    if (!event->spontaneous() && document_ && isHidden())
        guard_("Sub ToolWindow_Hide", [this] { document_->NotifyShown(false); });
}

// ---------------------------------------------------------------- window

bool ToolWindow::Visible() const {
    // The QPointer turns null when the dock is deleted, so a dropped window reads as not visible.
    return dock_ && !dock_->isHidden();
}

void ToolWindow::SetVisible(bool visible) {
    // Once the dock is gone, setting either value raises error 5 with the caption.
    if (!dock_) RaiseError(5, {}, "The tool window \"" + caption_ + "\" no longer exists");
    // No change when the dock is already in the requested state, so showing a visible window does
    // not raise it again.
    if (visible == !dock_->isHidden()) return;
    dock_->setVisible(visible);
    if (visible) dock_->raise();
}

// --------------------------------------------------------------- windows

IdeWindows::IdeWindows(QMainWindow& main, com::Registry& registry, GuardFunction guard)
    : main_(main), registry_(registry), guard_(std::move(guard)) {}

IdeWindows::~IdeWindows() {
    DropAll();
}

std::shared_ptr<vbide::Window>
IdeWindows::CreateToolWindow(const std::shared_ptr<vbide::AddIn>& addIn, const Text& progId,
                             const Text& caption, const Text& positionGuid,
                             std::shared_ptr<vbide::UserDocument>& docObj) {
    // The registry makes the object, and the object must then pass both casts.
    std::shared_ptr<Object> object = registry_.CreateObject(progId);
    auto document = std::dynamic_pointer_cast<vbide::UserDocument>(object);
    auto* form = dynamic_cast<forms::UserDocument*>(object.get());
    if (!document || !form)
        RaiseError(13, {}, "Type mismatch: " + progId + " is not a user document");

    auto* dock = new ToolDock(forms::ToQString(caption), &main_, form, guard_);
    dock->setObjectName(QString::fromStdString("tool:" + progId + ":" + positionGuid));
    QWidget* widget = forms::WidgetOf(*form);
    dock->setWidget(widget);

    const long w = form->Width(), h = form->Height();
    // Example: 9000 × 2000 twips is a strip (9000 ≥ 6000) and goes to the top edge. 4000 × 3000 is
    // not a strip and goes to the right edge. A height of 0 never counts as a strip.
    const bool strip = h > 0 && w >= 3 * h;
    Qt::DockWidgetArea area = strip ? Qt::TopDockWidgetArea : Qt::RightDockWidgetArea;
    if (!positionGuid.empty())
        area = AreaFromText(GetSetting(kSettingsApp, kPlacesSection, positionGuid), area);
    // A strip keeps its designed height; other documents their designed width.
    if (strip)
        widget->setMinimumHeight(static_cast<int>(forms::PixelsFromTwips(static_cast<double>(h))));
    // Hidden before it joins the main window, so it stays hidden until the add-in sets Visible.
    dock->hide();
    main_.addDockWidget(area, dock);
    // The width is applied only after the dock is in the layout.
    if (!strip && w > 0)
        main_.resizeDocks({dock},
                          {static_cast<int>(forms::PixelsFromTwips(static_cast<double>(w)))},
                          Qt::Horizontal);
    // Every later move of the dock stores its new edge under the GUID.
    if (!positionGuid.empty())
        QObject::connect(
            dock, &QDockWidget::dockLocationChanged,
            [this, positionGuid](Qt::DockWidgetArea a) { RememberPlace(positionGuid, a); });

    auto window = std::make_shared<ToolWindow>(caption, dock);
    // The owner is kept as a raw pointer and is only compared for identity in DropToolWindowsOf.
    entries_.push_back({addIn.get(), progId, positionGuid, window, document});

    form->Initialize();
    forms::PropertyBag stored;
    // ReadProperties is given an empty bag.
    form->UserDocument_ReadProperties(stored);

    docObj = document;
    return window;
}

void IdeWindows::RememberPlace(const Text& guid, Qt::DockWidgetArea area) {
    // A NoDockWidgetArea value is not stored, so the last saved edge stays.
    if (area == Qt::NoDockWidgetArea) return;
    guard_("Sub ToolWindow_Moved", [&] {
        SaveSetting(kSettingsApp, kPlacesSection, guid, std::to_string(static_cast<int>(area)));
    });
}

void IdeWindows::Drop(Entry& entry) {
    if (ToolDock* dock = entry.Window->Dock()) {
        // The document outlives the dock when the add-in still holds it: its
        // widget leaves the dock first, so that the dock's deletion does not
        // take it along, and it hides without telling the document.
        dock->Forget();
        if (QWidget* w = dock->widget()) {
            w->hide();
            w->setParent(nullptr);
        }
        main_.removeDockWidget(dock);
        // After this delete the ToolWindow's QPointer is null: Visible returns false and
        // SetVisible raises error 5.
        delete dock;
    }
}

void IdeWindows::DropToolWindowsOf(const vbide::AddIn& addIn) {
    for (Entry& e : entries_)
        if (e.Owner == &addIn) Drop(e);
    // Entries are erased only after all their docks are dropped, which releases the environment's
    // references to their windows and documents.
    std::erase_if(entries_, [&](const Entry& e) { return e.Owner == &addIn; });
}

void IdeWindows::DropAll() {
    for (Entry& e : entries_)
        Drop(e);
    entries_.clear();
}

} // namespace tnwk::ide
