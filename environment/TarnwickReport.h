// What the Tarnwick Add-In's last command did, for the environment's Changes
// window and status bar: read from the add-in's inserter. Only the program and
// the tests that link the add-in include this.
#pragma once

#include "environment/MainWindow.h"
#include "generator/clsErrorHandler.h"

namespace tnwk::ide {

inline MainWindow::CommandReport TarnwickCommandReport() {
    MainWindow::CommandReport report;
    if (!gErrorHandler) return report;
    report.Procedures = gErrorHandler->ProceduresChanged();
    for (const GenerationWarning& w : gErrorHandler->Warnings())
        report.Warnings.push_back({w.Component, w.Procedure, w.Line, w.Message});
    return report;
}

} // namespace tnwk::ide
