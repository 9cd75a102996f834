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

#include "environment/ObjectModel.h"

#include <QPlainTextEdit>

#include <functional>
#include <memory>

namespace tnwk::host {
class CodePage;
}

namespace tnwk::ide {

class CodeEditor : public QPlainTextEdit {
public:
    CodeEditor(std::shared_ptr<IdeCodeModule> module, const host::CodePage& page,
               QWidget* parent = nullptr);
    ~CodeEditor() override;

    const std::shared_ptr<IdeCodeModule>& Module() const { return module_; }

    // Lines [start, start + oldCount) of the module became newCount lines.
    void LinesReplaced(long start, long oldCount, long newCount);
    // Shows the module as the host holds it now.
    void ReloadFromHost();
    // Places the cursor (columns are the host's, 1-based byte positions).
    void MoveCursorTo(long startLine, long startColumn, long endLine, long endColumn);

    // Told why input was refused (a character the code page lacks).
    std::function<void(const QString& why)> OnRefused;
    // Told after every user edit that reached the host.
    std::function<void()> OnEdited;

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

    std::shared_ptr<IdeCodeModule> module_;
    const host::CodePage& page_;
    QWidget* gutter_;
    bool syncing_ = false;
    int blocks_ = 1;     // the document's block count after the last sync
    long hostLines_ = 0; // the module's line count after the last sync
};

} // namespace tnwk::ide
