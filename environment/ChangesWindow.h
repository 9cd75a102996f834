// The Changes window: what an add-in's command changed, before it is saved.
// On the left the files a save would write, in the middle the selected
// file's change as a unified diff, on the right the warnings of the command
// (procedures it left alone or handled only in part), each of which opens
// its code window at its line. Save All writes every change, Revert All
// drops them all, Revert File drops the selected file's change.
#pragma once

#include "host/Workspace.h"

#include <QWidget>

#include <filesystem>
#include <functional>
#include <vector>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace tnwk::ide {

// A warning of an add-in's command, where it points.
struct CommandWarning {
    Text Component;
    Text Procedure;
    long Line = 0; // of the component's code module, 1-based; 0 for none
    Text Message;
};

class ChangesWindow : public QWidget {
public:
    explicit ChangesWindow(QWidget* parent = nullptr);

    // Shows these changes (paths shown below root) and warnings; the diffs
    // are decoded with the project's code page. The event loop runs while the
    // diffs are made; a Show that starts meanwhile wins.
    void Show(const std::vector<host::FileChange>& changes, const std::filesystem::path& root,
              const host::CodePage& page, const std::vector<CommandWarning>& warnings);

    // The file of the selected row, empty when none is selected.
    std::filesystem::path SelectedFile() const;
    // Selects the row of a file (false when it is not listed).
    bool SelectFile(const std::filesystem::path& file);

    std::function<void()> OnSaveAll;
    std::function<void()> OnRevertAll;
    std::function<void(const std::filesystem::path&)> OnRevertFile;
    std::function<void(const CommandWarning&)> OnWarning;

    QTreeWidget* Files() const { return files_; }
    QPlainTextEdit* Diff() const { return diff_; }
    QListWidget* Warnings() const { return warnings_; }
    QPushButton* SaveAllButton() const { return saveAll_; }
    QPushButton* RevertAllButton() const { return revertAll_; }
    QPushButton* RevertFileButton() const { return revertFile_; }

private:
    void FileSelected();
    void WarningActivated(int row);

    struct Entry {
        std::filesystem::path File;
        // In the project's code page: decoded only when shown, as a big
        // project's diffs together would take seconds to decode.
        std::string Diff;
        bool Revertible = false;
    };
    std::vector<Entry> entries_;
    host::CodePage page_; // of the diffs shown
    unsigned shows_ = 0;  // Show calls so far
    std::vector<CommandWarning> warningList_;
    QTreeWidget* files_;
    QPlainTextEdit* diff_;
    QListWidget* warnings_;
    QLabel* warningsTitle_;
    QPushButton* saveAll_;
    QPushButton* revertAll_;
    QPushButton* revertFile_;
};

} // namespace tnwk::ide
