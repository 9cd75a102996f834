// Renders the add-in's dialogs to PNG files: the Options dialog (both tabs),
// the About box (also during its credits run) and the Run-Time Error dialog.
//   tnwk_screenshots OUTPUT_FOLDER
// Runs on any Qt platform; scripts/screenshots.sh uses the offscreen one.
#include "about/frmAbout.h"
#include "forms/QtUi.h"
#include "forms/Screenshot.h"
#include "generator/dialog/frmOptions.h"
#include "platform/Process.h"
#include "shell/runtime/App.h"
#include "shell/runtime/Err.h"
#include "support_form/dialog/frmErrMnDialog.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

using namespace tnwk;
using namespace tnwk::forms;

namespace {

bool Save(const Form& form, const std::filesystem::path& folder, const char* name) {
    const std::filesystem::path path = folder / (std::string(name) + ".png");
    if (!SaveFramedPicture(form, path.string())) {
        std::fprintf(stderr, "screenshots: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

// A fresh settings folder, so that the options show as a new installation has
// them whatever this user stored; removed at exit.
struct FreshConfig {
    std::filesystem::path dir;
    FreshConfig() {
        char name[] = "/tmp/tnwk-screenshots-XXXXXX";
        if (::mkdtemp(name)) dir = name;
        if (!dir.empty()) platform::SetEnv("XDG_CONFIG_HOME", dir.string());
    }
    ~FreshConfig() {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
};

int Render(const std::filesystem::path& folder) {
    FreshConfig config;
    SetUi(std::make_unique<QtUi>());
    bool ok = true;

    frmOptions options;
    options.Show();
    ok &= Save(options, folder, "options-general");
    options.prpMain.tabMain.SelectTab(2);
    ok &= Save(options, folder, "options-code-generation");
    options.Hide();

    frmAbout about;
    about.Show();
    ok &= Save(about, folder, "about");
    about.Credits.Navigate();
    for (int i = 0; i < 100; ++i)
        about.TimerLabel_Timer();
    ok &= Save(about, folder, "about-credits");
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
    ok &= Save(dialog, folder, "run-time-error");
    dialog.Hide();
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tnwk_screenshots OUTPUT_FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "screenshots: cannot create %s\n", argv[1]);
        return 1;
    }
    return RunWithWindowSystem(argc, argv, [&] { return Render(folder); });
}
