/*
 * Builds the Find dialog's widgets, and exposes their state through getters that read the widgets
 * at each call. The dialog does no searching itself: its Find Next button only calls whatever
 * OnFindNext the owner has set.
 */
#include "environment/FindDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tnwk::ide {

FindDialog::FindDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Find");
    what_ = new QLineEdit(this);
    wholeWord_ = new QCheckBox("Find Whole &Word Only", this);
    matchCase_ = new QCheckBox("Match &Case", this);
    auto* scope = new QGroupBox("Search", this);
    module_ = new QRadioButton("Current &Module", scope);
    project_ = new QRadioButton("Current &Project", scope);
    // Both radio buttons are children of the same group box, so they exclude each other; Current
    // Module starts checked, and WholeProject reads only the project button.
    module_->setChecked(true);
    auto* scopes = new QVBoxLayout(scope);
    scopes->addWidget(module_);
    scopes->addWidget(project_);
    auto* buttons = new QDialogButtonBox(this);
    findNext_ = buttons->addButton("&Find Next", QDialogButtonBox::AcceptRole);
    // As the default button it is pressed by Enter in the text box. The box's accepted signal is
    // not connected, so the dialog stays open after each Find Next.
    findNext_->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(findNext_, &QPushButton::clicked, this, [this] {
        // With no handler set, pressing the button does nothing.
        if (OnFindNext) OnFindNext();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout;
    form->addRow("Fi&nd What:", what_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(wholeWord_);
    layout->addWidget(matchCase_);
    layout->addWidget(scope);
    layout->addWidget(buttons);
}

QString FindDialog::What() const {
    return what_->text();
}
bool FindDialog::WholeWord() const {
    return wholeWord_->isChecked();
}
bool FindDialog::MatchCase() const {
    return matchCase_->isChecked();
}
bool FindDialog::WholeProject() const {
    return project_->isChecked();
}

} // namespace tnwk::ide
