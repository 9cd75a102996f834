/*
 * Carries out the Edit menu's Find, Find Next and Go to Line against the active code window and
 * the open project. ShowFind builds the find dialog once and wires its Find Next button back to
 * FindNext, which reads the dialog's text and options afresh on every call. FindNext first
 * searches on in the active editor. It then either wraps to the top of that editor, or walks the
 * project's modules in a ring, asking the host whether each module holds the text before opening
 * its window. The host's search runs inside the guard, so a module that fails is reported and
 * skipped rather than ending the search. Line numbers from the user or from a warning are clamped
 * to the module's lines before the editor moves.
 */
#include "environment/EditCommands.h"

#include "shell/runtime/AsciiCase.h"
#include "shell/runtime/UiServices.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>

#include <algorithm>
#include <climits>
#include <utility>

namespace tnwk::ide {

EditCommands::EditCommands(QMainWindow& main, const ProjectSession& session, CodeWindows& windows,
                           GuardFunction guard)
    : main_(main), session_(session), windows_(windows), guard_(std::move(guard)) {}

// The dialog is made on the first call and reused afterwards, so it keeps its last text, options
// and scope between searches.
void EditCommands::ShowFind() {
    if (!find_) {
        find_ = new FindDialog(&main_);
        find_->OnFindNext = [this] { FindNext(); };
    }
    // The word under the cursor, or the selection, as the editor offers it.
    if (CodeEditor* e = windows_.Active()) {
        QTextCursor c = e->textCursor();
        // Only the copy `c` takes the word selection; the editor's own cursor is never set from
        // it, so the caret and selection in the editor stay as they were.
        if (!c.hasSelection()) c.select(QTextCursor::WordUnderCursor);
        // A selection over several lines contains a paragraph separator and is not put into the
        // one-line box, which then keeps the previous search text.
        if (!c.selectedText().isEmpty() && !c.selectedText().contains(QChar::ParagraphSeparator))
            find_->WhatEdit()->setText(c.selectedText());
    }
    // The whole text is selected so that typing replaces it.
    find_->WhatEdit()->selectAll();
    find_->show();
    find_->raise();
    find_->activateWindow();
    find_->WhatEdit()->setFocus();
}

bool EditCommands::FindNext() {
    // With no dialog yet or an empty search text, the dialog is shown instead and the call reports
    // no match, without a beep.
    if (!find_ || find_->What().isEmpty()) {
        ShowFind();
        return false;
    }
    const QString what = find_->What();
    const bool matchCase = find_->MatchCase(), wholeWord = find_->WholeWord();
    CodeEditor* editor = windows_.Active();
    // The first try is the editor's search on from its cursor, called without the from-start flag.
    if (editor && editor->FindText(what, matchCase, wholeWord)) return true;
    // Searches `e` again from its top; a hit focuses that editor and says for 3 seconds that the
    // search wrapped.
    auto found = [&](CodeEditor* e, bool fromStart) {
        if (!e || !e->FindText(what, matchCase, wholeWord, fromStart)) return false;
        e->setFocus();
        main_.statusBar()->showMessage("The search went on from the top", 3000);
        return true;
    };
    if (find_->WholeProject() && session_.IsOpen()) {
        // The modules after the current one, round to it again.
        const auto all = session_.Components();
        // `at` stays 0 when there is no active editor or its module is not among the components.
        size_t at = 0;
        for (size_t i = 0; i < all.size(); ++i)
            if (editor && all[i]->Module() == editor->Module()) at = i;
        const QByteArray target = what.toUtf8();
        // Example: 4 components, active at index 2, visits 3, 0, 1 and then 2 itself from its top;
        // with `at` left at 0 it visits 1, 2, 3, 0.
        for (size_t k = 1; k <= all.size(); ++k) {
            const auto& c = all[(at + k) % all.size()];
            auto module = c->Module();
            // Components without a module, or with an empty one, are skipped.
            if (!module || module->CountOfLines() == 0) continue;
            // A look at the host's text first: only a module that has it opens.
            long sl = 1, sc = 1, el = 0, ec = 0; // the whole module
            Text bytes(target.constData(), size_t(target.size()));
            // The UTF-8 bytes are recoded to the project's code page when the page can convert
            // them; otherwise the UTF-8 bytes are searched as they are.
            if (auto encoded = session_.Page().FromUtf8(bytes)) bytes = *encoded;
            bool hit = false;
            // If the host's Find throws, the guard reports it, `hit` stays false and the loop goes
            // on to the next module.
            guard_("Sub Find",
                   [&] { hit = module->Find(bytes, sl, sc, el, ec, wholeWord, matchCase); });
            // A module the host reports as a hit that then fails to open, or whose editor does not
            // find the text from its top, does not stop the loop.
            if (hit && found(windows_.Open(*c), true)) return true;
        }
    } else if (found(editor, true)) {
        return true;
    }
    // Reached when the project walk finds nothing, or when the single-module wrap misses. The
    // message stays for 5 seconds.
    main_.statusBar()->showMessage("\"" + what + "\" was not found", 5000);
    Beep();
    return false;
}

void EditCommands::AskGoToLine() {
    CodeEditor* e = windows_.Active();
    if (!e) return Beep();
    bool ok = false;
    const int last = std::max<long>(1, e->Module()->CountOfLines());
    // Any number is taken as typed (a bound on the box would drop the digits
    // beyond it); one past the end goes to the last line and says so.
    const int line =
        QInputDialog::getInt(&main_, "Go to Line", QStringLiteral("Line (1-%1):").arg(last),
                             e->textCursor().blockNumber() + 1, 1, INT_MAX, 1, &ok);
    if (!ok) return;
    e->GoToLine(std::min(line, last));
    e->setFocus();
    if (line > last)
        main_.statusBar()->showMessage(
            QStringLiteral("Line %1 is past the end: the module has %2 lines").arg(line).arg(last));
}

bool EditCommands::GoToLine(const Text& component, long line) {
    for (const auto& c : session_.Components()) {
        // The first component whose name matches, ignoring ASCII case, is the only one tried.
        if (!EqualsNoCase(c->Name(), component)) continue;
        CodeEditor* e = windows_.Open(*c);
        // A window that cannot be opened ends the search, even if a later component has the same
        // name.
        if (!e) return false;
        const long last = std::max(1L, c->Module()->CountOfLines());
        const long at = std::clamp(line, 1L, last);
        e->GoToLine(at);
        e->setFocus();
        return true;
    }
    // No component has that name.
    return false;
}

} // namespace tnwk::ide
