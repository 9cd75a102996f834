// tnwk-ide-bench PROJECT.vbp
//
// How responsive tnwk-ide stays on a big project: opens the project and runs
// the Tarnwick Add-In's "InsertAll" on it as a click on its toolbar would,
// while a 10 ms timer records the longest time between two of its ticks (the
// longest time no event was delivered and nothing could repaint). Prints one
// line per phase:
//
//   open    wall_ms=... longest_gap_ms=... ticks=...
//   insert  wall_ms=... command_ms=... longest_gap_ms=... ticks=... doevents=...
//           procedures=...
//
// wall_ms of insert runs until the Changes window shows what the command did;
// command_ms until the command returns.
// The project is changed in memory only; nothing is saved. Run it on the
// offscreen platform (QT_QPA_PLATFORM=offscreen) with a scratch
// XDG_CONFIG_HOME.
#include "environment/EnvironmentUi.h"
#include "environment/MainWindow.h"
#include "environment/TarnwickReport.h"
#include "platform/Startup.h"
#include "shell/addin/AddInObjects.h"
#include "shell/addin/AddInServer.h"
#include "shell/addin/docMain.h"
#include "shell/runtime/App.h"
#include "shell/runtime/Settings.h"
#include "support_form/frmErrMn.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Reports of the add-in go to standard error: the run must not wait for a
// dialog.
class PrintedReports : public tnwk::ReportPresenter {
public:
    int ShowModal(tnwk::frmErrMn&, const tnwk::Text& text) override {
        std::fprintf(stderr, "%s\n", text.c_str());
        return 0;
    }
};

// The longest time between two ticks of a 10 ms timer since the last Reset.
class GapProbe {
public:
    GapProbe() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        clock_.start();
        timer_.start();
    }
    void Reset() {
        last_ = clock_.elapsed();
        longest_ = 0;
        ticks_ = 0;
    }
    qint64 Longest() const { return longest_; }
    long Ticks() const { return ticks_; }

private:
    void Tick() {
        const qint64 now = clock_.elapsed();
        longest_ = std::max(longest_, now - last_);
        last_ = now;
        ++ticks_;
    }
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0, longest_ = 0;
    long ticks_ = 0;
};

// Runs `step` from the event loop and returns its wall time in milliseconds,
// once `done` holds and the probe has ticked after it.
qint64 RunPhase(GapProbe& probe, const std::function<void()>& step,
                const std::function<bool()>& done) {
    QElapsedTimer wall;
    QEventLoop loop;
    qint64 ms = -1;
    probe.Reset();
    QTimer::singleShot(0, [&] {
        wall.start();
        step();
    });
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (ms < 0 && wall.isValid() && done()) ms = wall.elapsed();
        // One tick after the end, so that the gap that the end closes counts.
        if (ms >= 0 && probe.Ticks() > 0 && wall.elapsed() > ms + 20) loop.quit();
    });
    poll.start();
    loop.exec();
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    tnwk::platform::PrepareHeapForProjects(); // as tnwk-ide does
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tnwk-ide-bench PROJECT.vbp\n");
        return 2;
    }
    const QString project = QString::fromLocal8Bit(argv[1]);

    auto ui = std::make_unique<tnwk::ide::EnvironmentUi>();
    tnwk::ide::EnvironmentUi& env = *ui;
    env.Answer = [](const tnwk::Text&, long style, const tnwk::Text&) {
        return tnwk::DefaultAnswer(style);
    };
    long doEvents = 0;
    env.BeforeEvents = [&] { ++doEvents; };
    tnwk::SetUi(std::move(ui));
    tnwk::SupportForm().SetPresenter(std::make_shared<PrintedReports>());
    tnwk::com::Registry& registry = tnwk::com::ClassRegistry();
    tnwk::RegisterAddInServer(registry);
    tnwk::SaveSetting(tnwk::App().Title, "Settings", "DisplayOnConnect", "1");

    int status = 0;
    {
        tnwk::ide::MainWindow window(registry);
        window.SetCommandReport(
            [&window] { return tnwk::ide::TarnwickCommandReport(window.AddIns()); });
        window.show();
        window.ConnectAddInsAtStartup();
        GapProbe probe;

        bool opened = false;
        const qint64 openMs = RunPhase(
            probe, [&] { opened = window.OpenProject(project); },
            [&] { return window.HasProject(); });
        std::printf("open    wall_ms=%lld longest_gap_ms=%lld ticks=%ld\n",
                    static_cast<long long>(openMs), static_cast<long long>(probe.Longest()),
                    probe.Ticks());
        if (!opened || !window.HasProject()) return 1;

        const auto objects = tnwk::ide::TarnwickObjects(window.AddIns());
        tnwk::docMain& main = tnwk::Ref(tnwk::Ref(objects).MainDocument);
        bool finished = false;
        qint64 commandMs = -1;
        doEvents = 0;
        const qint64 insertMs = RunPhase(
            probe,
            [&] {
                QElapsedTimer command;
                command.start();
                main.tbrMain.Button("InsertAll").PerformClick();
                commandMs = command.elapsed();
                finished = true;
            },
            // As the user sees it: until the Changes window shows what it did.
            [&] { return finished && window.ChangesDock()->isVisible(); });
        const auto report = tnwk::ide::TarnwickCommandReport(window.AddIns());
        std::printf("insert  wall_ms=%lld command_ms=%lld longest_gap_ms=%lld ticks=%ld "
                    "doevents=%ld procedures=%ld\n",
                    static_cast<long long>(insertMs), static_cast<long long>(commandMs),
                    static_cast<long long>(probe.Longest()), probe.Ticks(), doEvents,
                    report.Procedures);
        std::fflush(stdout);
        if (report.Procedures <= 0) status = 1;
        // The window goes without asking: the changes are dropped, unsaved.
        window.ShutDownAddIns();
    }
    registry.UnloadAll();
    tnwk::SupportForm().SetPresenter(std::make_shared<tnwk::TerminalReportPresenter>());
    tnwk::SetUi(std::make_unique<tnwk::TerminalUi>());
    return status;
}
