// tnwk-ide-screenshot PROJECT.vbp OUTPUT_DIR
//
// Pictures of tnwk-ide for the documentation: the environment on a project
// with both tool windows of the Tarnwick Add-In docked, taken while
// "InsertAll" runs (ide-running.png) and after it (ide-after.png). The
// project is changed in memory only; nothing is saved. Run it on the
// offscreen platform (QT_QPA_PLATFORM=offscreen) with a scratch
// XDG_CONFIG_HOME.
#include "environment/EnvironmentUi.h"
#include "environment/MainWindow.h"
#include "environment/TarnwickReport.h"
#include "project_info/window/docProjectInformation.h"
#include "shell/addin/AddInObjects.h"
#include "shell/addin/AddInServer.h"
#include "shell/addin/docMain.h"
#include "shell/runtime/App.h"
#include "shell/runtime/Settings.h"
#include "support_form/frmErrMn.h"

#include <QApplication>
#include <QDockWidget>
#include <QPixmap>
#include <QTimer>

#include <cstdio>
#include <filesystem>

namespace {

bool Grab(QWidget& window, const QString& file) {
    QApplication::processEvents();
    const bool ok = window.grab().save(file, "PNG");
    std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "wrote" : "cannot write", qPrintable(file));
    return ok;
}

// Reports of the add-in go to standard error: the pictures must not wait
// for a dialog.
class PrintedReports : public tnwk::ReportPresenter {
public:
    int ShowModal(tnwk::frmErrMn&, const tnwk::Text& text) override {
        std::fprintf(stderr, "%s\n", text.c_str());
        return 0;
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: tnwk-ide-screenshot PROJECT.vbp OUTPUT_DIR\n");
        return 2;
    }
    const QString project = QString::fromLocal8Bit(argv[1]), out = QString::fromLocal8Bit(argv[2]);

    auto ui = std::make_unique<tnwk::ide::EnvironmentUi>();
    tnwk::ide::EnvironmentUi& env = *ui;
    env.Answer = [](const tnwk::Text&, long style, const tnwk::Text&) {
        return tnwk::DefaultAnswer(style);
    };
    tnwk::SetUi(std::move(ui));
    tnwk::SupportForm().SetPresenter(std::make_shared<PrintedReports>());
    tnwk::com::Registry& registry = tnwk::com::ClassRegistry();
    tnwk::RegisterAddInServer(registry);
    // Both tool windows shown at connection.
    tnwk::SaveSetting(tnwk::App().Title, "Settings", "DisplayOnConnect", "1");
    tnwk::SaveSetting(tnwk::App().Title, "Settings", "ProjectInformationVisible", "1");

    int status = 0;
    {
        tnwk::ide::MainWindow window(registry);
        window.resize(1180, 720);
        window.SetCommandReport(
            [&window] { return tnwk::ide::TarnwickCommandReport(window.AddIns()); });
        window.show();
        if (!window.OpenProject(project)) return 1;
        window.ConnectAddInsAtStartup();
        for (const auto& c : window.Components())
            if (c->Name() == "modMain") window.OpenCodeWindow(*c);
        QApplication::processEvents();

        const auto objects = tnwk::ide::TarnwickObjects(window.AddIns());
        tnwk::docMain& main = tnwk::Ref(tnwk::Ref(objects).MainDocument);
        bool taken = false;
        env.BeforeEvents = [&] {
            // Half way through the walk of the members: the bar, its caption
            // and Cancel show.
            if (taken || main.pbrMain.Caption().rfind("Processing:", 0) != 0 ||
                main.pbrMain.Value() * 2 < main.pbrMain.Max())
                return;
            taken = true;
            if (!Grab(window, out + "/ide-running.png")) status = 1;
        };
        main.tbrMain.Button("InsertAll").PerformClick();
        env.BeforeEvents = nullptr;
        tnwk::Ref(objects->ProjectInformationDocument).Refresh();
        if (!taken || !Grab(window, out + "/ide-after.png")) status = 1;
        // Once the command has returned: the Changes window with modMain's diff.
        for (int i = 0; i < 100 && !window.ChangesDock()->isVisible(); ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        window.Changes()->SelectFile(std::filesystem::path(project.toStdString()).parent_path() /
                                     "modMain.bas");
        window.ChangesDock()->resize(window.width(), 300);
        window.resizeDocks({window.ChangesDock()}, {300}, Qt::Vertical);
        QApplication::processEvents();
        if (!window.ChangesDock()->isVisible() || !Grab(window, out + "/ide-changes.png"))
            status = 1;
        // The window goes without asking: the changes are dropped, unsaved.
        window.ShutDownAddIns();
    }
    registry.UnloadAll();
    tnwk::SupportForm().SetPresenter(std::make_shared<tnwk::TerminalReportPresenter>());
    tnwk::SetUi(std::make_unique<tnwk::TerminalUi>()); // the Qt services go with the application
    return status;
}
