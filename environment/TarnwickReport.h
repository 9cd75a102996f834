// What the Tarnwick Add-In's last command did, for the environment's Changes
// window and status bar: read from the main window of the add-in's current
// connection. Only the program and the tests that link the add-in include this.
#pragma once

#include "analysis/clsCodeModule.h"
#include "environment/AddIns.h"
#include "environment/MainWindow.h"
#include "generator/Engine.h"
#include "project_info/window/docProjectInformation.h"
#include "shell/addin/AddInObjects.h"
#include "shell/addin/Connect.h"
#include "shell/addin/docMain.h"
#include "shell/runtime/AsciiCase.h"

namespace tnwk::ide {

// The objects of the add-in's current connection in this environment; none
// while it is not connected (or not listed).
inline std::shared_ptr<AddInObjects> TarnwickObjects(IdeAddins& addins) {
    for (const auto& a : addins.List())
        if (EqualsNoCase(a->ProgId(), "tnwk.Connect"))
            if (auto connect = std::dynamic_pointer_cast<Connect>(a->Connection()))
                return connect->Objects();
    return nullptr;
}

// Why a generation command changed nothing and warned of nothing: what the
// user asked for was already so, or there was nothing to ask it of.
inline Text TarnwickNothingChanged(const AddInObjects& objects, const Text& command) {
    const bool add = command == "InsertAll" || command == "InsertOne";
    const Text verb = add ? "Insert" : "Remove";
    if (command == "InsertAll")
        return "Insert: every procedure has an error handler already (the add-in's or one of its "
               "own) or cannot take one; nothing changed";
    if (command == "RemoveAll")
        return "Remove: no procedure has the add-in's error handler; nothing changed";
    try {
        auto pane = objects.VBInstance ? objects.VBInstance->ActiveCodePane() : nullptr;
        if (!pane) return verb + ": no code window is active; nothing changed";
        clsCodeModule module;
        module.SetThis(pane->CodeModule());
        const std::shared_ptr<clsProc> proc = module.ActiveProc();
        if (!proc)
            return verb + ": the cursor is in the declarations section, not in a procedure; "
                          "nothing changed";
        const Text name = proc->FormatedName();
        if (!add) return "Remove: " + name + " has no error handler of the add-in; nothing changed";
        if (proc->HasGotoHell())
            return "Insert: " + name + " has the add-in's error handler already; nothing changed";
        if (proc->HasErrorHandler())
            return "Insert: " + name +
                   " has error handling of its own (an On Error statement); nothing changed";
        return "Insert: " + name + " cannot take an error handler; nothing changed";
    } catch (...) {
        return verb + ": nothing changed";
    }
}

inline MainWindow::CommandReport TarnwickCommandReport(IdeAddins& addins) {
    MainWindow::CommandReport report;
    report.Serial = docMain::CommandsStarted();
    const std::shared_ptr<AddInObjects> objects = TarnwickObjects(addins);
    if (!objects || !objects->MainDocument) return report;
    const docMain& main = *objects->MainDocument;
    const CommandReport& last = main.LastReport();
    report.Procedures = last.ProceduresChanged;
    report.Cancelled = last.Cancelled;
    for (const GenerationWarning& w : last.Warnings)
        report.Warnings.push_back({w.Component, w.Procedure, w.Line, w.Message});
    const Text command = main.LastCommand();
    if (command == "InsertAll" || command == "RemoveAll" || command == "InsertOne" ||
        command == "RemoveOne") {
        report.Generated = true;
        if (report.Procedures == 0 && report.Warnings.empty() && !report.Cancelled)
            report.Outcome = TarnwickNothingChanged(*objects, command);
    }
    return report;
}

// The Project Information window follows the open project: it counts again
// whenever the project changed (opened, saved, reverted, a command), while it
// shows (showing it counts anyway).
inline void TarnwickProjectChanged(IdeAddins& addins) {
    const std::shared_ptr<AddInObjects> objects = TarnwickObjects(addins);
    if (objects && objects->ProjectInformationDocument && objects->winProjectInformation &&
        objects->winProjectInformation->Visible())
        objects->ProjectInformationDocument->Refresh();
}

// Hands the two to the environment's main window.
inline void ReportTarnwickIn(MainWindow& window) {
    window.SetCommandReport([&window] { return TarnwickCommandReport(window.AddIns()); });
    window.SetProjectChanged([&window] { TarnwickProjectChanged(window.AddIns()); });
}

} // namespace tnwk::ide
