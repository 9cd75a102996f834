// Find (Edit > Find, Ctrl+F): the text, whole word and match case, and
// whether to search the current module or the whole project. Find Next
// searches on from the cursor; F3 repeats the last search without the
// dialog.
#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tnwk::ide {

class FindDialog : public QDialog {
public:
    explicit FindDialog(QWidget* parent = nullptr);

    QString What() const;
    bool WholeWord() const;
    bool MatchCase() const;
    bool WholeProject() const;

    QLineEdit* WhatEdit() const { return what_; }
    QRadioButton* ModuleScope() const { return module_; }
    QRadioButton* ProjectScope() const { return project_; }

    // Find Next was pressed (Enter).
    std::function<void()> OnFindNext;

private:
    QLineEdit* what_;
    QCheckBox* wholeWord_;
    QCheckBox* matchCase_;
    QRadioButton* module_;
    QRadioButton* project_;
    QPushButton* findNext_;
};

} // namespace tnwk::ide
