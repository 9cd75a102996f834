// Renders the add-in's dialogs to PNG files: the Options dialog (both tabs),
// the About box (also during its credits run) and the Run-Time Error dialog.
//   tnwk_screenshots OUTPUT_FOLDER
// Runs on any Qt platform; scripts/screenshots.sh uses the offscreen one. The
// window frame is drawn here in the style's colours, since an offscreen
// window has none.
#include "about/frmAbout.h"
#include "forms/QtBridge.h"
#include "forms/QtUi.h"
#include "generator/dialog/frmOptions.h"
#include "shell/runtime/App.h"
#include "shell/runtime/Err.h"
#include "support_form/dialog/frmErrMnDialog.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QStyleOptionTitleBar>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

using namespace tnwk;
using namespace tnwk::forms;

namespace {

// The window as a desktop would show it: a title bar and a thin frame.
QImage Framed(QWidget* w) {
    QCoreApplication::processEvents();
    const QPixmap client = w->grab();
    const int border = 4;
    const int title = 24;
    QImage out(client.width() + 2 * border, client.height() + title + border * 2,
               QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    QPainter p(&out);
    const QPalette pal = QApplication::palette();
    p.fillRect(out.rect(), pal.color(QPalette::Window).darker(115));
    p.setPen(pal.color(QPalette::Shadow));
    p.drawRect(out.rect().adjusted(0, 0, -1, -1));

    QStyleOptionTitleBar bar;
    bar.rect = QRect(border, border, client.width(), title);
    bar.text = w->windowTitle();
    bar.palette = pal;
    bar.state = QStyle::State_Active | QStyle::State_Enabled;
    bar.titleBarState = Qt::WindowActive;
    bar.titleBarFlags = w->windowFlags();
    bar.subControls = QStyle::SC_TitleBarLabel |
                      (w->windowFlags() & Qt::WindowCloseButtonHint ? QStyle::SC_TitleBarCloseButton
                                                                    : QStyle::SC_None);
    bar.icon = QIcon(PixmapOf(Picture{"TARNWICK"}));
    bar.subControls |= QStyle::SC_TitleBarSysMenu;
    p.translate(0, 0);
    QApplication::style()->drawComplexControl(QStyle::CC_TitleBar, &bar, &p);
    p.drawPixmap(border, border + title, client);
    return out;
}

bool Save(QWidget* w, const QString& folder, const char* name) {
    const QString path = QDir(folder).filePath(QString::fromLatin1(name) + ".png");
    if (!Framed(w).save(path)) {
        std::fprintf(stderr, "screenshots: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tnwk_screenshots OUTPUT_FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "screenshots: cannot create %s\n", argv[1]);
        return 1;
    }
    // The options as a fresh installation has them, whatever this user stored.
    QTemporaryDir config;
    ::setenv("XDG_CONFIG_HOME", qPrintable(config.path()), 1);
    SetUi(std::make_unique<QtUi>());
    bool ok = true;

    frmOptions options;
    options.Show();
    ok &= Save(WidgetOf(options), folder, "options-general");
    options.prpMain.tabMain.SelectTab(2);
    ok &= Save(WidgetOf(options), folder, "options-code-generation");
    options.Hide();

    frmAbout about;
    about.Show();
    ok &= Save(WidgetOf(about), folder, "about");
    about.Credits.Navigate();
    for (int i = 0; i < 100; ++i)
        about.TimerLabel_Timer();
    ok &= Save(WidgetOf(about), folder, "about-credits");
    about.Unload();

    // The report as the example's program shows it: "Runtime Error in Project:Ledger".
    App().EXEName = "Ledger";
    frmErrMn& form = SupportForm();
    form.AddCall("modLedger![Sub PostEntries]");
    form.AddCall("modLedger![Function Balance]");
    form.AddArgumentsNames({Variant("Account"), Variant("Month")});
    form.AddArgumentsValues({Variant("4711 Cash"), Variant(std::int16_t{3})});
    form.AddVariablesNames({Variant("Total")});
    form.AddVariablesValues({Variant(0L)});
    Err().Set(VBError(11, "Division by zero", "Ledger", 0, 120));
    frmErrMnDialog dialog(form);
    dialog.txtOutput.SetText([&] {
        Text joined;
        const auto lines = form.BuildReport("modLedger", "Function Balance");
        for (size_t i = 0; i < lines.size(); ++i)
            joined += (i ? "\r\n" : "") + lines[i];
        return joined;
    }());
    dialog.Show();
    ok &= Save(WidgetOf(dialog), folder, "run-time-error");
    dialog.Hide();
    return ok ? 0 : 1;
}
