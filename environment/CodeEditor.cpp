/*
 * Edits one host code module in a plain-text view and keeps the two in line both ways. Edits typed
 * here go to the host as replaced lines through ContentsChanged; host changes come back through
 * LinesReplaced or ReloadFromHost, with syncing_ muting the editor's own signals while it writes.
 * blocks_ and hostLines_ hold the line counts after each sync and are the base for the next
 * change. The host keeps bytes in the project's code page, so input the page cannot hold is
 * refused and cursor columns are converted between characters and bytes. An Object and Procedure
 * bar sits above, a line-number gutter on the left, and while an add-in's command runs inside
 * DoEvents the editor does not edit.
 */
#include "environment/CodeEditor.h"

#include "environment/EnvironmentUi.h"
#include "environment/VbHighlighter.h"
#include "forms/QtBridge.h"
#include "host/CodePage.h"
#include "shell/runtime/UiServices.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>

namespace tnwk::ide {

namespace {

constexpr int kTabWidth = 4;

// Paints nothing itself: the editor sizes it in PlaceBars and draws it in PaintGutter.
class Gutter : public QWidget {
public:
    explicit Gutter(CodeEditor* editor) : QWidget(editor), editor_(editor) {}
    QSize sizeHint() const override { return {editor_->GutterWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent* event) override { editor_->PaintGutter(event); }

private:
    CodeEditor* editor_;
};

// Pure ASCII text is taken as encodable and as one byte per character, so conversion is skipped
// for it.
bool IsAscii(const QString& s) {
    for (QChar c : s)
        if (c.unicode() > 0x7F) return false;
    return true;
}

} // namespace

CodeEditor::CodeEditor(std::shared_ptr<host::HostCodeModule> module, const host::CodePage& page,
                       QWidget* parent)
    : QPlainTextEdit(parent), module_(std::move(module)), page_(page), gutter_(new Gutter(this)),
      bar_(new QWidget(this)), objectBox_(new QComboBox(bar_)), procedureBox_(new QComboBox(bar_)),
      refresh_(new QTimer(this)) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    setFont(font);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab stops four spaces wide in the fixed font.
    setTabStopDistance(fontMetrics().horizontalAdvance(QLatin1Char(' ')) * kTabWidth);
    new VbHighlighter(document());

    objectBox_->setObjectName("Object");
    procedureBox_->setObjectName("Procedure");
    objectBox_->setFont(QApplication::font());
    procedureBox_->setFont(QApplication::font());
    objectBox_->setToolTip("Object");
    procedureBox_->setToolTip("Procedure");
    auto* bars = new QHBoxLayout(bar_);
    bars->setContentsMargins(0, 0, 0, 2);
    bars->addWidget(objectBox_, 1);
    bars->addWidget(procedureBox_, 1);
    connect(objectBox_, &QComboBox::activated, this, [this] { ObjectChosen(); });
    connect(procedureBox_, &QComboBox::activated, this, [this] { ProcedureChosen(); });
    // Reading the members after every key would be wasted: once typing pauses.
    refresh_->setSingleShot(true);
    refresh_->setInterval(400);
    connect(refresh_, &QTimer::timeout, this, [this] { RefreshProcedures(); });

    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { PlaceBars(); });
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { PlaceBars(); });
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& r, int dy) {
        if (dy)
            gutter_->scroll(0, dy);
        else
            gutter_->update(0, r.y(), gutter_->width(), r.height());
    });
    connect(document(), &QTextDocument::contentsChange, this, &CodeEditor::ContentsChanged);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &CodeEditor::CursorMoved);
    // Text first, then the pane's selection, whose lines must exist as blocks, then the lists.
    ReloadFromHost();
    long sl = 1, sc = 1, el = 1, ec = 1;
    module_->Pane()->GetSelection(sl, sc, el, ec);
    MoveCursorTo(sl, sc, el, ec);
    RefreshProcedures();
}

CodeEditor::~CodeEditor() = default;

// ------------------------------------------------------------ code page

