#include "environment/AddInManager.h"

#include "forms/QtBridge.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tnwk::ide {

namespace {
QString State(const IdeAddins& addins, const IdeAddIn& a) {
    if (!addins.Registered(a)) return "Not registered";
    return a.Connected() ? "Loaded" : "Unloaded";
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
        item->setText(0, forms::ToQString(description.empty() ? a->ProgId() : description));
        item->setText(1, State(addins_, *a));
        item->setData(0, Qt::UserRole, forms::ToQString(a->ProgId()));
        if (addins_.Registered(*a)) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, a->Connected() ? Qt::Checked : Qt::Unchecked);
        } else {
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
        }
    }
    description_ = new QLabel(this);
    description_->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QTreeWidget::currentItemChanged, this, [this] { ShowDescription(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(new QLabel("Description:", this));
    layout->addWidget(description_);
    layout->addWidget(buttons);
    resize(460, 300);
    if (list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));
}

void AddInManager::ShowDescription() {
    QTreeWidgetItem* item = list_->currentItem();
    if (!item) return description_->clear();
    const int row = list_->indexOfTopLevelItem(item);
    const auto& a = addins_.List()[size_t(row)];
    description_->setText(
        QStringLiteral("%1 (ProgID %2)")
            .arg(forms::ToQString(addins_.Description(*a)), forms::ToQString(a->ProgId())));
}

int AddInManager::Row(const Text& progId) const {
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        if (list_->topLevelItem(i)->data(0, Qt::UserRole).toString() == forms::ToQString(progId))
            return i;
    return -1;
}

void AddInManager::SetLoaded(int row, bool loaded) {
    if (QTreeWidgetItem* item = list_->topLevelItem(row))
        if (item->flags() & Qt::ItemIsUserCheckable)
            item->setCheckState(0, loaded ? Qt::Checked : Qt::Unchecked);
}

bool AddInManager::LoadedBox(int row) const {
    QTreeWidgetItem* item = list_->topLevelItem(row);
    return item && item->checkState(0) == Qt::Checked;
}

void AddInManager::Apply() {
    // The list may have changed while the dialog was open (an add-in that
    // loaded another): rows are matched by ProgID.
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list_->topLevelItem(i);
        if (!(item->flags() & Qt::ItemIsUserCheckable)) continue;
        const Text progId = forms::FromQString(item->data(0, Qt::UserRole).toString());
        for (const auto& a : addins_.List()) {
            if (a->ProgId() != progId) continue;
            const bool want = item->checkState(0) == Qt::Checked;
            if (want && !a->Connected())
                addins_.Connect(*a);
            else if (!want && a->Connected())
                addins_.Disconnect(*a);
        }
    }
}

} // namespace tnwk::ide
