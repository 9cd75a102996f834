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
// The desktop window and the command line both use this class; the window
// shows the counts through the three hooks.
#pragma once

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

    // Zeroes the counters and counts the active project again, with the given
    // progress display serving the run (and its Cancel).
    void Refresh(std::shared_ptr<ProgressDisplay> progress);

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
    void Zero();
    void CountLines(vbide::CodeModule& code);
};

} // namespace tnwk
