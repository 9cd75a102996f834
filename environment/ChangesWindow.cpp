/*
 * Builds the Changes window: a file list with line counts, a diff view and a warning list side by
 * side, with buttons whose clicks go out through the On… callbacks. Show makes every file's
 * unified diff on a worker thread spread over the cores while a local event loop keeps the window
 * live. It then fills the list, unless a newer Show started meanwhile. The diffs stay as code-page
 * bytes in entries_ and are decoded only when their row is selected; a row's index in the tree is
 * its index in entries_.
 */
#include "environment/ChangesWindow.h"

#include "forms/QtBridge.h"
#include "host/CodePage.h"
#include "host/UnifiedDiff.h"
#include "platform/Parallel.h"

#include <QEventLoop>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QSyntaxHighlighter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>
#include <thread>

namespace tnwk::ide {

namespace fs = std::filesystem;

namespace {

// Bytes the code page cannot convert are shown as Latin-1, one character per byte, so a diff
// always displays something.
QString Decode(const std::string& bytes, const host::CodePage& page) {
    if (auto utf8 = page.ToUtf8(bytes))
        return QString::fromUtf8(utf8->data(), qsizetype(utf8->size()));
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

QString Q(const Text& t) {
    return forms::ToQString(t);
}

// Added lines green, removed ones red, hunk heads blue, as diff viewers do.
class DiffHighlighter : public QSyntaxHighlighter {
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
    // "+++" and "---" are tested before a single '+' or '-', so file heads come out bold rather
    // than coloured; any other line keeps the default format.
    void highlightBlock(const QString& text) override {
        QTextCharFormat f;
        if (text.startsWith("+++") || text.startsWith("---"))
            f.setFontWeight(QFont::Bold);
        else if (text.startsWith('+'))
            f.setForeground(QColor(0, 110, 0));
        else if (text.startsWith('-'))
            f.setForeground(QColor(170, 0, 0));
        else if (text.startsWith("@@"))
            f.setForeground(QColor(0, 0, 160));
        else
            return;
        setFormat(0, int(text.size()), f);
    }
};

// The label of a file in the list and the diff: its path below root.
std::string Label(const fs::path& file, const fs::path& root) {
    // Outside root, or when no relative path exists, the full path is used; e.g. root /p and file
    // /p/forms/A.frm give "forms/A.frm", while /q/B.bas stays "/q/B.bas".
    const fs::path rel = file.lexically_normal().lexically_relative(root);
    return (rel.empty() || *rel.begin() == ".." ? file : rel).generic_string();
}

} // namespace

ChangesWindow::ChangesWindow(QWidget* parent) : QWidget(parent) {
    setObjectName("ChangesWindow");
    files_ = new QTreeWidget(this);
    files_->setColumnCount(2);
    files_->setHeaderLabels({"Changed File", "Lines"});
    files_->setRootIsDecorated(false);
    // A file's name is never cut: the column takes the longest, and the list
    // scrolls sideways when it is narrower.
    files_->header()->setStretchLastSection(false);
    files_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    files_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    files_->setTextElideMode(Qt::ElideNone);
    diff_ = new QPlainTextEdit(this);
    diff_->setReadOnly(true);
    diff_->setLineWrapMode(QPlainTextEdit::NoWrap);
    diff_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Made with the document as its parent, which owns and deletes it.
    new DiffHighlighter(diff_->document());
    warnings_ = new QListWidget(this);
    warnings_->setWordWrap(true);
    warningsTitle_ = new QLabel("Warnings", this);

    saveAll_ = new QPushButton("&Save All", this);
    revertAll_ = new QPushButton("Revert A&ll", this);
    revertFile_ = new QPushButton("&Revert File", this);
    revertFile_->setToolTip("Drops the change of the selected file");
    // Each callback may be unset; a click then does nothing.
    connect(saveAll_, &QPushButton::clicked, this, [this] {
        if (OnSaveAll) OnSaveAll();
    });
    connect(revertAll_, &QPushButton::clicked, this, [this] {
        if (OnRevertAll) OnRevertAll();
    });
    connect(revertFile_, &QPushButton::clicked, this, [this] {
        const fs::path file = SelectedFile();
        if (!file.empty() && OnRevertFile) OnRevertFile(file);
    });
    connect(files_, &QTreeWidget::currentItemChanged, this, [this] { FileSelected(); });
    connect(warnings_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { WarningActivated(warnings_->row(item)); });

    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(files_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(saveAll_);
    buttons->addWidget(revertAll_);
    buttons->addWidget(revertFile_);
    leftLayout->addLayout(buttons);
    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(warningsTitle_);
    rightLayout->addWidget(warnings_);

    auto* split = new QSplitter(this);
    split->addWidget(left);
    split->addWidget(diff_);
    split->addWidget(right);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 5);
    split->setStretchFactor(2, 3);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(split);
    setTabOrder(files_, saveAll_);
    setTabOrder(saveAll_, revertAll_);
    setTabOrder(revertAll_, revertFile_);
    setTabOrder(revertFile_, diff_);
    setTabOrder(diff_, warnings_);
}

void ChangesWindow::Show(const std::vector<host::FileChange>& changes, const fs::path& root,
                         const host::CodePage& page, const std::vector<CommandWarning>& warnings) {
    // keep is chosen again at the end if still listed; show numbers this call so that a Show
    // started from the event loop below can be detected.
    const fs::path keep = SelectedFile();
    const unsigned show = ++shows_;
    struct Row {
        Entry E;
        std::string Label;
        long Added = 0, Removed = 0;
        std::exception_ptr Error;
    };
    // One row per change, each written only by the task of its own index, so the parallel tasks
    // need no lock.
    std::vector<Row> rows(changes.size());
    // The diffs of a big project take seconds: they are made on every core
    // while the event loop goes on (they read only the bytes given here).
    auto diff = [&](size_t i) {
        const host::FileChange& ch = changes[i];
        Row& r = rows[i];
        try {
            r.Label = Label(ch.File, root);
            r.E.File = ch.File;
            // A file that existed can go back to its bytes on disk; a new one
            // (the support form) goes together with the project file that
            // lists it, by Revert All.
            r.E.Revertible = ch.Before.has_value() && !ch.Binary;
            if (ch.Binary) {
                r.E.Diff = "Binary file b/" + r.Label + " is new\n";
                return;
            }
            // The last argument is true when the file had no bytes before; its old side is then
            // empty text.
            r.E.Diff =
                host::UnifiedDiff("a/" + r.Label, "b/" + r.Label,
                                  ch.Before ? *ch.Before : std::string(), ch.After, !ch.Before);
            // Counted on the bytes, from the first hunk on: a removed line may
            // start with "--" as the heads do.
            bool inHunk = false;
            for (size_t at = 0; at < r.E.Diff.size();) {
                // find gives npos on a last line without a break; min clamps it to the size, so
                // that line is counted too and at then passes the end. E.g. "@@ -1 +1 @@\n-a\n+b"
                // gives Removed 1 and Added 1.
                const size_t end = std::min(r.E.Diff.find('\n', at), r.E.Diff.size());
                const std::string_view line(r.E.Diff.data() + at, end - at);
                if (line.starts_with("@@"))
                    inHunk = true;
                else if (inHunk && line.starts_with('+'))
                    ++r.Added;
                else if (inHunk && line.starts_with('-'))
                    ++r.Removed;
                at = end + 1;
            }
        } catch (...) {
            // Stored, not thrown: an exception leaving the worker thread would end the program. It
            // is rethrown on this thread after the join.
            r.Error = std::current_exception();
        }
    };
    {
        QEventLoop loop;
        // The quit is queued, so it reaches the loop even when the diffs finish before exec
        // starts; join then waits for the thread's end.
        std::thread worker([&] {
            platform::ParallelFor(rows.size(), diff);
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        loop.exec();
        worker.join();
    }
    // A later Show ran meanwhile (a save or revert from the event loop): its
    // list is the current one.
    if (show != shows_) return;
    // Only the first failed row's error is thrown, and nothing shown is changed then.
    for (const Row& r : rows)
        if (r.Error) std::rethrow_exception(r.Error);

    entries_.clear();
    page_ = page;
    {
        // Without the blocker, clearing and filling would call FileSelected against a half-built
        // entries_.
        const QSignalBlocker block(files_);
        files_->clear();
        for (size_t i = 0; i < rows.size(); ++i) {
            Row& r = rows[i];
            const host::FileChange& ch = changes[i];
            auto* item = new QTreeWidgetItem(files_);
            // A new file carries " (new)"; counts read e.g. "+12 -3".
            item->setText(0, QString::fromStdString(r.Label) + (ch.Before ? "" : " (new)"));
            item->setText(1, QStringLiteral("+%1 -%2").arg(r.Added).arg(r.Removed));
            item->setToolTip(0, QString::fromStdString(ch.File.string()));
            entries_.push_back(std::move(r.E));
        }
    }
    warningList_ = warnings;
    warnings_->clear();
    for (const CommandWarning& w : warningList_) {
        auto* item = new QListWidgetItem(Q(w.Message), warnings_);
        // Only warnings with a line get the hint, but WarningActivated passes every warning to
        // OnWarning.
        item->setToolTip(w.Line > 0 ? "Opens the code window at this line" : QString());
    }
    warningsTitle_->setText(warnings.empty() ? QStringLiteral("Warnings: none")
                                             : QStringLiteral("Warnings: %1").arg(warnings.size()));
    saveAll_->setEnabled(!entries_.empty());
    revertAll_->setEnabled(!entries_.empty());
    // The earlier file is preferred, else the first row. With no rows, FileSelected is called
    // directly to clear the diff and disable Revert File, as no item change would signal.
    if (!keep.empty() && SelectFile(keep)) return;
    if (files_->topLevelItemCount() > 0)
        files_->setCurrentItem(files_->topLevelItem(0));
    else
        FileSelected();
}

fs::path ChangesWindow::SelectedFile() const {
    // An item without an entry gives an empty path, which Revert File ignores.
    const int row = files_->currentItem() ? files_->indexOfTopLevelItem(files_->currentItem()) : -1;
    return row >= 0 && size_t(row) < entries_.size() ? entries_[size_t(row)].File : fs::path();
}

bool ChangesWindow::SelectFile(const fs::path& file) {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].File == file) {
            files_->setCurrentItem(files_->topLevelItem(int(i)));
            // Called directly as well: setCurrentItem emits nothing when the item is already
            // current, and the diff would not follow a new Show.
            FileSelected();
            return true;
        }
    return false;
}

void ChangesWindow::FileSelected() {
    const int row = files_->currentItem() ? files_->indexOfTopLevelItem(files_->currentItem()) : -1;
    if (row < 0 || size_t(row) >= entries_.size()) {
        diff_->clear();
        revertFile_->setEnabled(false);
        return;
    }
    const Entry& e = entries_[size_t(row)];
    // Decoded with the page of the last Show that filled the list.
    diff_->setPlainText(Decode(e.Diff, page_));
    revertFile_->setEnabled(e.Revertible);
}

void ChangesWindow::WarningActivated(int row) {
    // warnings_ rows match warningList_, both being filled in one order by Show.
    if (row < 0 || size_t(row) >= warningList_.size()) return;
    if (OnWarning) OnWarning(warningList_[size_t(row)]);
}

} // namespace tnwk::ide