QString CodeEditor::Decode(const Text& bytes) const {
    if (auto utf8 = page_.ToUtf8(bytes))
        return QString::fromUtf8(utf8->data(), qsizetype(utf8->size()));
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

Text CodeEditor::Encode(const QString& line) const {
    const QByteArray utf8 = line.toUtf8();
    auto bytes = page_.FromUtf8(std::string_view(utf8.constData(), size_t(utf8.size())));
    // Text the page cannot hold becomes empty Text.
    return bytes ? *bytes : Text();
}

bool CodeEditor::Encodable(const QString& text) const {
    if (IsAscii(text)) return true;
    const QByteArray utf8 = text.toUtf8();
    return page_.FromUtf8(std::string_view(utf8.constData(), size_t(utf8.size()))).has_value();
}

void CodeEditor::Refuse(const QString& text) {
    Beep();
    if (OnRefused)
        OnRefused(
            QStringLiteral("Not inserted: \"%1\" has characters that code page %2 cannot hold")
                .arg(text.left(20), QString::fromStdString(page_.Name())));
}

// ---------------------------------------------------------------- input

// While an add-in's command waits for events its line positions must hold:
// the editor then moves and copies but does not edit.
template <class F> static void ReadOnlyWhileRunning(QPlainTextEdit& e, F&& input) {
    // Outside DoEvents, or for an editor already read-only, the input runs as it is; else the
    // editor is read-only for this one event. setReadOnly(false) also puts back the editing
    // interaction flags.
    if (!InsideDoEvents() || e.isReadOnly()) return input();
    e.setReadOnly(true);
    e.setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    input();
    e.setReadOnly(false); // back to the editor's own interaction
}

void CodeEditor::keyPressEvent(QKeyEvent* event) {
    // Keys still move the cursor and select through the helper; they never edit here.
    if (isReadOnly() || InsideDoEvents())
        return ReadOnlyWhileRunning(*this, [&] { QPlainTextEdit::keyPressEvent(event); });
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::NoModifier) {
        // Spaces to the next tab stop, as Basic code is indented.
        const int column = textCursor().positionInBlock();
        // E.g. the cursor at column 6 gets 4 - 6 % 4 = 2 spaces and reaches column 8; at column 8
        // it gets a full 4.
        textCursor().insertText(QString(kTabWidth - column % kTabWidth, QLatin1Char(' ')));
        return;
    }
    const QString text = event->text();
    // Only printable text is checked, so Enter, Backspace and arrow keys always pass.
    if (!text.isEmpty() && text.at(0).isPrint() && !Encodable(text)) return Refuse(text);
    QPlainTextEdit::keyPressEvent(event);
}

void CodeEditor::insertFromMimeData(const QMimeData* source) {
    if (InsideDoEvents()) return Beep();
    if (source && source->hasText() && !Encodable(source->text())) return Refuse(source->text());
    QPlainTextEdit::insertFromMimeData(source);
}

void CodeEditor::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = event->commitString();
    // The commit string is emptied but the event still goes on, so the pre-edit text is handled as
    // usual.
    if (!commit.isEmpty() && (InsideDoEvents() || !Encodable(commit))) {
        event->setCommitString(QString());
        Refuse(commit);
    }
    QPlainTextEdit::inputMethodEvent(event);
}

// ------------------------------------------------------------ host sync

std::vector<Text> CodeEditor::EncodedBlocks(int first, int count) const {
    std::vector<Text> lines;
    lines.reserve(size_t(count));
    QTextBlock b = document()->findBlockByNumber(first);
    for (int i = 0; i < count && b.isValid(); ++i, b = b.next())
        lines.push_back(Encode(b.text()));
    return lines;
}

