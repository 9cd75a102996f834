#include "vb6/AddInCommands.h"
#include "vb6/ComModel.h"
#include "vb6/Win32Ui.h"

#include "generator/Engine.h"
#include "generator/ProgressDisplay.h"
#include "shell/runtime/App.h"
#include "shell/runtime/Err.h"
#include "shell/runtime/StringTable.h"

#include <exception>
#include <memory>
#include <string>

namespace tnwk::vb6 {

namespace {

// Shows nothing; the environment's own window stays usable meanwhile. The
// add-in's progress window (and its Cancel) replaces it.
class SilentProgress : public ProgressDisplay {
public:
    void Progressing(bool&) override {}
    void SetText(std::int16_t, const Variant&) override {}
    void SetMax(long) override {}
    void Step() override {}
};

// The environment's main window, to own the boxes; null when it does not
// answer (the box then has no owner, which is no reason to fail).
HWND MainWindowOf(const ComRef<IDispatch>& vbe) {
    try {
        Dispatcher main(Dispatcher(vbe).Get(L"MainWindow").AsObject());
        return reinterpret_cast<HWND>(static_cast<LONG_PTR>(main.Get(L"hWnd").AsLong()));
    } catch (const DispatchError&) {
        return nullptr;
    }
}

constexpr std::size_t kWarningsShown = 10;

// What a generation command did, as the command line says it, without the
// files (the environment holds the edits until the user saves).
Text Summary(const Text& name, const CommandReport& report, bool built) {
    if (report.Cancelled) return name + " cancelled; nothing was written.";
    if (report.ErrorReports > 0) return name + ": an error was reported; nothing was written.";
    const long procedures = report.ProceduresChanged;
    Text s =
        name + ": " + std::to_string(procedures) + (procedures == 1 ? " procedure" : " procedures");
    if (report.ProcedureNamesChanged != procedures)
        s += " (" + std::to_string(report.ProcedureNamesChanged) + " counting a property once)";
    s += " changed.";
    if (!built) s += "\r\n" + LoadResString(20502);
    const std::size_t n = report.Warnings.size();
    if (n > 0) {
        s += "\r\n\r\n" + std::to_string(n) + (n == 1 ? " warning:" : " warnings:");
        for (std::size_t i = 0; i < n && i < kWarningsShown; ++i)
            s += "\r\n" + report.Warnings[i].Message;
        if (n > kWarningsShown) s += "\r\n...";
    }
    return s;
}

Text Generate(const ComRef<IDispatch>& vbe, UINT codePage, GenerationCommand command,
              const Text& name) {
    const auto environment = std::make_shared<ComVBE>(vbe, codePage);
    CommandContext context(environment);
    context.SetPresenter(std::make_shared<MessageBoxReportPresenter>());
    context.Progress = std::make_shared<SilentProgress>();
    // The environment's objects answer on its own thread only.
    context.Parallel = false;
    // A build waits until the edits are in the environment.
    bool buildAsked = false;
    context.BuildProject = [&buildAsked] { buildAsked = true; };
    RunGenerationCommand(context, command);
    const CommandReport& report = context.Report;
    if (report.Cancelled || report.ErrorReports > 0) return Summary(name, report, true);
    environment->Sync();
    bool built = true;
    if (buildAsked) {
        try {
            environment->ActiveVBProject()->MakeCompiledFile();
        } catch (...) {
            built = false;
        }
    }
    return Summary(name, report, built);
}

} // namespace

Text RunAddInCommand(const ComRef<IDispatch>& vbe, AddInCommand command, UINT codePage) {
    // The add-in's folder may be read-only (Program Files) or a build's
    // source tree: its reports are logged in the user's state folder, as
    // tnwk.exe and tnwk-ide log theirs.
    frmErrMn::LogInStateFolder();
    UiScope ui(std::make_unique<Win32Ui>(MainWindowOf(vbe), codePage));
    Text message;
    long icon = vbInformation;
    try {
        long captionId = 0;
        for (const AddInCommandDesign& d : kAddInCommands)
            if (d.Command == command) captionId = d.CaptionId;
        const Text name = LoadResString(captionId);
        switch (command) {
        case AddInCommand::InsertAll:
            message = Generate(vbe, codePage, GenerationCommand::InsertAll, name);
            break;
        case AddInCommand::RemoveAll:
            message = Generate(vbe, codePage, GenerationCommand::RemoveAll, name);
            break;
        case AddInCommand::InsertOne:
            message = Generate(vbe, codePage, GenerationCommand::InsertOne, name);
            break;
        case AddInCommand::RemoveOne:
            message = Generate(vbe, codePage, GenerationCommand::RemoveOne, name);
            break;
        case AddInCommand::SupportForm: {
            // Opens the form's designer, or beeps without one: what the
            // main window's button does.
            CommandContext context(std::make_shared<ComVBE>(vbe, codePage));
            context.SetPresenter(std::make_shared<MessageBoxReportPresenter>());
            FindSupportForm(context, true);
            return {};
        }
        }
    } catch (...) {
        const VBError e = CurrentError(std::current_exception());
        message = "Run-time error " + std::to_string(e.Number) + ":\r\n" + e.Description;
        icon = vbCritical;
    }
    try {
        MsgBox(message, vbOKOnly | icon, App().Title);
    } catch (...) {
        // Nothing is left to tell it with.
    }
    return message;
}

} // namespace tnwk::vb6
