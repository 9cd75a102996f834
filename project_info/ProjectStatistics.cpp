/*
 * Counts lines, variables and procedures of the active project in two ways that share the same
 * rules. Refresh builds its own clsCodeGenerator and listens to its events: Start disables
 * buttons, OnProcessComponent adds line counts, OnProcessProcedure adds procedure counts, and
 * OnDone re-enables buttons. Count collects the components itself, counts them in parallel through
 * CountComponent, and sums the per-component Counts only at the end. Both paths classify lines
 * through CountLines and procedures through CountProcedure. m_UnprotectedProcs is derived, and
 * UpdateUnprotected recomputes it before it is shown.
 */
#include "project_info/ProjectStatistics.h"

#include "generator/ProcedurePolicy.h"
#include "generator/SupportComponents.h"
#include "platform/Parallel.h"
#include "shell/runtime/AsciiCase.h"
#include "shell/runtime/Err.h"
#include "shell/runtime/ErrorTrap.h"
#include "shell/runtime/StringTable.h"
#include "shell/runtime/UiServices.h"

#include <atomic>
#include <thread>
#include <unordered_map>
#include <vector>

namespace tnwk {

namespace {
constexpr const char* kModule = "docProjectInformation";
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
} // namespace

// The scan stops at the first non-blank byte. For "  _ 'x", the underscore is skipped on the
// component's first line, giving Comment, but is code on any later line; "\t \t" gives Blank.
StatisticsLine ClassifyStatisticsLine(std::string_view line, bool firstOfComponent) {
    for (char c : line) {
        if (IsBlank(c) || (c == '_' && firstOfComponent)) continue;
        return c == '\'' ? StatisticsLine::Comment : StatisticsLine::Code;
    }
    return StatisticsLine::Blank;
}

// The line is scanned from its end: "x_  " continues, while "x = 1" and an empty line do not.
bool ContinuesStatisticsLine(std::string_view line) {
    for (size_t i = line.size(); i-- > 0;)
        if (!IsBlank(line[i])) return line[i] == '_';
    return false;
}

ProjectStatistics::~ProjectStatistics() {
    // Unregistering here keeps the driver, which may still be shared, from calling back into a
    // destroyed listener.
    if (Out) Out->RemoveListener(*this);
}

void ProjectStatistics::Zero() {
    m_Procedures = m_Variables = m_Lines = m_BlankLines = m_CommentedLines = m_CodeLines = 0;
    m_OwnHandlerProcs = m_UserHandlerProcs = m_UnprotectedProcs = 0;
}

void ProjectStatistics::Refresh(CommandContext& context) {
    CommandScope scope(context);
    ErrorTrap trap(kModule, "Sub Refresh");
    trap([&] { Zero(); });
    trap([&] {
        // The previous driver is detached before it is replaced, so its events stop reaching this
        // object.
        if (Out) Out->RemoveListener(*this);
        Out = std::make_shared<clsCodeGenerator>();
        Out->SetEnvironment(context.Environment);
        Out->SetSupportForm(&context.SupportForm());
        Out->AddListener(*this);
    });
    trap([&] {
        Out->SetProgress(context.Progress);
        Out->SetIsAdd(true);
        Out->SetIsAllProject(true);
    });
    trap([&] { Out->Generate(); });
    // The form is the command's: the driver kept for its results records
    // nothing after it.
    if (Out) Out->SetSupportForm(nullptr);
}

void ProjectStatistics::UpdateUnprotected() {
    // For example, 5 procedures with 1 own and 1 user handler leaves 3 unprotected.
    m_UnprotectedProcs = m_Procedures - m_UserHandlerProcs - m_OwnHandlerProcs;
}

std::array<ProjectStatistics::Row, 9> ProjectStatistics::Rows() {
    UpdateUnprotected();
    // The row order differs from the field order: Lines is the third row.
    return {{{20012, m_Procedures},
             {20013, m_Variables},
             {20011, m_Lines},
             {20014, m_BlankLines},
             {20015, m_CommentedLines},
             {20016, m_CodeLines},
             {20018, m_OwnHandlerProcs},
             {20019, m_UserHandlerProcs},
             {20020, m_UnprotectedProcs}}};
}

void ProjectStatistics::Start(bool& /*Add*/, bool& /*EntireProject*/) {
    ErrorTrap trap(kModule, "Sub Out_Start");
    trap([&] {
        if (EnableButtons) EnableButtons(false);
    });
}

// Lines are counted per component here; procedures arrive separately through OnProcessProcedure.
void ProjectStatistics::OnProcessComponent(std::shared_ptr<vbide::VBComponent>& Component,
                                           bool& /*Add*/) {
    ErrorTrap trap(kModule, "Sub Out_OnProcessComponent");
    // Starting at true means a failing name check skips the component.
    bool support = true;
    trap([&] { support = IsSupportComponent(Component->Name()); });
    if (support || trap.Left()) return;
    Counts counts;
    trap([&] { CountLines(*Component->CodeModule(), counts); });
    Add(counts);
    trap([&] {
        UpdateUnprotected();
        if (UpdateList) UpdateList();
    });
}

// Lines grows by CountOfLines, and each line adds to exactly one class. A line that follows a
// continued one keeps the class of that line, so "' a _" followed by "  b" counts as two comment
// lines.
void ProjectStatistics::CountLines(vbide::CodeModule& code, Counts& counts) {
    const long count = code.CountOfLines();
    counts.Lines += count;
    bool continued = false;
    StatisticsLine current = StatisticsLine::Code;
    vbide::Engine(code).ForEachLine(1, count, [&](long i, std::string_view line) {
        if (!continued) current = ClassifyStatisticsLine(line, i == 1);
        switch (current) {
        case StatisticsLine::Code:
            ++counts.CodeLines;
            break;
        case StatisticsLine::Comment:
            ++counts.CommentedLines;
            break;
        case StatisticsLine::Blank:
            ++counts.BlankLines;
            break;
        }
        continued = ContinuesStatisticsLine(line);
    });
}

void ProjectStatistics::OnProcessProcedure(std::shared_ptr<vbide::VBComponent>& Component,
                                           clsProc& Proc, bool& /*Add*/) {
    Counts counts;
    CountProcedure(*Component, Proc, counts);
    Add(counts);
}

void ProjectStatistics::CountProcedure(const vbide::VBComponent& component, clsProc& Proc,
                                       Counts& counts) {
    ErrorTrap trap(kModule, "Sub Out_OnProcessProcedure");
    bool counted = false;
    // Eligibility is decided from the support flag and the procedure together; ineligible
    // procedures add nothing to any count.
    trap([&] { counted = ProcedurePolicy::Eligible(IsSupportComponent(component.Name()), Proc); });
    if (!counted || trap.Left()) return;
    trap([&] {
        bool every = true;
        Proc.UpdateVariables(every);
        Proc.UpdateArguments(every);
    });
    trap([&] {
        // The call stack's guard that the entry block declares is ours, not a
        // variable of the user's.
        long ours = 0;
        // The guard is subtracted only when the entry block is present, matched without case; 3
        // declared variables including ErrMnCallEx count as 2.
        if (Proc.HasGotoHell())
            for (const Variant& v : Proc.Variables())
                ours += EqualsNoCase(v.ToText(), "ErrMnCallEx") ? 1 : 0;
        counts.Variables += Proc.Variables().Count() - ours;
        ++counts.Procedures;
    });
    trap([&] {
        // AddIn counts as an own handler and Own as a user handler; None adds to neither, so it
        // ends up in Unprotected.
        switch (ProcedurePolicy::HandlingOf(Proc)) {
        case ProcedurePolicy::Handling::AddIn:
            ++counts.OwnHandlerProcs;
            break;
        case ProcedurePolicy::Handling::Own:
            ++counts.UserHandlerProcs;
            break;
        case ProcedurePolicy::Handling::None:
            break;
        }
    });
}

ProjectStatistics::Counts
ProjectStatistics::CountComponent(const std::shared_ptr<vbide::VBComponent>& component) {
    // Running out of memory is reported naming the component's file.
    const Text file = component->FileNames(1);
    // The context names the component's first file, or the component's name when it has no file.
    OutOfMemoryContext memory(file.empty() ? component->Name() : file);
    ErrorTrap trap(kModule, "Sub Out_OnProcessComponent");
    Counts counts;
    std::shared_ptr<vbide::CodeModule> code;
    trap([&] { code = component->CodeModule(); });
    // A component without a code module yields all-zero counts.
    if (!code || trap.Left()) return counts;
    trap([&] { CountLines(*code, counts); });
    std::shared_ptr<vbide::Members> members;
    long n = 0;
    trap([&] {
        members = code->Members();
        n = members->Count();
    });
    // One procedure object re-targeted for every method and property, as the
    // driver walks them.
    clsProc proc;
    // Members are numbered from 1.
    for (long j = 1; j <= n && !trap.Left(); ++j) {
        std::shared_ptr<vbide::Member> member;
        bool method = false;
        trap([&] {
            member = members->Item(j);
            const vbide::vbext_MemberType type = member->Type();
            // Only methods and properties are procedures; any other member type is skipped.
            method = type == vbide::vbext_mt_Method || type == vbide::vbext_mt_Property;
        });
        if (!method) continue;
        trap([&] {
            proc.Code = code;
            proc.SetThis(member);
            CountProcedure(*component, proc, counts);
        });
    }
    return counts;
}

void ProjectStatistics::Count(CommandContext& context) {
    CommandScope scope(context);
    const std::shared_ptr<ProgressDisplay>& progress = context.Progress;
    ErrorTrap trap(kModule, "Sub Count");
    // The components the driver would walk: those with code, the support
    // form left out, in the project's order.
    std::vector<std::shared_ptr<vbide::VBComponent>> components;
    bool ready = false;
    trap([&] {
        if (!context.Environment) return;
        const std::shared_ptr<vbide::VBProject> project = context.Environment->ActiveVBProject();
        if (!project) return;
        const std::shared_ptr<vbide::VBComponents> all = project->VBComponents();
        for (long i = 1; i <= all->Count(); ++i) {
            std::shared_ptr<vbide::VBComponent> c = all->Item(i);
            if (c->CodeModule() && !IsSupportComponent(c->Name()))
                components.push_back(std::move(c));
        }
        ready = true;
    });
    if (trap.Left()) return;
    // With no environment or no active project, the counters are zeroed after a beep.
    if (!ready) {
        trap([] { Beep(); });
        Zero();
        return;
    }

    std::atomic<bool> cancelled{false};
    // As the driver, without a display: an error the trap reports.
    trap([&] {
        // As the driver does when it has no display, error 91 is raised through the trap and the
        // count ends.
        if (!progress) RaiseError(91, {}, "Object variable or With block variable not set");
    });
    if (trap.Left() || !progress) return;
    // The returned handle lets StopListening remove this callback after the run.
    const int listening = progress->ListenOnCancel([&cancelled] { cancelled = true; });
    trap([&] {
        bool on = true;
        progress->Progressing(on);
        progress->SetText(0, LoadResString(20007));
        progress->SetMax(static_cast<long>(components.size()));
    });

    // Components that share a code module (the same file listed twice) are
    // counted by one worker, one after the other: a module is never read by
    // two threads at once.
    std::vector<std::vector<size_t>> pieces;
    {
        std::unordered_map<const vbide::CodeModule*, size_t> pieceOf;
        // For example, components 0, 1 and 2, where 0 and 2 share a module, become pieces {0, 2}
        // and {1}.
        for (size_t i = 0; i < components.size(); ++i) {
            const auto [at, added] =
                pieceOf.try_emplace(components[i]->CodeModule().get(), pieces.size());
            if (added) pieces.emplace_back();
            pieces[at->second].push_back(i);
        }
    }
    // Results are indexed by component, so the sums do not depend on thread order. The flags are
    // char rather than bool so that each element is its own byte written by a single worker.
    std::vector<Counts> counts(components.size());
    std::vector<char> again(components.size(), 0);
    std::atomic<long> done{0};
    long shown = 0;
    const std::thread::id caller = std::this_thread::get_id();
    platform::ParallelFor(pieces.size(), [&](size_t piece) {
        for (size_t i : pieces[piece]) {
            // Once Cancel is heard, the rest of the piece is skipped; its counts stay zero, but
            // they are never summed.
            if (cancelled) return;
            bool failed = false;
            try {
                // Errors raised on a worker are deferred rather than shown; Happened marks the
                // component for the second pass.
                DeferErrorReports deferring;
                counts[i] = CountComponent(components[i]);
                failed = deferring.Happened();
                if (!failed && Counted) Counted(*components[i]);
            } catch (...) {
                failed = true;
            }
            again[i] = failed;
            done.fetch_add(1, std::memory_order_relaxed);
        }
        // Only the calling thread speaks to the display and hears Cancel.
        if (std::this_thread::get_id() != caller) return;
        QuietTrap quiet;
        quiet([&] {
            // shown is touched only on the calling thread; it catches up with done, one Step per
            // finished component.
            for (const long now = done.load(); shown < now; ++shown)
                progress->Step();
            DoEvents();
        });
    });
    // What met an error is counted again here, where it can be reported.
    for (size_t i = 0; i < components.size() && !cancelled && !trap.Left(); ++i)
        if (again[i])
            trap([&] {
                // This recount runs on the calling thread outside any deferral, so an error it
                // meets is reported through the trap.
                counts[i] = CountComponent(components[i]);
                if (Counted) Counted(*components[i]);
            });
    trap([&] {
        // Any steps not yet shown are completed here, so the display always gets one step per
        // component.
        for (; shown < static_cast<long>(components.size()); ++shown)
            progress->Step();
    });
    progress->StopListening(listening);
    trap([&] {
        bool off = false;
        progress->Progressing(off);
    });
    // Because the counters change only after this point, a cancelled count keeps the earlier
    // figures.
    if (cancelled) return;
    Zero();
    for (const Counts& c : counts)
        Add(c);
    UpdateUnprotected();
}

// Add leaves m_UnprotectedProcs alone; callers recompute it with UpdateUnprotected.
void ProjectStatistics::Add(const Counts& c) {
    m_Procedures += c.Procedures;
    m_Variables += c.Variables;
    m_Lines += c.Lines;
    m_BlankLines += c.BlankLines;
    m_CommentedLines += c.CommentedLines;
    m_CodeLines += c.CodeLines;
    m_OwnHandlerProcs += c.OwnHandlerProcs;
    m_UserHandlerProcs += c.UserHandlerProcs;
}

void ProjectStatistics::OnDone(bool& /*EntireProject*/, bool& /*Add*/) {
    ErrorTrap trap(kModule, "Sub Out_OnDone");
    trap([&] {
        // Unprotected is recomputed before the buttons and Done let a window read the rows.
        UpdateUnprotected();
        if (EnableButtons) EnableButtons(true);
    });
    trap([&] {
        if (Done) Done();
    });
}

} // namespace tnwk