void CodeEditor::ContentsChanged(int position, int removed, int added) {
    (void)removed;
    if (syncing_) return;
    commandStep_ = false; // the user's edit is a step of its own
    QTextDocument* doc = document();
    const int blocks = doc->blockCount();
    const bool empty = doc->characterCount() <= 1;

    // Everything encodes: input that would not was refused before insertion.
    long start = 1, oldCount = 0;
    std::vector<Text> lines;
    // With no host line yet, the whole text goes in as a replacement of zero lines.
    if (hostLines_ == 0) {
        if (empty) return; // still no line
        oldCount = 0;
        lines = EncodedBlocks(0, blocks);
    } else {
        // characterCount counts the final paragraph separator, so last is the last cursor position
        // and findBlock stays inside the document.
        const int last = doc->characterCount() - 1;
        const int b0 = doc->findBlock(position).blockNumber();
        const int b1 = doc->findBlock(std::min(position + added, last)).blockNumber();
        const int nNew = b1 - b0 + 1;
        const int nOld = nNew - (blocks - blocks_);
        // Taken when the changed block range does not fit the host's lines, e.g. a change that
        // removed more blocks than it touched.
        if (b0 < 0 || nOld < 0 || b0 + nOld > hostLines_) {
            // Not a change this editor can place: the whole module takes the text.
            start = 1;
            oldCount = hostLines_;
            lines = EncodedBlocks(0, blocks);
        } else {
            start = b0 + 1;
            oldCount = nOld;
            lines = EncodedBlocks(b0, nNew);
        }
    }
    module_->EditorReplaceLines(start, oldCount, lines);
    blocks_ = blocks;
    // The host's own count is the base for the next change.
    hostLines_ = module_->CountOfLines();
    // Restarts the 400 ms timer, so the lists are read once typing pauses.
    refresh_->start();
    if (OnEdited) OnEdited();
}

void CodeEditor::ReloadFromHost() {
    const long n = module_->CountOfLines();
    QString text = n > 0 ? Decode(module_->Lines(1, n)) : QString();
    // Host lines are joined by CR LF; with LF only each line is one block.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    syncing_ = true;
    // syncing_ keeps ContentsChanged and CursorMoved from sending this text back to the host.
    setPlainText(text); // starts the undo history afresh
    syncing_ = false;
    commandStep_ = false;
    blocks_ = document()->blockCount();
    hostLines_ = n;
    refresh_->start();
}

void CodeEditor::LinesReplaced(long start, long oldCount, long newCount) {
    const long now = module_->CountOfLines();
    // No lines on either side, or a range past the known lines, cannot be placed: the whole text
    // is read again.
    if (hostLines_ == 0 || now == 0 || start < 1 || start - 1 + oldCount > hostLines_)
        return ReloadFromHost();
    QString text;
    if (newCount > 0) {
        text = Decode(module_->Lines(start, newCount));
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
    QTextDocument* doc = document();
    QTextCursor c(doc);
    const int first = int(start - 1);
    const int blocks = doc->blockCount();
    // An insertion goes before block first with a break after it, or after the last block with a
    // break before it; e.g. 2 lines at start 5 of 10 give "a\nb\n" at the start of block 4.
    if (oldCount == 0) {
        if (first < blocks) {
            c.setPosition(doc->findBlockByNumber(first).position());
            text += QLatin1Char('\n');
        } else {
            c.movePosition(QTextCursor::End);
            text.prepend(QLatin1Char('\n'));
        }
    } else if (first + oldCount < blocks) {
        c.setPosition(doc->findBlockByNumber(first).position());
        c.setPosition(doc->findBlockByNumber(int(first + oldCount)).position(),
                      QTextCursor::KeepAnchor);
        if (newCount > 0) text += QLatin1Char('\n');
    } else {
        // The replaced lines run to the end: take the line break before them.
        if (first > 0) {
            QTextBlock before = doc->findBlockByNumber(first - 1);
            c.setPosition(before.position() + before.length() - 1);
            if (newCount > 0) text.prepend(QLatin1Char('\n'));
        }
        c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    }
    // Every edit of one command joins one undo step: undoing it takes the
    // whole command back, never a part that would not compile.
    if (commandStep_)
        c.joinPreviousEditBlock();
    else
        c.beginEditBlock();
    commandStep_ = true;
    syncing_ = true;
    c.insertText(text);
    c.endEditBlock();
    syncing_ = false;
    blocks_ = doc->blockCount();
    hostLines_ = now;
    refresh_->start();
    if (blocks_ != hostLines_) ReloadFromHost(); // never show anything but the host's lines
}

// --------------------------------------------------------------- cursor

long CodeEditor::ByteColumn(const QTextBlock& block, int charIndex) const {
    const QString prefix = block.text().left(charIndex);
    // E.g. a prefix with one character of two bytes in the page gives a column one past the
    // character count.
    if (IsAscii(prefix)) return charIndex + 1;
    return long(Encode(prefix).size()) + 1;
}

int CodeEditor::CharIndex(const QTextBlock& block, long byteColumn) const {
    const QString text = block.text();
    // Characters are summed by their encoded sizes until byteColumn - 1 bytes are reached; a
    // column inside a multi-byte character lands after it, one past the end gives the line's
    // length.
    if (IsAscii(text)) return int(std::clamp<long>(byteColumn - 1, 0, text.size()));
    long bytes = 0;
    int i = 0;
    for (; i < text.size() && bytes < byteColumn - 1; ++i)
        bytes += long(Encode(text.mid(i, 1)).size());
    return i;
}

void CodeEditor::CursorMoved() {
    if (syncing_) return;
    ShowPlace();
    const QTextCursor c = textCursor();
    QTextDocument* doc = document();
    const QTextBlock sb = doc->findBlock(c.selectionStart());
    const QTextBlock eb = doc->findBlock(c.selectionEnd());
    // The pane gets the selection in host terms: 1-based lines and byte columns.
    module_->Pane()->EditorSelection(
        sb.blockNumber() + 1, ByteColumn(sb, c.selectionStart() - sb.position()),
        eb.blockNumber() + 1, ByteColumn(eb, c.selectionEnd() - eb.position()));
}

void CodeEditor::MoveCursorTo(long startLine, long startColumn, long endLine, long endColumn) {
    QTextDocument* doc = document();
    auto position = [&](long line, long column) {
        QTextBlock b =
            doc->findBlockByNumber(int(std::clamp<long>(line, 1, doc->blockCount()) - 1));
        return b.position() + CharIndex(b, column);
    };
    QTextCursor c(doc);
    c.setPosition(position(startLine, startColumn));
    c.setPosition(position(endLine, endColumn), QTextCursor::KeepAnchor);
    setTextCursor(c);
    ensureCursorVisible();
}

// --------------------------------------------------------------- gutter

int CodeEditor::GutterWidth() const {
    int digits = 1;
    // E.g. 1234 blocks need 4 digits: 10 pixels plus four digit widths.
    for (int max = std::max(1, blockCount()); max >= 10; max /= 10)
        ++digits;
    return 10 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits;
}

int CodeEditor::BarHeight() const {
    return bar_->sizeHint().height();
}

void CodeEditor::PlaceBars() {
    const QRect r = contentsRect();
    const int top = BarHeight();
    // Called on resize, block count and scroll range changes, as the gutter grows with the digits
    // and the scroll bar can appear or go.
    setViewportMargins(GutterWidth(), top, 0, 0);
    // The scroll bar runs the whole height: the lists end left of it, so that
    // it never covers the Procedure list's arrow.
    const QScrollBar* v = verticalScrollBar();
    const int scroll = v->isVisibleTo(this) ? v->width() : 0;
    bar_->setGeometry(QRect(r.left(), r.top(), r.width() - scroll, top));
    gutter_->setGeometry(QRect(r.left(), r.top() + top, GutterWidth(), r.height() - top));
}

void CodeEditor::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    PlaceBars();
}

