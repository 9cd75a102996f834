/*
 * A dialog that lists the add-ins known to IdeAddins and lets the user choose, per row, whether
 * each add-in should be loaded now and whether it loads on startup. Each list row keeps its ProgID
 * and the two wanted states as item data in column 0, and the second column shows them as text.
 * The two check boxes edit only the current row's data, and nothing reaches IdeAddins until Apply
 * compares that data with the add-ins' real state. Rows are built in the order of addins_.List(),
 * and ShowBehaviour and ShowCurrent rely on row i matching List()[i].
 */
#include "environment/AddInManager.h"

#include "forms/QtBridge.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tnwk::ide {

namespace {

// The three roles are consecutive offsets from Qt::UserRole, so the ProgID and both wanted states
// can sit on the same column-0 item without overwriting each other or the display text.
constexpr int kProgIdRole = Qt::UserRole;
constexpr int kLoadedRole = Qt::UserRole + 1;
constexpr int kStartupRole = Qt::UserRole + 2;

// An unregistered add-in reads "Not registered" whatever its stored states are; otherwise, for
// example, loaded and startup give "Startup / Loaded", and neither gives "Unloaded".
QString Behaviour(bool registered, bool loaded, bool startup) {
    if (!registered) return "Not registered";
    QString text = startup ? "Startup / " : "";
    return text + (loaded ? "Loaded" : "Unloaded");
}

} // namespace

AddInManager::AddInManager(IdeAddins& addins, QWidget* parent) : QDialog(parent), addins_(addins) {
    setWindowTitle("Add-In Manager");
    list_ = new QTreeWidget(this);
    list_->setColumnCount(2);
    list_->setHeaderLabels({"Available Add-Ins", "Load Behavior"});
    list_->setRootIsDecorated(false);
    list_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (const auto& a : addins_.List()) {
        auto* item = new QTreeWidgetItem(list_);
        const Text description = addins_.Description(*a);
        // A row whose class has no description shows its ProgID instead, so no row is left blank.
        item->setText(0, forms::ToQString(description.empty() ? a->ProgId() : description));
        item->setData(0, kProgIdRole, forms::ToQString(a->ProgId()));
        // The wanted states start out as the current ones, connected or not and the startup bit of
        // the list value, so Apply changes nothing until a box is toggled.
        item->setData(0, kLoadedRole, a->Connected());
        item->setData(0, kStartupRole, IdeAddins::LoadsOnStartup(a->ListValue()));
        // The row just added is always the last one, so its index is the count minus one.
        ShowBehaviour(list_->topLevelItemCount() - 1);
    }
    description_ = new QLabel(this);
    description_->setWordWrap(true);
    auto* behaviour = new QGroupBox("Load Behavior", this);
    loaded_ = new QCheckBox("&Loaded/Unloaded", behaviour);
    startup_ = new QCheckBox("Load on &Startup", behaviour);
    auto* boxes = new QVBoxLayout(behaviour);
    boxes->addWidget(loaded_);
    boxes->addWidget(startup_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QTreeWidget::currentItemChanged, this, [this] { ShowCurrent(); });
    connect(loaded_, &QCheckBox::toggled, this, [this] { BoxToggled(); });
    connect(startup_, &QCheckBox::toggled, this, [this] { BoxToggled(); });
    auto* lower = new QHBoxLayout;
    auto* text = new QVBoxLayout;
    text->addWidget(new QLabel("Description:", this));
    text->addWidget(description_, 1);
    lower->addLayout(text, 1);
    lower->addWidget(behaviour);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(lower);
    layout->addWidget(buttons);
    resize(520, 340);
    // Selecting the first row fires currentItemChanged and so ShowCurrent. The explicit call after
    // it covers an empty list, where no signal fires and the boxes must still be cleared and
    // disabled.
    if (list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));
    ShowCurrent();
    list_->setFocus();
}

void AddInManager::ShowBehaviour(int row) {
    QTreeWidgetItem* item = list_->topLevelItem(row);
    // The row number indexes addins_.List() directly, which holds only while the rows are in the
    // list's order.
    const auto& a = addins_.List()[size_t(row)];
    item->setText(1, Behaviour(addins_.Registered(*a), item->data(0, kLoadedRole).toBool(),
                               item->data(0, kStartupRole).toBool()));
}

