// The Add-In Manager: the add-ins of the list file, each with whether it is
// loaded; OK loads and unloads them as the boxes say.
#pragma once

#include "environment/AddIns.h"

#include <QDialog>

class QLabel;
class QTreeWidget;

namespace tnwk::ide {

class AddInManager : public QDialog {
public:
    AddInManager(IdeAddins& addins, QWidget* parent = nullptr);

    // The row of a ProgID, -1 when it is not listed.
    int Row(const Text& progId) const;
    void SetLoaded(int row, bool loaded);
    bool LoadedBox(int row) const;
    // Loads and unloads what the boxes changed.
    void Apply();

    QTreeWidget* List() const { return list_; }

private:
    void ShowDescription();
    IdeAddins& addins_;
    QTreeWidget* list_;
    QLabel* description_;
};

} // namespace tnwk::ide
