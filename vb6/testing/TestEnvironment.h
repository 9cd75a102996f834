// The development environment's object model answered over IDispatch by the
// file-backed host: what the add-in's COM client talks to in the tests, with
// the documented member names of VBIDE (VBE.ActiveVBProject,
// CodeModule.InsertLines ...). Every call answered is counted by member name,
// so that a test can tell what a command costs in calls.
#pragma once

#include "shell/vbide/VBIDE.h"
#include "vb6/Dispatch.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tnwk::vb6::testing {

// Calls answered, by "Object.Member" ("CodeModule.InsertLines").
class CallLog {
public:
    void Count(const std::wstring& member);
    std::map<std::wstring, long> Counts() const;
    long Total() const;
    long Of(const std::wstring& member) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::map<std::wstring, long> counts_;
};

// What the environment shows around the projects, as VB6 has it: the
// command bars ("Menu Bar", "Add-Ins", "View", "Standard", each with a few
// controls of its own) that add-ins put controls on, the Click events of
// those controls (VBE.Events.CommandBarEvents(control), a connection point
// for _dispCommandBarControlEvents), and the main window. The test's side:
// which controls exist, and pressing one.
class EnvironmentChrome {
public:
    struct Control {
        std::wstring Bar;
        long Type = 0;
        std::wstring Caption, ToolTipText, Tag;
        bool Enabled = true;
        bool BuiltIn = false; // the environment's own, not an add-in's
        long Sinks = 0;       // advised on its Click events
    };

    // `mainWindow`: what VBE.MainWindow.hWnd answers (0 for null).
    explicit EnvironmentChrome(HWND mainWindow = nullptr);

    // Every control of every bar, bar by bar, in order.
    std::vector<Control> Controls() const;
    // Presses the first control with this caption as VB6 does: Click reaches
    // every sink advised on it, in the order they were advised, with the
    // control, handled and CancelDefault. False when no control has it.
    bool Press(const std::wstring& caption);
    // Sinks advised on any control, not unadvised since.
    long AdvisedSinks() const;

    struct State;

private:
    std::shared_ptr<State> state_;
    friend ComRef<IDispatch> ExposeVBE(std::shared_ptr<vbide::VBE>, UINT, std::shared_ptr<CallLog>,
                                       std::shared_ptr<EnvironmentChrome>);
};

// The environment `vbe` (host's) as the VBE object an add-in receives: its
// texts cross as BSTRs decoded from and encoded into `codePage`, its errors
// as the environment raises them (the error number in the HRESULT's low
// word, FACILITY_CONTROL, and the description). With `chrome`, VBE's
// CommandBars, Events and MainWindow are its; without, they are unknown
// members.
ComRef<IDispatch> ExposeVBE(std::shared_ptr<vbide::VBE> vbe, UINT codePage,
                            std::shared_ptr<CallLog> log,
                            std::shared_ptr<EnvironmentChrome> chrome = nullptr);

} // namespace tnwk::vb6::testing