void AddInManager::ShowCurrent() {
    QTreeWidgetItem* item = list_->currentItem();
    const int row = item ? list_->indexOfTopLevelItem(item) : -1;
    // The blockers stop setChecked below from firing toggled. Otherwise BoxToggled would run after
    // the first box changed and write the half-updated pair, the new loaded state with the
    // previous row's startup state, into this row.
    const QSignalBlocker a(loaded_), b(startup_);
    if (row < 0) {
        description_->clear();
        loaded_->setEnabled(false);
        startup_->setEnabled(false);
        return;
    }
    const auto& addIn = addins_.List()[size_t(row)];
    description_->setText(
        QStringLiteral("%1 (ProgID %2)")
            .arg(forms::ToQString(addins_.Description(*addIn)), forms::ToQString(addIn->ProgId())));
    // One that is not registered can be neither loaded nor set to load.
    const bool registered = addins_.Registered(*addIn);
    loaded_->setEnabled(registered);
    startup_->setEnabled(registered);
    loaded_->setChecked(item->data(0, kLoadedRole).toBool());
    startup_->setChecked(item->data(0, kStartupRole).toBool());
}

// Both boxes are copied together whichever one changed, and the row's text is redrawn from the new
// data.
void AddInManager::BoxToggled() {
    QTreeWidgetItem* item = list_->currentItem();
    if (!item) return;
    item->setData(0, kLoadedRole, loaded_->isChecked());
    item->setData(0, kStartupRole, startup_->isChecked());
    ShowBehaviour(list_->indexOfTopLevelItem(item));
}

// The ProgID is compared with QString equality, so letter case must match the stored ProgID.
int AddInManager::Row(const Text& progId) const {
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        if (list_->topLevelItem(i)->data(0, kProgIdRole).toString() == forms::ToQString(progId))
            return i;
    return -1;
}

// Out-of-range rows give a null item and return before List() is indexed. Unregistered add-ins are
// ignored too, as their boxes are disabled. When the row is the current one, its boxes are
// refreshed to match.
void AddInManager::SetLoaded(int row, bool loaded) {
    QTreeWidgetItem* item = list_->topLevelItem(row);
    if (!item || !addins_.Registered(*addins_.List()[size_t(row)])) return;
    item->setData(0, kLoadedRole, loaded);
    ShowBehaviour(row);
    if (item == list_->currentItem()) ShowCurrent();
}

// A row that does not exist reads as unchecked.
bool AddInManager::LoadedBox(int row) const {
    QTreeWidgetItem* item = list_->topLevelItem(row);
    return item && item->data(0, kLoadedRole).toBool();
}

void AddInManager::SetLoadOnStartup(int row, bool on) {
    QTreeWidgetItem* item = list_->topLevelItem(row);
    if (!item || !addins_.Registered(*addins_.List()[size_t(row)])) return;
    item->setData(0, kStartupRole, on);
    ShowBehaviour(row);
    if (item == list_->currentItem()) ShowCurrent();
}

bool AddInManager::LoadOnStartupBox(int row) const {
    QTreeWidgetItem* item = list_->topLevelItem(row);
    return item && item->data(0, kStartupRole).toBool();
}

void AddInManager::Apply() {
    // The list may have changed while the dialog was open (an add-in that
    // loaded another): rows are matched by ProgID.
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list_->topLevelItem(i);
        const Text progId = forms::FromQString(item->data(0, kProgIdRole).toString());
        // Each row is matched with every listed add-in of that ProgID. Unregistered ones are
        // skipped, the list file is written only when the wanted startup state differs from the
        // current one, and an add-in is connected or disconnected only when its wanted loaded
        // state differs from its connection.
        for (const auto& a : addins_.List()) {
            if (a->ProgId() != progId || !addins_.Registered(*a)) continue;
            const bool startup = item->data(0, kStartupRole).toBool();
            if (startup != IdeAddins::LoadsOnStartup(a->ListValue()))
                addins_.SetLoadOnStartup(*a, startup);
            const bool want = item->data(0, kLoadedRole).toBool();
            if (want && !a->Connected())
                addins_.Connect(*a);
            else if (!want && a->Connected())
                addins_.Disconnect(*a);
        }
    }
}

} // namespace tnwk::ide
