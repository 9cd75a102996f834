// tnwk-ide [--codepage NAME] [PROJECT.vbp | GROUP.vbg]
//
// The desktop development environment: opens the project, connects the
// add-ins of its add-in list (the Tarnwick Add-In among them) and runs until
// the main window closes.
#include "environment/Arguments.h"
#include "environment/EnvironmentUi.h"
#include "environment/MainWindow.h"
#include "environment/TarnwickReport.h"
#include "platform/Startup.h"
#include "shell/addin/AddInServer.h"
#include "support_form/dialog/frmErrMnDialog.h"
#include "support_form/frmErrMn.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    tnwk::platform::PrepareHeapForProjects();
    QApplication app(argc, argv);
    QApplication::setApplicationName("tnwk-ide");

    const tnwk::ide::Arguments args = tnwk::ide::ParseArguments(QApplication::arguments().mid(1));
    if (args.Help) {
        std::printf("%s\n", tnwk::ide::kUsage);
        return 0;
    }
    if (!args.Error.isEmpty()) {
        std::fprintf(stderr, "tnwk-ide: %s\n%s\n", qPrintable(args.Error), tnwk::ide::kUsage);
        return 2;
    }
    const QString& project = args.Project;
    const QString& codePage = args.CodePage;

    // The add-in's own error reports are logged in the user's state folder:
    // the add-in's folder may be a source tree or a read-only share.
    tnwk::frmErrMn::LogInStateFolder();
    tnwk::SetUi(std::make_unique<tnwk::ide::EnvironmentUi>());
    tnwk::SupportForm().SetPresenter(std::make_shared<tnwk::QtReportPresenter>());
    tnwk::com::Registry& registry = tnwk::com::ClassRegistry();
    tnwk::RegisterAddInServer(registry);

    int status = 0;
    {
        tnwk::ide::MainWindow window(registry);
        window.SetCodePage(codePage.toStdString());
        tnwk::ide::ReportTarnwickIn(window);
        window.show();
        if (!project.isEmpty()) window.OpenProject(project);
        window.ConnectAddInsAtStartup();
        status = QApplication::exec();
    }
    // The add-ins' servers stop while the toolkit still exists (what their
    // connections made went at their disconnection, with the window).
    registry.UnloadAll();
    tnwk::SupportForm().SetPresenter(std::make_shared<tnwk::TerminalReportPresenter>());
    tnwk::SetUi(std::make_unique<tnwk::TerminalUi>()); // the Qt services go with the application
    return status;
}
