#include "generator/clsCodeGenerator.h"

#include "analysis/clsCodeModule.h"
#include "shell/modMaIN.h"
#include "shell/runtime/AsciiCase.h"
#include "shell/runtime/Err.h"
#include "shell/runtime/StringTable.h"
#include "shell/runtime/UiServices.h"
#include "support_form/ErrorTrap.h"
#include "support_form/frmErrMn.h"
#include "util/modUtil.h"

#include <algorithm>

namespace tnwk {

namespace {

// While a listener handles a component or a procedure, the support form's
// call stack names it, so that an error report of the add-in's own says what
// it was working on ("Module1", "Module1![Main]").
class WorkingOn {
public:
    explicit WorkingOn(const Text& entry) { SupportForm().AddCall(entry); }
    ~WorkingOn() { SupportForm().RemoveLastCall(); }
    WorkingOn(const WorkingOn&) = delete;
    WorkingOn& operator=(const WorkingOn&) = delete;
};

Text ProcedureEntry(const vbide::VBComponent& component, const vbide::Member& member) {
    return component.Name() + "![" + member.Name() + "]";
}

constexpr const char* kModule = "clsCodeGenerator";

} // namespace

clsCodeGenerator::~clsCodeGenerator() {
    if (fProgress_) fProgress_->StopListening(cancelListenerId_);
}

void clsCodeGenerator::SetIsAdd(bool value) {
    ErrorTrap trap(kModule, "Property Let IsAdd");
    trap([&] { isAdd_ = value; });
}

void clsCodeGenerator::SetIsAllProject(bool value) {
    ErrorTrap trap(kModule, "Property Let IsAllProject");
    trap([&] { isAllProject_ = value; });
}

const std::shared_ptr<ProgressDisplay>& clsCodeGenerator::Progress() const {
    return fProgress_;
}

void clsCodeGenerator::SetProgress(std::shared_ptr<ProgressDisplay> display) {
    ErrorTrap trap(kModule, "Property Let Progress");
    trap([&] {
        if (fProgress_) fProgress_->StopListening(cancelListenerId_);
        cancelListenerId_ = 0;
        fProgress_ = std::move(display);
        if (fProgress_)
            cancelListenerId_ = fProgress_->ListenOnCancel([this] { fProgress_OnCancel(); });
    });
}

void clsCodeGenerator::AddListener(CodeGeneratorEvents& listener) {
    listeners_.push_back(&listener);
}

void clsCodeGenerator::RemoveListener(CodeGeneratorEvents& listener) {
    std::erase(listeners_, &listener);
}

bool clsCodeGenerator::Initialize() {
    ErrorTrap trap(kModule, "Function Initialize");
    bool result = false;
    trap([&] {
        Environment = std::make_shared<clsVBInstance>();
        Environment->SetThis(gVBInstance);
    });
    bool active = false;
    trap([&] { active = Environment->ThereIsProjectActive(); });
    if (trap.Left() || !active) return result;
    trap([&] {
        ActiveProject = std::make_shared<clsVBProject>();
        ActiveProject->SetThis(Environment->This()->ActiveVBProject());
    });
    trap([&] { result = true; });
    return result;
}

void clsCodeGenerator::Generate() {
    ErrorTrap trap(kModule, "Function Generate");
    // The walk proper; skipped without a project. OnDone and the final idle
    // switch come in every case.
    [&] {
        bool ready = false;
        trap([&] { ready = Initialize(); });
        if (trap.Left()) return;
        if (!ready) {
            trap([] { Beep(); });
            return;
        }
        trap([&] {
            bool on = true;
            Display().Progressing(on);
        });
        trap([&] { Raise([&](CodeGeneratorEvents& l) { l.Start(isAdd_, isAllProject_); }); });
        if (trap.Left()) return;

        if (!isAllProject_) {
            bool codeActive = false;
            trap([&] { codeActive = Environment->ThereIsCodeModuleActive(); });
            if (trap.Left() || !codeActive) return;
            trap([&] { Display().SetText(0, LoadResString(20006)); });
            auto module = std::make_shared<clsCodeModule>();
            trap([&] { module->SetThis(Environment->This()->ActiveCodePane()->CodeModule()); });
            std::shared_ptr<clsProc> proc;
            trap([&] { proc = module->ActiveProc(); });
            if (trap.Left() || !proc) return;
            // The component is the one selected in the environment, read afresh
            // for each event, not the one the code pane shows.
            trap([&] {
                auto component = Environment->This()->SelectedVBComponent();
                WorkingOn context(component->Name());
                Raise([&](CodeGeneratorEvents& l) { l.OnProcessComponent(component, isAdd_); });
            });
            trap([&] {
                auto component = Environment->This()->SelectedVBComponent();
                WorkingOn context(ProcedureEntry(*component, *proc->This()));
                Raise([&](CodeGeneratorEvents& l) {
                    l.OnProcessProcedure(component, *proc, isAdd_);
                });
            });
            return;
        }

        trap([&] { Display().SetText(0, LoadResString(20007)); });
        trap([&] { Display().SetMax(0); });
        trap([&] {
            bool on = true;
            Display().Progressing(on);
        });
        // Counted after Start, so that a support form added then is counted
        // (and walked) too.
        std::shared_ptr<vbide::VBComponents> components;
        long count = 0;
        trap([&] {
            components = ActiveProject->This()->VBComponents();
            count = components->Count();
        });
        const auto inScope = [&](const vbide::VBComponent& c) {
            return componentScope_.empty() || EqualsNoCase(c.Name(), componentScope_);
        };
        trap([&] {
            if (componentScope_.empty()) {
                Display().SetMax(ActiveProject->SymbolCount());
                return;
            }
            long steps = 0;
            for (long i = 1; i <= count; ++i) {
                const auto c = components->Item(i);
                if (inScope(*c) && c->CodeModule()) steps += c->CodeModule()->Members()->Count();
            }
            Display().SetMax(steps);
        });
        for (long i = 1; i <= count && !trap.Left(); ++i) {
            if (cancelled_) continue;
            std::shared_ptr<vbide::VBComponent> component;
            bool hasCode = false;
            trap([&] {
                component = components->Item(i);
                hasCode = component->CodeModule() != nullptr && inScope(*component);
            });
            if (!hasCode) continue;
            trap([&] {
                WorkingOn context(component->Name());
                Raise([&](CodeGeneratorEvents& l) { l.OnProcessComponent(component, isAdd_); });
            });
            trap([&] { ProcessCodeModule(component); });
        }
    }();
    // A trap left by an earlier answer skips these too, as the member is left.
    trap([&] { Raise([&](CodeGeneratorEvents& l) { l.OnDone(isAllProject_, isAdd_); }); });
    trap([&] {
        bool off = false;
        if (fProgress_) fProgress_->Progressing(off);
    });
}

void clsCodeGenerator::ProcessCodeModule(std::shared_ptr<vbide::VBComponent>& component) {
    ErrorTrap trap(kModule, "Function ProcessCodeModule");
    Text processing;
    trap([&] { processing = LoadResString(20008); });
    std::shared_ptr<vbide::CodeModule> code;
    std::shared_ptr<vbide::Members> members;
    long n = 0;
    trap([&] {
        code = component->CodeModule();
        members = code->Members();
        n = members->Count();
    });
    // Created at the first method or property and re-targeted for every later
    // one; released when this component's walk ends.
    std::unique_ptr<clsProc> proc;
    for (long j = 1; j <= n && !trap.Left(); ++j) {
        bool skip = false;
        trap([&] { skip = j > members->Count() || cancelled_; });
        if (skip) continue;
        std::shared_ptr<vbide::Member> member;
        trap([&] { member = members->Item(j); });
        trap([] { DoEvents(); }); // where a click on Cancel is delivered
        trap([&] { Display().SetText(0, FormatString("%s %s", {processing, member->Name()})); });
        trap([&] { Display().Step(); });
        trap([&] {
            const vbide::vbext_MemberType type = member->Type();
            if (type != vbide::vbext_mt_Method && type != vbide::vbext_mt_Property) return;
            if (!proc) proc = std::make_unique<clsProc>();
            WorkingOn context(ProcedureEntry(*component, *member));
            proc->Code = code;
            proc->SetThis(member);
            Raise([&](CodeGeneratorEvents& l) { l.OnProcessProcedure(component, *proc, isAdd_); });
        });
    }
}

ProgressDisplay& clsCodeGenerator::Display() const {
    // As calling a member of Nothing in Basic: an error the trap reports.
    if (!fProgress_) RaiseError(91, {}, "Object variable or With block variable not set");
    return *fProgress_;
}

void clsCodeGenerator::fProgress_OnCancel() {
    ErrorTrap trap(kModule, "Sub fProgress_OnCancel");
    trap([&] { cancelled_ = true; });
    trap([&] {
        bool off = false;
        Display().Progressing(off);
    });
}

} // namespace tnwk
