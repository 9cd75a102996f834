// The environment, project and code-module wrappers, and the project listing,
// on real projects loaded through the host.
#include "analysis/ProcedureList.h"
#include "analysis/clsCodeModule.h"
#include "analysis/clsVBInstance.h"
#include "analysis/clsVBProject.h"
#include "analysis/tests/ProjectFixture.h"

#include <gtest/gtest.h>

namespace tnwk {
namespace {

using testing::Lines;

// Each test calls LoadProject itself, which writes a fresh project and replaces workspace_, so no
// test sees another's modules.
class WrapperTest : public testing::ProjectFixture {};

TEST_F(WrapperTest, ActiveProjectAndCodePane) {
    // The pane is cleared first so the opening checks see a project with no active code pane. Then
    // component 1's pane is made active, and then the project is cleared while that pane stays
    // set.
    LoadProject({{"Class1", Lines({"Sub A()", "End Sub"})}});
    const auto vbe = workspace_->VBE();
    clsVBInstance env;
    env.SetThis(vbe);
    vbe->SetActiveCodePane(nullptr);
    EXPECT_TRUE(env.ThereIsProjectActive());
    EXPECT_FALSE(env.ThereIsCodeModuleActive());
    vbe->SetActiveCodePane(Code(1)->CodePane());
    EXPECT_TRUE(env.ThereIsCodeModuleActive());
    // A pane without a project does not count.
    vbe->SetActiveVBProject(nullptr);
    EXPECT_FALSE(env.ThereIsProjectActive());
    EXPECT_FALSE(env.ThereIsCodeModuleActive());
    // An empty Shown list means no support-form report was recorded, so none of these queries ran
    // into an error trap.
    EXPECT_TRUE(presenter_->Shown.empty());
}

TEST_F(WrapperTest, SymbolCountCountsEveryMemberOfEveryModule) {
    // Option Explicit is not a member, so Module1 adds only Main to the count.
    LoadProject({
        {"Class1", Lines({"Private m As Long", "Const K = 1", "Event Changed()", "Sub A()",
                          "End Sub", "Property Get P() As Long", "End Property",
                          "Property Let P(v As Long)", "End Property"})},
        {"Module1", Lines({"Option Explicit", "Sub Main()", "End Sub"}), false},
    });
    clsVBProject project;
    project.SetThis(Project());
    // Class1: m, K, Changed, A, P (one member for both accessors); Module1: Main.
    EXPECT_EQ(project.SymbolCount(), 6);
}

TEST_F(WrapperTest, SymbolCountWithoutModulesIsZero) {
    // With an empty list, the project file holds only its Type and Name lines, so the project
    // opens with no components and the count stays 0.
    LoadProject({});
    clsVBProject project;
    project.SetThis(Project());
    EXPECT_EQ(project.SymbolCount(), 0);
}

TEST_F(WrapperTest, ActiveProcFollowsTheCursorAsOfTheLastUpdate) {
    LoadProject({{"Class1", Lines({
                                "Option Explicit",                 // 1
                                "Private Sub A(ByVal n As Long)",  // 2
                                "    n = n + 1",                   // 3
                                "End Sub",                         // 4
                                "Property Let P(ByVal v As Long)", // 5
                                "    m = v",                       // 6
                                "End Property",                    // 7
                                "Property Get P() As Long",        // 8
                                "    P = m",                       // 9
                                "End Property",                    // 10
                                "Private Sub B(): End Sub",        // 11
                            })}});
    const auto code = Code(1);
    // procOfCursor is the procedure whose lines hold the cursor, while active is what ActiveProc
    // returns. The two differ on End lines and on P's Get part, where ProcOfCursor still answers P
    // but ActiveProc answers nothing.
    const struct {
        long cursor;
        const char* procOfCursor;
        const char* active; // "" for none
    } cases[] = {
        {1, "", ""},   // the declarations
        {2, "A", "A"}, // the declaration line
        {3, "A", "A"},
        {4, "A", ""},  // the End line
        {5, "P", "P"}, // Let, P's first kind
        {6, "P", "P"},
        {9, "P", ""},  // Get: only the first kind is tried, and the cursor is below its End
        {11, "B", ""}, // written on one line: the cursor is on its End line
    };
    // A new clsCodeModule is made for each case because SetThis takes the cursor facts at that
    // moment, as the last part of the test shows.
    for (const auto& c : cases) {
        code->CodePane()->SetSelection(c.cursor, 1, c.cursor, 1);
        clsCodeModule module;
        module.SetThis(code);
        EXPECT_EQ(module.CursorLine(), c.cursor);
        EXPECT_EQ(module.ProcOfCursor(), c.procOfCursor) << c.cursor;
        const auto proc = module.ActiveProc();
        EXPECT_EQ(proc ? proc->This()->Name() : "", c.active) << c.cursor;
    }
    // The cursor facts do not follow a later move by themselves.
    clsCodeModule module;
    code->CodePane()->SetSelection(3, 1, 3, 1);
    module.SetThis(code);
    code->CodePane()->SetSelection(1, 1, 1, 1);
    EXPECT_EQ(module.CursorLine(), 3);
    ASSERT_TRUE(module.ActiveProc());
    module.UpdateStatic();
    EXPECT_EQ(module.CursorLine(), 1);
    EXPECT_FALSE(module.ActiveProc());
    EXPECT_TRUE(presenter_->Shown.empty());
}

TEST_F(WrapperTest, ListProceduresGivesOneRowPerKind) {
    LoadProject({
        {"Class1",
         Lines({"Private Declare Function GetTickCount Lib \"kernel32\" () As Long",
                "Event Changed()", "Property Get P() As Long", "    P = 1", "End Property",
                "Property Let P(ByVal v As Long)", "    On Error Resume Next", "    Dim t As Long",
                "End Property", "Sub S(): End Sub"})},
        {"Module1",
         Lines({"Sub Main(a As Long, o As Object)", "    Dim x As Double", "    On Error GoTo 0",
                "End Sub"}),
         false},
    });
    const std::vector<ProcedureRow> rows = ListProcedures(*Project());
    // There are five rows: the Declare, both accessors of P, S and Main. The Event line gives no
    // row. Within Class1, the Let row comes before the Get row although Get is written first, and
    // the expected table depends on that order.
    ASSERT_EQ(rows.size(), 5u);
    const struct {
        const char* component;
        const char* formatedName;
        long prototype, begin, end;
        // boded, expanded, handler and hidden map to IsBodedProc, IsExpandedProc, HasErrorHandler
        // and HasHiddenErrorHandler. S, written on one line, is the only bodied row that is not
        // expanded.
        bool boded, expanded, handler, hidden;
        std::vector<Text> arguments, variables;
    } expected[] = {
        // A Declare statement ends with its declaration.
        {"Class1", "Function GetTickCount", 1, 1, 1, false, true, false, false, {}, {}},
        {"Class1", "Property Let P", 6, 6, 9, true, true, true, true, {"v"}, {"t"}},
        {"Class1", "Property Get P", 3, 3, 5, true, true, false, false, {}, {}},
        {"Class1", "Sub S", 10, 10, 10, true, false, false, false, {}, {}},
        {"Module1", "Sub Main", 1, 1, 4, true, true, true, true, {"a"}, {"x"}},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ProcedureRow& r = rows[i];
        const auto& e = expected[i];
        EXPECT_EQ(r.Component, e.component) << i;
        EXPECT_EQ(r.FormatedName, e.formatedName) << i;
        EXPECT_EQ(r.PrototypeLine, e.prototype) << i;
        EXPECT_EQ(r.BeginLine, e.begin) << i;
        EXPECT_EQ(r.EndProcLine, e.end) << i;
        EXPECT_EQ(r.IsBodedProc, e.boded) << i;
        EXPECT_EQ(r.IsExpandedProc, e.expanded) << i;
        // No procedure in this project is expected to set HasGotoHell, so it is checked as false
        // for every row, not taken from the table.
        EXPECT_FALSE(r.HasGotoHell) << i;
        EXPECT_EQ(r.HasErrorHandler, e.handler) << i;
        EXPECT_EQ(r.HasHiddenErrorHandler, e.hidden) << i;
        EXPECT_EQ(r.Arguments, e.arguments) << i;
        EXPECT_EQ(r.Variables, e.variables) << i;
    }
    EXPECT_TRUE(presenter_->Shown.empty());
}

} // namespace
} // namespace tnwk
