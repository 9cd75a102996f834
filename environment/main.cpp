// tnwk-ide [--code-page NAME] [PROJECT.vbp | GROUP.vbg]
//
// The desktop development environment: opens the project, connects the
// add-ins of its add-in list (the Tarnwick Add-In among them) and runs until
// the main window closes.
#include "environment/EnvironmentUi.h"
#include "environment/MainWindow.h"
#include "shell/AddInServer.h"
#include "support_form/dialog/frmErrMnDialog.h"
#include "support_form/frmErrMn.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("tnwk-ide");

    QString project, codePage = "windows-1252";
    const QStringList args = QApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            std::printf("usage: tnwk-ide [--code-page NAME] [PROJECT.vbp | GROUP.vbg]\n");
            return 0;
        }
        if (args[i] == "--code-page" && i + 1 < args.size()) {
            codePage = args[++i];
        } else if (args[i].startsWith('-') || !project.isEmpty()) {
            std::fprintf(stderr, "tnwk-ide: unexpected argument %s\n", qPrintable(args[i]));
            std::fprintf(stderr, "usage: tnwk-ide [--code-page NAME] [PROJECT.vbp | GROUP.vbg]\n");
            return 2;
        } else {
            project = args[i];
        }
    }

    tnwk::SetUi(std::make_unique<tnwk::ide::EnvironmentUi>());
    tnwk::SupportForm().SetPresenter(std::make_shared<tnwk::QtReportPresenter>());
    tnwk::com::Registry& registry = tnwk::com::ClassRegistry();
    tnwk::RegisterAddInServer(registry);

    int status = 0;
    {
        tnwk::ide::MainWindow window(registry);
        window.SetCodePage(codePage.toStdString());
        window.show();
        if (!project.isEmpty()) window.OpenProject(project);
        window.ConnectAddInsAtStartup();
        status = QApplication::exec();
    }
    // The add-in's objects go while the toolkit still exists.
    registry.UnloadAll();
    tnwk::SupportForm().SetPresenter(std::make_shared<tnwk::TerminalReportPresenter>());
    tnwk::SetUi(std::make_unique<tnwk::TerminalUi>()); // the Qt services go with the application
    return status;
}
