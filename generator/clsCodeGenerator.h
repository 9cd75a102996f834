// The generation driver: walks the procedures of the environment's active
// project, or the one procedure under the cursor, and raises an event for each
// code component and each procedure it meets. It changes no source text
// itself; its listeners do the work (the error-handler inserter rewrites, the
// project statistics count).
//
// One driver serves one run: set IsAdd, IsAllProject and Progress, call
// Generate once. A Cancel from the progress display sets a flag that is never
// cleared, so a cancelled driver walks nothing again.
//
// Events, in declared order, every argument by reference: the flags are the
// driver's own IsAdd and IsAllProject members, so a listener sees live values.
#pragma once

#include "analysis/clsProc.h"
#include "analysis/clsVBInstance.h"
#include "analysis/clsVBProject.h"
#include "generator/ProgressDisplay.h"
#include "shell/vbide/VBIDE.h"

#include <atomic>
#include <memory>
#include <vector>

namespace tnwk {

class frmErrMn;

class CodeGeneratorEvents {
public:
    virtual ~CodeGeneratorEvents() = default;
    virtual void Start(bool& Add, bool& EntireProject) = 0;
    virtual void OnProcessProcedure(std::shared_ptr<vbide::VBComponent>& Component, clsProc& Proc,
                                    bool& Add) = 0;
    virtual void OnProcessComponent(std::shared_ptr<vbide::VBComponent>& Component, bool& Add) = 0;
    virtual void OnDone(bool& EntireProject, bool& Add) = 0;

    // Walking several components at once (clsCodeGenerator::SetParallel). A
    // listener that takes part returns a new listener for the walk of one
    // component: it hears OnProcessComponent, OnProcessProcedure for each of
    // the component's procedures, then OnDone with EntireProject false, all
    // on one thread, while other parts hear other components on other
    // threads. It may touch nothing but that component and its own state.
    // Join hands each part whose walk counts back to the listener that made
    // it, in the order of the components, one at a time (on any thread; it
    // must not raise). A listener that returns none (the default) keeps the
    // walk on the calling thread.
    virtual std::unique_ptr<CodeGeneratorEvents> ForComponent() { return nullptr; }
    virtual void Join(CodeGeneratorEvents& part) { (void)part; }
};

class clsCodeGenerator {
public:
    clsCodeGenerator() = default;
    ~clsCodeGenerator();
    clsCodeGenerator(const clsCodeGenerator&) = delete;
    clsCodeGenerator& operator=(const clsCodeGenerator&) = delete;

    // Wrappers of the environment and its active project, made by Initialize.
    std::shared_ptr<clsVBInstance> Environment;
    std::shared_ptr<clsVBProject> ActiveProject; // none without an active project

    void SetIsAdd(bool value);
    void SetIsAllProject(bool value);
    // None until set: every use of the display in a run then raises error 91
    // through the member's trap.
    const std::shared_ptr<ProgressDisplay>& Progress() const;
    void SetProgress(std::shared_ptr<ProgressDisplay> display);

    // Limits an entire-project walk to the component of this name (letter
    // case ignored): the others raise no event and count no step. Empty (the
    // default): every component.
    void SetComponentScope(const Text& name) { componentScope_ = name; }

    // Listeners hear the events in the order they were added. A listener must
    // outlive the driver or remove itself.
    void AddListener(CodeGeneratorEvents& listener);
    void RemoveListener(CodeGeneratorEvents& listener);

    // The environment the walk goes through (none until set: Initialize then
    // finds no project), and the support form whose call stack names the
    // component or procedure being worked on (none: nothing is recorded).
    void SetEnvironment(std::shared_ptr<vbide::VBE> environment) {
        environment_ = std::move(environment);
    }
    void SetSupportForm(frmErrMn* form) { form_ = form; }

    // True when the environment has an active project.
    bool Initialize();
    // One complete traversal.
    void Generate();

    // Lets an entire-project walk go through its components on every core,
    // when every listener takes part (CodeGeneratorEvents::ForComponent) and
    // the host can checkpoint code modules. The front end promises that
    // nothing else reads or edits the project's code during the walk. The
    // progress display and Cancel stay on the calling thread, and the outcome
    // is the walk on one thread's: a component whose walk met an error is
    // put back as it was, with every later one, and those are walked again
    // on the calling thread, where the error is reported in its turn.
    void SetParallel(bool on) { parallel_ = on; }

    bool Cancelled() const { return cancelled_; }

private:
    void ProcessCodeModule(std::shared_ptr<vbide::VBComponent>& component);
    // The parallel walk of components 1 ... count; returns the first whose
    // walk is still to be done on this thread (count + 1 when none is).
    long WalkInParallel(const std::shared_ptr<vbide::VBComponents>& components, long count);
    void fProgress_OnCancel();
    // The progress display; raises error 91 when there is none.
    ProgressDisplay& Display() const;
    // Whether an entire-project walk goes through this component.
    bool InScope(const vbide::VBComponent& component) const;

    template <class F> void Raise(F&& f) {
        const std::vector<CodeGeneratorEvents*> now = listeners_;
        for (CodeGeneratorEvents* l : now)
            f(*l);
    }

    std::shared_ptr<vbide::VBE> environment_;
    frmErrMn* form_ = nullptr;
    std::atomic<bool> cancelled_ = false;
    bool parallel_ = false;
    long stepsShown_ = 0; // steps of the walk below that the display has had already
    bool isAdd_ = false;
    bool isAllProject_ = false;
    Text componentScope_;
    std::shared_ptr<ProgressDisplay> fProgress_;
    int cancelListenerId_ = 0;
    std::vector<CodeGeneratorEvents*> listeners_;
};

} // namespace tnwk