// ------------------------------------------------- object and procedure lists

void CodeEditor::SetObjects(const QStringList& objects) {
    objects_ = objects;
    RefreshProcedures();
}

void CodeEditor::RefreshProcedures() {
    procedures_.clear();
    procedures_.push_back({"(General)", "(Declarations)", 1});
    try {
        auto members = module_->Members();
        for (long i = 1, n = members ? members->Count() : 0; i <= n; ++i) {
            auto m = members->Item(i);
            if (m->Type() != vbide::vbext_mt_Method && m->Type() != vbide::vbext_mt_Property)
                continue;
            const QString name = forms::ToQString(m->Name());
            Procedure p{"(General)", name, m->CodeLocation()};
            // An event procedure: Object_Event of an object of the list.
            const qsizetype bar = name.indexOf('_');
            // E.g. "Command1_Click" with "Command1" listed becomes object "Command1", name
            // "Click"; "Helper_Sub" without a "Helper" object stays under (General). bar > 0
            // leaves a leading underscore alone.
            if (bar > 0)
                for (const QString& o : objects_)
                    if (o.compare(name.left(bar), Qt::CaseInsensitive) == 0) {
                        p.Object = o;
                        p.Name = name.mid(bar + 1);
                    }
            procedures_.push_back(p);
        }
    } catch (...) {
        // A module the host cannot read members of lists only its declarations.
    }
    const QSignalBlocker block(objectBox_);
    objectBox_->clear();
    objectBox_->addItem("(General)");
    for (const QString& o : objects_)
        objectBox_->addItem(o);
    // The procedure list is filled by ShowPlace for the object the cursor is in.
    ShowPlace();
}

