// The project statistics: nine counts about the active project, filled by
// listening to a generation driver of their own that walks the whole project
// in "insert" mode without anybody rewriting code.
//
// Lines are classified one by one: a line whose first token is an apostrophe
// is a comment, a line without a token is blank, any other line is code; a
// line that continues the line before it (which ends in "_") keeps that
// line's class. Procedures are counted once per method or property member
// with a body, by the handler they carry: the add-in's generated one, one of
// the user's own, or none. The support form adds nothing to any count.
//
// The desktop window counts through Refresh and shows the counts through the
// three hooks. The command line counts through Count: the same rules, applied
// to the components on every core at once instead of through a driver.
#pragma once

#include "generator/Engine.h"
#include "generator/clsCodeGenerator.h"

#include <array>
#include <functional>
#include <memory>
#include <string_view>

namespace tnwk {

// The counting rules for one line, as the add-in's tokenizer first gave them,
// in a straight scan of the line's bytes. A line is a comment when its first
// token is an apostrophe, blank when it has none (blanks and tabs only), code
// otherwise; an underscore before the first token is a token of its own
// except on a component's first line (where the tokenizer starts with
// underscores unseen). A line whose last token is "_" (any underscore after
// its last blank-free text, even one glued to a word) continues onto the next,
// which keeps its class.
enum class StatisticsLine { Code, Comment, Blank };
StatisticsLine ClassifyStatisticsLine(std::string_view line, bool firstOfComponent);
bool ContinuesStatisticsLine(std::string_view line);

class ProjectStatistics : public CodeGeneratorEvents {
public:
    ProjectStatistics() = default;
    ~ProjectStatistics() override;
    ProjectStatistics(const ProjectStatistics&) = delete;
    ProjectStatistics& operator=(const ProjectStatistics&) = delete;

    // The counters, in the order of the rows that show them.
    long m_Procedures = 0;
    long m_Variables = 0;
    long m_Lines = 0;
    long m_BlankLines = 0;
    long m_CommentedLines = 0;
    long m_CodeLines = 0;
    long m_OwnHandlerProcs = 0;
    long m_UserHandlerProcs = 0;
    // Always m_Procedures - m_UserHandlerProcs - m_OwnHandlerProcs, recomputed
    // by UpdateUnprotected (at each display).
    long m_UnprotectedProcs = 0;

    // The driver of the latest count; replaced by Refresh.
    std::shared_ptr<clsCodeGenerator> Out;

    // Zeroes the counters and counts the active project of the context's
    // environment again, the context's progress display serving the run (and
    // its Cancel), errors reported on its support form.
    void Refresh(CommandContext& context);

    // The same counts as Refresh, without a driver and without the hooks:
    // every component is counted on its own, on as many cores as there are,
    // and the sums are the counters. A component whose count met an error is
    // counted again on the calling thread, where the error is reported as in
    // Refresh. The display gets one step per component; its Cancel stops the
    // count, leaving the counters as they were before it.
    void Count(CommandContext& context);
    // Hears of each component once Count has counted it (on the thread that
    // counted it), so that a caller can let go of its code.
    std::function<void(const vbide::VBComponent&)> Counted;

    void UpdateUnprotected();

    struct Row {
        long LabelId; // the string-table entry of the row's label
        long Value;
    };
    // The nine rows, in display order, Unprotected recomputed first.
    std::array<Row, 9> Rows();

    // Hooks for a window: EnableButtons(false) at the start of a count and
    // (true) at its end, UpdateList after each component's lines were
    // counted, Done when a count has finished.
    std::function<void(bool)> EnableButtons;
    std::function<void()> UpdateList;
    std::function<void()> Done;

    // Driver events.
    void Start(bool& Add, bool& EntireProject) override;
    void OnProcessProcedure(std::shared_ptr<vbide::VBComponent>& Component, clsProc& Proc,
                            bool& Add) override;
    void OnProcessComponent(std::shared_ptr<vbide::VBComponent>& Component, bool& Add) override;
    void OnDone(bool& EntireProject, bool& Add) override;

private:
    // What counting adds, per component or in all.
    struct Counts {
        long Procedures = 0, Variables = 0, Lines = 0, BlankLines = 0, CommentedLines = 0,
             CodeLines = 0, OwnHandlerProcs = 0, UserHandlerProcs = 0;
    };
    void Zero();
    void Add(const Counts& counts);
    static void CountLines(vbide::CodeModule& code, Counts& counts);
    static void CountProcedure(const vbide::VBComponent& component, clsProc& proc, Counts& counts);
    // A component's lines and procedures, as the driver's walk meets them.
    static Counts CountComponent(const std::shared_ptr<vbide::VBComponent>& component);
};

} // namespace tnwk
