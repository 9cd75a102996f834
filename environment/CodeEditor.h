// A code window's editor: shows one code module and keeps it and the host in
// step both ways.
//
// Invariant: when the module has lines, block i of the document is line i + 1
// of the module; a module without lines is an empty document (one empty
// block that stands for no line). User edits go to the host line by line as
// they happen; edits that reach the host from elsewhere (an add-in) are
// replayed here at once. Text is shown decoded from the project's code page,
// and input that the code page cannot hold is refused before it is inserted.
#pragma once

#include "host/CodeModule.h"

#include <QPlainTextEdit>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace tnwk::host {
class CodePage;
}

class QComboBox;
class QTimer;

namespace tnwk::ide {

// Above the code, the Object and Procedure lists: the objects of the module
// ("(General)", the form or class, its controls) and the procedures of the
// chosen object, from the host's members. Choosing one moves the cursor to
// it; moving the cursor shows where it is. Keywords, comments and strings
// are coloured.
class CodeEditor : public QPlainTextEdit {
public:
    CodeEditor(std::shared_ptr<host::HostCodeModule> module, const host::CodePage& page,
               QWidget* parent = nullptr);
    ~CodeEditor() override;

    const std::shared_ptr<host::HostCodeModule>& Module() const { return module_; }

    // Lines [start, start + oldCount) of the module became newCount lines.
    // The replays of one command make one undo step, until EndCommand.
    void LinesReplaced(long start, long oldCount, long newCount);
    void EndCommand() { commandStep_ = false; }
    // Shows the module as the host holds it now.
    void ReloadFromHost();
    // Places the cursor (columns are the host's, 1-based byte positions).
    void MoveCursorTo(long startLine, long startColumn, long endLine, long endColumn);

    // Told why input was refused (a character the code page lacks).
    std::function<void(const QString& why)> OnRefused;
    // Told after every user edit that reached the host.
    std::function<void()> OnEdited;

    // The objects of the Object list after "(General)": the form, user
    // control or class itself and its controls, by name.
    void SetObjects(const QStringList& objects);
    QComboBox* ObjectBox() const { return objectBox_; }
    QComboBox* ProcedureBox() const { return procedureBox_; }
    // Reads the procedures again (after edits) and shows where the cursor is.
    void RefreshProcedures();

    // Selects the next match after the cursor (from the top with fromStart);
    // false when there is none before the end.
    bool FindText(const QString& text, bool matchCase, bool wholeWord, bool fromStart = false);
    // Moves the cursor to the start of a line (clamped to the module) and
    // shows that line at the top of the window, as a jump does in VB.
    void GoToLine(long line);

    // The gutter with line numbers.
    int GutterWidth() const;
    void PaintGutter(QPaintEvent* event);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ContentsChanged(int position, int removed, int added);
    void CursorMoved();
    bool Encodable(const QString& text) const;
    void Refuse(const QString& text);
    QString Decode(const Text& bytes) const;
    Text Encode(const QString& line) const;
    std::vector<Text> EncodedBlocks(int first, int count) const;
    long ByteColumn(const QTextBlock& block, int charIndex) const;
    int CharIndex(const QTextBlock& block, long byteColumn) const;

    void ShowAtTop(long line);
    void ObjectChosen();
    void ProcedureChosen();
    void ShowPlace();
    void PlaceBars();
    int BarHeight() const;

    struct Procedure {
        QString Object; // "(General)" or an object of the list
        QString Name;   // shown in the Procedure list
        long Line = 1;  // of its declaration
    };

    std::shared_ptr<host::HostCodeModule> module_;
    const host::CodePage& page_;
    QWidget* gutter_;
    QWidget* bar_;
    QComboBox* objectBox_;
    QComboBox* procedureBox_;
    QTimer* refresh_;
    QStringList objects_;
    std::vector<Procedure> procedures_;
    bool syncing_ = false;
    bool commandStep_ = false; // the last undo step is the running command's
    int blocks_ = 1;           // the document's block count after the last sync
    long hostLines_ = 0;       // the module's line count after the last sync
};

} // namespace tnwk::ide