void CodeEditor::ShowPlace() {
    if (procedures_.empty()) return; // not read yet
    const long line = textCursor().blockNumber() + 1;
    // The procedure whose declaration is the last one at or before the line,
    // unless the line is in the declarations section.
    const Procedure* here = &procedures_.front();
    long declarations = 0;
    try {
        declarations = module_->CountOfDeclarationLines();
    } catch (...) {
    }
    if (line > declarations)
        for (const Procedure& p : procedures_)
            if (&p != &procedures_.front() && p.Line <= line && p.Line >= here->Line) here = &p;
    const QSignalBlocker a(objectBox_), b(procedureBox_);
    objectBox_->setCurrentIndex(std::max(0, objectBox_->findText(here->Object)));
    procedureBox_->clear();
    for (const Procedure& p : procedures_)
        if (p.Object == here->Object) procedureBox_->addItem(p.Name, QVariant::fromValue(p.Line));
    procedureBox_->setCurrentIndex(std::max(0, procedureBox_->findText(here->Name)));
}

void CodeEditor::ObjectChosen() {
    const QString object = objectBox_->currentText();
    // Goes to the first procedure of the object in member order.
    for (const Procedure& p : procedures_)
        if (p.Object == object) {
            GoToLine(p.Line);
            setFocus();
            return;
        }
    // An object without procedures yet: the lists show it, the cursor stays.
    const QSignalBlocker b(procedureBox_);
    procedureBox_->clear();
}

void CodeEditor::ProcedureChosen() {
    const QVariant line = procedureBox_->currentData();
    // An empty list has no current data.
    if (!line.isValid()) return;
    GoToLine(line.toLongLong());
    setFocus();
}

// --------------------------------------------------------- find, go to line

bool CodeEditor::FindText(const QString& text, bool matchCase, bool wholeWord, bool fromStart) {
    if (text.isEmpty()) return false;
    QTextDocument::FindFlags flags;
    if (matchCase) flags |= QTextDocument::FindCaseSensitively;
    if (wholeWord) flags |= QTextDocument::FindWholeWords;
    QTextCursor from = textCursor();
    // Otherwise the search starts at the cursor and after any selection, so a repeated find moves
    // on to the next match.
    if (fromStart) from.movePosition(QTextCursor::Start);
    const QTextCursor found = document()->find(text, from, flags);
    if (found.isNull()) return false;
    setTextCursor(found);
    ShowAtTop(found.blockNumber() + 1);
    return true;
}

void CodeEditor::GoToLine(long line) {
    MoveCursorTo(line, 1, line, 1);
    ShowAtTop(line);
}

void CodeEditor::ShowAtTop(long line) {
    // The scroll bar counts lines; a window not laid out yet has no range,
    // so the place is set again once the events have run.
    const int first = int(std::clamp<long>(line, 1, blockCount()) - 1);
    // The scroll bar counts blocks, so its value is the top line's index.
    verticalScrollBar()->setValue(first);
    QTimer::singleShot(0, this, [this, first] {
        // Set again only if the cursor is still on that line, so a move made in between is kept.
        if (textCursor().blockNumber() == first) verticalScrollBar()->setValue(first);
    });
}

void CodeEditor::PaintGutter(QPaintEvent* event) {
    QPainter p(gutter_);
    p.fillRect(event->rect(), palette().color(QPalette::AlternateBase));
    p.setPen(palette().color(QPalette::PlaceholderText));
    QTextBlock b = firstVisibleBlock();
    int top = qRound(blockBoundingGeometry(b).translated(contentOffset()).top());
    // A module with no lines shows its one empty block without a number.
    const bool noLines = hostLines_ == 0;
    while (b.isValid() && top <= event->rect().bottom()) {
        // Each block's bottom is the next block's top.
        const int bottom = top + qRound(blockBoundingRect(b).height());
        if (b.isVisible() && bottom >= event->rect().top() && !noLines)
            p.drawText(0, top, gutter_->width() - 5, fontMetrics().height(), Qt::AlignRight,
                       QString::number(b.blockNumber() + 1));
        b = b.next();
        top = bottom;
    }
}

} // namespace tnwk::ide
