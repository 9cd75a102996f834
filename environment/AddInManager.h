// The Add-In Manager: the add-ins of the list file with their load behaviour,
// and for the selected one the "Loaded/Unloaded" and "Load on Startup" boxes.
// OK loads and unloads the add-ins as the first box says and writes the
// second into the list file, which start-up honours.
#pragma once

#include "environment/AddIns.h"

#include <QDialog>

class QCheckBox;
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
    void SetLoadOnStartup(int row, bool on);
    bool LoadOnStartupBox(int row) const;
    // Loads and unloads what the boxes changed and writes the start-up
    // behaviour of every changed entry into the list file.
    void Apply();

    QTreeWidget* List() const { return list_; }
    QCheckBox* LoadedCheck() const { return loaded_; }
    QCheckBox* StartupCheck() const { return startup_; }

private:
    void ShowCurrent();
    void BoxToggled();
    void ShowBehaviour(int row);
    IdeAddins& addins_;
    QTreeWidget* list_;
    QLabel* description_;
    QCheckBox* loaded_;
    QCheckBox* startup_;
};

} // namespace tnwk::ide
