// The Edit menu's search commands over the code windows: Find (the dialog,
// seeded with the word under the cursor), Find Next (on from the cursor of
// the active code window, in its module or through every module of the
// project) and Go to Line (in the active code window, or at a component's
// line, as a warning points to).
#pragma once

#include "environment/CodeWindows.h"
#include "environment/CommandBars.h"
#include "environment/FindDialog.h"
#include "environment/ProjectSession.h"

class QMainWindow;

namespace tnwk::ide {

class EditCommands {
public:
    // The dialogs belong to `main`, whose status bar says what was found.
    EditCommands(QMainWindow& main, const ProjectSession& session, CodeWindows& windows,
                 GuardFunction guard);

    void ShowFind();
    // Whether it found the text (it beeps when not).
    bool FindNext();
    FindDialog* Find() const { return find_; }
    // Asks for a line of the active code window.
    void AskGoToLine();
    // Opens the code window of a component at a line of its code module.
    bool GoToLine(const Text& component, long line);

private:
    QMainWindow& main_;
    const ProjectSession& session_;
    CodeWindows& windows_;
    GuardFunction guard_;
    FindDialog* find_ = nullptr; // made on first use, a child of the main window
};

} // namespace tnwk::ide
