// Insert then remove error handling on arbitrary module text, through the real
// host and the add-in's generator. Properties: no crash, no hang, and removal
// gives the module's bytes back whenever insertion changed them.
#include "FuzzSupport.h"

#include "generator/Engine.h"
#include "generator/GenerationOptions.h"
#include "host/Workspace.h"
#include "shell/runtime/Err.h"
#include "shell/runtime/UiServices.h"
#include "support_form/ScriptedReportPresenter.h"
#include "support_form/frmErrMn.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace tnwk;

// Generate once over the entire project; false when an error was reported.
bool Generate(const std::shared_ptr<vbide::VBE>& environment, bool add,
              const std::shared_ptr<ScriptedReportPresenter>& reports) {
    const size_t before = reports->Shown.size();
    CommandContext context(environment);
    context.SetPresenter(reports);
    RunGenerationCommand(context,
                         add ? GenerationCommand::InsertAll : GenerationCommand::RemoveAll);
    return reports->Shown.size() == before;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const auto reports = [] {
        fuzz::Scratch();
        // Reports of the inputs that raise errors: into the scratch folder,
        // never the source tree the run starts in.
        frmErrMn::LogInStateFolder();
        SetUi(std::make_unique<ScriptedUi>());
        auto r = std::make_shared<ScriptedReportPresenter>();
        SupportForm().SetPresenter(r);
        return r;
    }();
    // The first byte picks the options that change what is inserted.
    static int options = -1;
    if (options != (data[0] & 7)) {
        options = data[0] & 7;
        SaveOption("CommentOut", options & 1);
        SaveOption("UseLineNo", (options >> 1) & 1);
        SaveOption("UseCallStack", (options >> 2) & 1);
        SaveOption("ShowProgress", 0);
    }
    const std::string module(reinterpret_cast<const char*>(data) + 1, size - 1);
    fuzz::WriteScratch("Fuzz.bas", module);
    const auto vbp = fuzz::WriteScratch("Fuzz.vbp", "Type=Exe\r\nModule=Fuzz; Fuzz.bas\r\n");
    std::unique_ptr<host::Workspace> ws;
    try {
        ws = host::Workspace::Open(vbp);
    } catch (const VBError&) {
        return 0; // not a module file: reported, and that is all
    }
    auto component = ws->ActiveProject()->Components().at(0);
    const auto text = [&] { return component->Module()->Source().Serialize(); };
    const std::string original = text();
    if (original != module) std::abort(); // loading alone changes nothing
    const bool inserted = Generate(ws->VBE(), true, reports);
    const std::string after = text();
    if (inserted && after != original) {
        if (!Generate(ws->VBE(), false, reports)) std::abort();
        if (text() != original) {
            std::fprintf(stderr, "removal did not restore the module\n");
            std::abort();
        }
    }
    return 0;
}
