#include "project_info/ProjectStatistics.h"

#include "analysis/Declaration.h"
#include "analysis/clsParser.h"
#include "shell/modMaIN.h"
#include "support_form/ErrorTrap.h"

namespace tnwk {

namespace {
constexpr const char* kModule = "docProjectInformation";
enum class LineClass { Code, Comment, Blank };
} // namespace

ProjectStatistics::~ProjectStatistics() {
    if (Out) Out->RemoveListener(*this);
}

void ProjectStatistics::Zero() {
    m_Procedures = m_Variables = m_Lines = m_BlankLines = m_CommentedLines = m_CodeLines = 0;
    m_OwnHandlerProcs = m_UserHandlerProcs = m_UnprotectedProcs = 0;
}

void ProjectStatistics::Refresh(std::shared_ptr<ProgressDisplay> progress) {
    ErrorTrap trap(kModule, "Sub Refresh");
    trap([&] { Zero(); });
    trap([&] {
        if (Out) Out->RemoveListener(*this);
        Out = std::make_shared<clsCodeGenerator>();
        Out->AddListener(*this);
    });
    trap([&] {
        Out->SetProgress(std::move(progress));
        Out->SetIsAdd(true);
        Out->SetIsAllProject(true);
    });
    trap([&] { Out->Generate(); });
}

void ProjectStatistics::UpdateUnprotected() {
    m_UnprotectedProcs = m_Procedures - m_UserHandlerProcs - m_OwnHandlerProcs;
}

std::array<ProjectStatistics::Row, 9> ProjectStatistics::Rows() {
    UpdateUnprotected();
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

void ProjectStatistics::OnProcessComponent(std::shared_ptr<vbide::VBComponent>& Component,
                                           bool& /*Add*/) {
    ErrorTrap trap(kModule, "Sub Out_OnProcessComponent");
    bool support = true;
    trap([&] { support = IsSupportClass(Component->Name()); });
    if (support || trap.Left()) return;
    trap([&] { CountLines(*Component->CodeModule()); });
    trap([&] {
        UpdateUnprotected();
        if (UpdateList) UpdateList();
    });
}

void ProjectStatistics::CountLines(vbide::CodeModule& code) {
    const long count = code.CountOfLines();
    m_Lines += count;
    // One tokenizer serves every line of the component; an option set on it
    // for one line stays set for the later ones.
    clsParser parser;
    bool continued = false;
    LineClass current = LineClass::Code;
    for (long i = 1; i <= count; ++i) {
        // A tab-indented comment is a comment, a tab-only line is blank.
        const Text line = BlanksForTabs(code.Lines(i, 1));
        if (!continued) {
            parser.SetRemoveComments(false);
            parser.SetData(line);
            const std::string_view first = parser.NextToken();
            current = first == "'"    ? LineClass::Comment
                      : first.empty() ? LineClass::Blank
                                      : LineClass::Code;
        }
        switch (current) {
        case LineClass::Code:
            ++m_CodeLines;
            break;
        case LineClass::Comment:
            ++m_CommentedLines;
            break;
        case LineClass::Blank:
            ++m_BlankLines;
            break;
        }
        // The last token of the line, comments included: "_" continues it.
        parser.SetData(line);
        parser.SetDontSeeUnderscore(false);
        parser.SetIncrement(-1);
        continued = parser.NextToken() == "_";
    }
}

void ProjectStatistics::OnProcessProcedure(std::shared_ptr<vbide::VBComponent>& Component,
                                           clsProc& Proc, bool& /*Add*/) {
    ErrorTrap trap(kModule, "Sub Out_OnProcessProcedure");
    bool counted = false;
    trap([&] {
        counted = !IsSupportClass(Component->Name()) && Proc.IsBodedProc() && Proc.IsExpandedProc();
    });
    if (!counted || trap.Left()) return;
    trap([&] {
        bool every = true;
        Proc.UpdateVariables(every);
        Proc.UpdateArguments(every);
    });
    trap([&] {
        m_Variables += Proc.Variables().Count();
        ++m_Procedures;
    });
    trap([&] {
        if (Proc.HasGotoHell())
            ++m_OwnHandlerProcs;
        else if (Proc.HasErrorHandler())
            ++m_UserHandlerProcs;
    });
}

void ProjectStatistics::OnDone(bool& /*EntireProject*/, bool& /*Add*/) {
    ErrorTrap trap(kModule, "Sub Out_OnDone");
    trap([&] {
        UpdateUnprotected();
        if (EnableButtons) EnableButtons(true);
    });
    trap([&] {
        if (Done) Done();
    });
}

} // namespace tnwk
