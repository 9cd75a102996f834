#include "generator/clsCodeGenerator.h"

#include "analysis/clsCodeModule.h"
#include "platform/Parallel.h"
#include "shell/runtime/AsciiCase.h"
#include "shell/runtime/Err.h"
#include "shell/runtime/ErrorTrap.h"
#include "shell/runtime/StringTable.h"
#include "shell/runtime/UiServices.h"
#include "support_form/frmErrMn.h"
#include "util/modUtil.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace tnwk {

namespace {

// While a listener handles a component or a procedure, the support form's
// call stack names it, so that an error report of the add-in's own says what
// it was working on ("Module1", "Module1![Main]").
// Running out of memory meanwhile names the component's file.
class WorkingOn {
public:
    WorkingOn(frmErrMn* form, const Text& entry, const vbide::VBComponent& component)
        : memory_(FileOrName(component)) {
        if (form) entry_.emplace(*form, entry);
    }
    WorkingOn(const WorkingOn&) = delete;
    WorkingOn& operator=(const WorkingOn&) = delete;

private:
    static Text FileOrName(const vbide::VBComponent& component) {
        const Text file = component.FileNames(1);
        return file.empty() ? component.Name() : file;
    }
    OutOfMemoryContext memory_;
    std::optional<CallStackEntry> entry_;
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
        Environment->SetThis(environment_);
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
                WorkingOn context(form_, component->Name(), *component);
                Raise([&](CodeGeneratorEvents& l) { l.OnProcessComponent(component, isAdd_); });
            });
            trap([&] {
                auto component = Environment->This()->SelectedVBComponent();
                WorkingOn context(form_, ProcedureEntry(*component, *proc->This()), *component);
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
        // Counted after Start, so that a component a Start listener adds is
        // counted (and walked) too.
        std::shared_ptr<vbide::VBComponents> components;
        long count = 0;
        trap([&] {
            components = ActiveProject->This()->VBComponents();
            count = components->Count();
        });
        trap([&] {
            if (componentScope_.empty()) {
                Display().SetMax(ActiveProject->SymbolCount());
                return;
            }
            long steps = 0;
            for (long i = 1; i <= count; ++i) {
                const auto c = components->Item(i);
                if (InScope(*c) && c->CodeModule()) steps += c->CodeModule()->Members()->Count();
            }
            Display().SetMax(steps);
        });
        long first = 1;
        if (parallel_) trap([&] { first = WalkInParallel(components, count); });
        for (long i = first; i <= count && !trap.Left(); ++i) {
            if (cancelled_) continue;
            std::shared_ptr<vbide::VBComponent> component;
            bool hasCode = false;
            trap([&] {
                component = components->Item(i);
                hasCode = component->CodeModule() != nullptr && InScope(*component);
            });
            if (!hasCode) continue;
            trap([&] {
                WorkingOn context(form_, component->Name(), *component);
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
        if (stepsShown_ > 0)
            --stepsShown_;
        else
            trap([&] { Display().Step(); });
        trap([&] {
            const vbide::vbext_MemberType type = member->Type();
            if (type != vbide::vbext_mt_Method && type != vbide::vbext_mt_Property) return;
            if (!proc) proc = std::make_unique<clsProc>();
            WorkingOn context(form_, ProcedureEntry(*component, *member), *component);
            proc->Code = code;
            proc->SetThis(member);
            Raise([&](CodeGeneratorEvents& l) { l.OnProcessProcedure(component, *proc, isAdd_); });
        });
    }
}

bool clsCodeGenerator::InScope(const vbide::VBComponent& c) const {
    return componentScope_.empty() || EqualsNoCase(c.Name(), componentScope_);
}

namespace {

// One component of a parallel walk.
struct ComponentJob {
    long Index = 0; // in the project's components
    std::shared_ptr<vbide::VBComponent> Component;
    std::shared_ptr<vbide::CodeModule> Code;
    std::vector<std::unique_ptr<CodeGeneratorEvents>> Parts; // one per listener
    std::shared_ptr<const void> Before;                      // the code before the walk
    long Steps = 0;                                          // shown for it
    enum class State { Waiting, Walked, Failed } Now = State::Waiting;
};

// What the walking threads share, under `lock`.
struct WalkState {
    std::mutex lock;
    std::condition_variable changed;
    size_t running = 0;     // threads still walking
    size_t firstFailed = 0; // the first job whose walk failed; the job count when none did
    size_t joined = 0;      // jobs before this one are walked and joined
};

} // namespace

long clsCodeGenerator::WalkInParallel(const std::shared_ptr<vbide::VBComponents>& components,
                                      long count) {
    const std::vector<CodeGeneratorEvents*> listeners = listeners_;
    std::vector<ComponentJob> jobs;
    for (long i = 1; i <= count; ++i) {
        ComponentJob job;
        job.Index = i;
        job.Component = components->Item(i);
        job.Code = job.Component->CodeModule();
        if (!job.Code || !InScope(*job.Component)) continue;
        for (CodeGeneratorEvents* l : listeners) {
            job.Parts.push_back(l->ForComponent());
            if (!job.Parts.back()) return 1; // a listener that walks on this thread only
        }
        jobs.push_back(std::move(job));
    }
    if (jobs.size() < 2) return 1;

    // Components that share a code module (one file listed twice) are walked
    // by one thread, one after the other, in their order.
    std::vector<std::vector<size_t>> pieces;
    {
        std::unordered_map<const vbide::CodeModule*, size_t> pieceOf;
        for (size_t k = 0; k < jobs.size(); ++k) {
            const auto [at, added] = pieceOf.try_emplace(jobs[k].Code.get(), pieces.size());
            if (added) pieces.emplace_back();
            pieces[at->second].push_back(k);
        }
    }

    WalkState state;
    state.firstFailed = jobs.size();
    std::atomic<size_t> nextPiece{0};
    std::atomic<long> steps{0};
    const bool add = isAdd_;

    // The display, from the calling thread: the steps the walk made so far,
    // the member this thread began last, and a chance for Cancel. With
    // `wait`, first waits a moment for the helpers to finish; true once they
    // have.
    ErrorTrap trap(kModule, "Function ProcessCodeModule");
    Text processing;
    trap([&] { processing = LoadResString(20008); });
    long shown = 0;
    Text latest, latestShown;
    const auto refresh = [&](bool wait) {
        bool done = false;
        {
            std::unique_lock<std::mutex> hold(state.lock);
            if (wait)
                state.changed.wait_for(hold, std::chrono::milliseconds(25),
                                       [&] { return state.running == 0; });
            done = state.running == 0;
        }
        for (const long now = steps.load(); shown < now && !trap.Left(); ++shown)
            trap([&] { Display().Step(); });
        if (latest != latestShown) {
            trap([&] { Display().SetText(0, FormatString("%s %s", {processing, latest})); });
            latestShown = latest;
        }
        trap([] { DoEvents(); });
        return done;
    };

    // One component's walk by its parts; false when it met an error, which
    // is then to be reported by walking it again on the calling thread. The
    // parts hear their events with error reports deferred; on the calling
    // thread the display is refreshed between members, as on one thread.
    const auto walk = [&](ComponentJob& job, bool onCaller) {
        bool failed = false;
        const auto heard = [&](auto&& events) {
            if (failed) return;
            try {
                DeferErrorReports deferring;
                events();
                failed = deferring.Happened();
            } catch (...) {
                failed = true;
            }
        };
        bool a = add;
        bool entire = false;
        heard([&] {
            for (auto& part : job.Parts)
                part->OnProcessComponent(job.Component, a);
        });
        std::shared_ptr<vbide::Members> members;
        long n = 0;
        heard([&] {
            members = job.Code->Members();
            n = members->Count();
        });
        std::unique_ptr<clsProc> proc;
        for (long j = 1; j <= n && !cancelled_ && !failed; ++j) {
            heard([&] {
                if (j > members->Count()) return;
                const std::shared_ptr<vbide::Member> member = members->Item(j);
                if (onCaller) latest = member->Name();
                steps.fetch_add(1, std::memory_order_relaxed);
                ++job.Steps;
                const vbide::vbext_MemberType type = member->Type();
                if (type != vbide::vbext_mt_Method && type != vbide::vbext_mt_Property) return;
                if (!proc) proc = std::make_unique<clsProc>();
                proc->Code = job.Code;
                proc->SetThis(member);
                for (auto& part : job.Parts)
                    part->OnProcessProcedure(job.Component, *proc, a);
            });
            if (onCaller) refresh(false);
        }
        heard([&] {
            for (auto& part : job.Parts)
                part->OnDone(entire, a);
        });
        return !failed;
    };

    // Joins the parts of every walked job that no earlier one holds back,
    // and lets go of their checkpoints. Under state.lock.
    const auto joinWalked = [&] {
        for (; state.joined < state.firstFailed &&
               jobs[state.joined].Now == ComponentJob::State::Walked;
             ++state.joined) {
            ComponentJob& job = jobs[state.joined];
            for (size_t l = 0; l < listeners.size(); ++l)
                listeners[l]->Join(*job.Parts[l]);
            job.Parts.clear();
            job.Before.reset();
        }
    };

    // Walks piece `p` and every piece not yet taken.
    const auto walkPieces = [&](size_t p, bool onCaller) {
        for (; p < pieces.size(); p = nextPiece.fetch_add(1)) {
            for (size_t k : pieces[p]) {
                {
                    const std::lock_guard<std::mutex> hold(state.lock);
                    if (cancelled_ || k > state.firstFailed) break;
                }
                ComponentJob& job = jobs[k];
                bool walked = false;
                try {
                    job.Before = vbide::Engine(*job.Code).Checkpoint();
                    walked = job.Before && walk(job, onCaller);
                } catch (...) {
                }
                const std::lock_guard<std::mutex> hold(state.lock);
                job.Now = walked ? ComponentJob::State::Walked : ComponentJob::State::Failed;
                if (!walked) state.firstFailed = std::min(state.firstFailed, k);
                joinWalked();
                if (!walked) break; // the rest of this piece comes after it
            }
        }
    };

    // This thread walks too, beginning with the first piece (so that a
    // project of one large module is walked where it was read, in the same
    // heap); between its members, and once it is done, it keeps the display
    // going and hears Cancel.
    const size_t helpers = std::min(platform::WorkerCount(), pieces.size()) - 1;
    state.running = helpers;
    const size_t first = nextPiece.fetch_add(1);
    platform::RunBeside(
        helpers,
        [&](size_t) {
            walkPieces(nextPiece.fetch_add(1), false);
            const std::lock_guard<std::mutex> hold(state.lock);
            --state.running;
            state.changed.notify_all();
        },
        [&] {
            walkPieces(first, true);
            while (!refresh(true)) {
            }
        });

    // What was walked after the first job still to be walked (a failed one,
    // or one a failure kept from its turn) is put back, latest first, and
    // walked again below.
    size_t resume = 0;
    while (resume < jobs.size() && jobs[resume].Now == ComponentJob::State::Walked)
        ++resume;
    if (cancelled_) {
        // As on one thread, what was walked stays walked, and counts.
        for (size_t k = state.joined; k < jobs.size(); ++k)
            if (jobs[k].Now == ComponentJob::State::Walked)
                for (size_t l = 0; l < listeners.size(); ++l)
                    listeners[l]->Join(*jobs[k].Parts[l]);
        return count + 1;
    }
    if (resume == jobs.size()) return count + 1;
    for (const std::vector<size_t>& piece : pieces)
        for (auto k = piece.rbegin(); k != piece.rend(); ++k)
            if (*k >= resume && jobs[*k].Before)
                vbide::Engine(*jobs[*k].Code).Restore(jobs[*k].Before);
    // The display has counted their members already.
    for (size_t k = resume; k < jobs.size(); ++k)
        stepsShown_ += jobs[k].Steps;
    return jobs[resume].Index;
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
