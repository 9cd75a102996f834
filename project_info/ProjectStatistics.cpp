#include "project_info/ProjectStatistics.h"

#include "shell/modMaIN.h"
#include "support_form/ErrorTrap.h"

namespace tnwk {

namespace {
constexpr const char* kModule = "docProjectInformation";
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
} // namespace

StatisticsLine ClassifyStatisticsLine(std::string_view line, bool firstOfComponent) {
    for (char c : line) {
        if (IsBlank(c) || (c == '_' && firstOfComponent)) continue;
        return c == '\'' ? StatisticsLine::Comment : StatisticsLine::Code;
    }
    return StatisticsLine::Blank;
}

bool ContinuesStatisticsLine(std::string_view line) {
    for (size_t i = line.size(); i-- > 0;)
        if (!IsBlank(line[i])) return line[i] == '_';
    return false;
}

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
    bool continued = false;
    StatisticsLine current = StatisticsLine::Code;
    for (long i = 1; i <= count; ++i) {
        const Text line = code.Lines(i, 1);
        if (!continued) current = ClassifyStatisticsLine(line, i == 1);
        switch (current) {
        case StatisticsLine::Code:
            ++m_CodeLines;
            break;
        case StatisticsLine::Comment:
            ++m_CommentedLines;
            break;
        case StatisticsLine::Blank:
            ++m_BlankLines;
            break;
        }
        continued = ContinuesStatisticsLine(line);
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
