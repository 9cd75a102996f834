// What a code window offers beyond the text: colours, the Object and
// Procedure lists, Find over the module or the project, Go to Line.
#include "environment/VbHighlighter.h"
#include "environment/tests/IdeFixture.h"
#include "forms/testing/Keys.h"
#include "forms/testing/User.h"

#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

namespace tnwk::testing {
namespace {

// Classify gives one character per column of the line: 'k' for a keyword, 'c' for a comment, 's'
// for a string, a space otherwise. The rows expect Rem only as a whole word, even after a line
// number or a colon, and a quote inside a string not to start a comment. They expect no colour for
// Print after a dot or for a bracketed [Sub]. A comment ending in " _" carries into the next line.
TEST(VbHighlighter, KeywordsCommentsAndStrings) {
    struct Case {
        const char* line;
        bool inComment; // the line before ends in a commented continuation
        const char* kinds;
        bool continues;
    };
    const Case cases[] = {
        {"Dim s As String ' note", false, "kkk   kk kkkkkk cccccc", false},
        {"MsgBox \"It's ' no\"", false, "       sssssssssss", false},
        {"x = \"a\"\"b\" 'c", false, "    ssssss cc", false},
        {"x = 1: Rem tail", false, "       cccccccc", false},
        {"Remark = 1", false, "          ", false},
        {"obj.Print 1", false, "           ", false},
        {"10 Rem numbered", false, "   cccccccccccc", false},
        {"If a Then Rem x", false, "kk   kkkk ccccc", false},
        {"s = \"it's\" & [Sub]", false, "    ssssss        ", false},
        {"' goes on _", false, "ccccccccccc", true},
        {"still comment", true, "ccccccccccccc", false},
        {"End Sub", false, "kkk kkk", false},
    };
    for (const Case& c : cases) {
        // A copy, because Classify reads the flag and also writes back whether the next line
        // starts inside a comment.
        bool inComment = c.inComment;
        EXPECT_EQ(ide::VbHighlighter::Classify(c.line, inComment).toStdString(), c.kinds) << c.line;
        EXPECT_EQ(inComment, c.continues) << c.line;
    }
}

class CodeWindow : public IdeTest {
protected:
    void SetUp() override {
        IdeTest::SetUp();
        Write("Form1.frm", "VERSION 5.00\nBegin VB.Form Form1\n   Caption = \"x\"\n"
                           "   Begin VB.CommandButton cmdOK\n      Caption = \"OK\"\n   End\nEnd\n"
                           "Attribute VB_Name = \"Form1\"\n"
                           "Option Explicit\n"           // 1
                           "Private m As Long\n"         // 2
                           "\n"                          // 3
                           "Private Sub Form_Load()\n"   // 4
                           "    m = 1\n"                 // 5
                           "End Sub\n"                   // 6
                           "\n"                          // 7
                           "Private Sub cmdOK_Click()\n" // 8
                           "    Helper\n"                // 9
                           "End Sub\n"                   // 10
                           "\n"                          // 11
                           "Public Function Helper()\n"  // 12
                           "    Helper = m ' helper\n"   // 13
                           "End Function\n");            // 14
        // Module1 calls Helper on its second line, which the project-wide Find expects to reach
        // after Form1.
        Module("Module1", "Sub Other()\n    Helper\nEnd Sub\n");
        Vbp({"Form=Form1.frm", "Module=Module1; Module1.bas"});
        Open();
        Ide().show();
        // Without an active window the key clicks and the focusWidget checks below would not reach
        // the IDE.
        QApplication::setActiveWindow(&Ide());
    }
    ide::CodeEditor& Editor(const std::string& name) {
        ide::CodeEditor* e = Ide().OpenCodeWindow(*Component(name));
        EXPECT_NE(e, nullptr);
        return *e;
    }
    // blockNumber counts from 0, so 1 is added to get the 1-based line that GoToLine takes.
    static int Line(ide::CodeEditor& e) { return e.textCursor().blockNumber() + 1; }
    static QStringList Items(QComboBox* box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
};

TEST_F(CodeWindow, TheListsFollowTheCursorAndChoosingOneMovesIt) {
    ide::CodeEditor& e = Editor("Form1");
    EXPECT_EQ(Items(e.ObjectBox()), (QStringList{"(General)", "Form", "cmdOK"}));
    e.GoToLine(9);
    EXPECT_EQ(e.ObjectBox()->currentText(), "cmdOK");
    EXPECT_EQ(e.ProcedureBox()->currentText(), "Click");
    e.GoToLine(2);
    EXPECT_EQ(e.ObjectBox()->currentText(), "(General)");
    EXPECT_EQ(e.ProcedureBox()->currentText(), "(Declarations)");
    EXPECT_EQ(Items(e.ProcedureBox()), (QStringList{"(Declarations)", "Helper"}));

    // From the keyboard: the Procedure list to Helper, the Object list to Form.
    e.ProcedureBox()->setFocus();
    QTest::keyClick(e.ProcedureBox(), Qt::Key_Down);
    EXPECT_EQ(Line(e), 12);
    EXPECT_EQ(QApplication::focusWidget(), &e);
    e.ObjectBox()->setFocus();
    QTest::keyClick(e.ObjectBox(), Qt::Key_Down);
    EXPECT_EQ(e.ObjectBox()->currentText(), "Form");
    EXPECT_EQ(Line(e), 4);
    EXPECT_EQ(e.ProcedureBox()->currentText(), "Load");
}

TEST_F(CodeWindow, FindGoesOnThroughTheModuleOrTheProject) {
    ide::CodeEditor& e = Editor("Form1");
    e.GoToLine(1);
    Ide().ShowFind();
    ide::FindDialog* find = Ide().Find();
    ASSERT_TRUE(find->isVisible());
    find->WhatEdit()->clear();
    QTest::keyClicks(find->WhatEdit(), "helper");
    QTest::keyClick(find->WhatEdit(), Qt::Key_Return); // Find Next
    EXPECT_EQ(Line(e), 9);
    EXPECT_EQ(e.textCursor().selectedText(), "Helper");
    std::vector<int> lines;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(Ide().FindNext()); // F3
        lines.push_back(Line(e));
    }
    EXPECT_EQ(lines, (std::vector<int>{12, 13, 13, 9})); // round to the top of the module

    // Over the project: the next module that has it, then back.
    find->ProjectScope()->setChecked(true);
    // The cursor is put past the last match of Form1, so the next match with project scope is in
    // the next module.
    e.GoToLine(13);
    QTextCursor c = e.textCursor();
    c.movePosition(QTextCursor::EndOfBlock);
    e.setTextCursor(c);
    ASSERT_TRUE(Ide().FindNext());
    ide::CodeEditor* other = Ide().ActiveEditor();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->Module()->OwnerComponent()->Name(), "Module1");
    EXPECT_EQ(Line(*other), 2);

    find->WhatEdit()->setText("NoSuchWord");
    // With no match anywhere, FindNext returns false, and the cursor stays where it was.
    EXPECT_FALSE(Ide().FindNext());
    find->close();
}

// The dialog is filled by keys: Ctrl+A selects its current value, so the typed digits replace it.
// A line past the end puts the cursor on the last line, 14, and says why in the status bar.
TEST_F(CodeWindow, GoToLineAsksForTheLineAndSaysWhenItIsPastTheEnd) {
    ide::CodeEditor& e = Editor("Form1");
    struct Case {
        const char* typed;
        int line;
        const char* status;
    };
    const Case cases[] = {
        {"8", 8, ""},
        {"999", 14, "Line 999 is past the end: the module has 14 lines"},
    };
    for (const Case& c : cases) {
        // Cleared first, so the empty status expected for "8" is not a message left by an earlier
        // row.
        Ide().statusBar()->clearMessage();
        // The callback is registered before AskGoToLine, because the dialog it answers is shown by
        // that call.
        WhenModalShows([&] {
            QWidget* spin = QApplication::focusWidget();
            ASSERT_NE(spin, nullptr);
            Press(Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(spin, c.typed);
            Press(Qt::Key_Return);
        });
        Ide().AskGoToLine();
        EXPECT_EQ(Line(e), c.line) << c.typed;
        EXPECT_EQ(Ide().statusBar()->currentMessage().toStdString(), c.status) << c.typed;
    }
}

// A module longer than its window: 40 procedures of 8 lines.
class LongModule : public IdeTest {
protected:
    void SetUp() override {
        IdeTest::SetUp();
        std::string code;
        for (int p = 1; p <= 40; ++p) {
            code += "Sub P" + std::to_string(p) + "()\n";
            for (int i = 0; i < 6; ++i)
                code += "    Debug.Print " + std::to_string(p * 10 + i) + "\n";
            code += "End Sub\n";
        }
        Module("Module1", code);
        Vbp({"Module=Module1; Module1.bas"});
        Open();
        // A fixed size makes the 320 lines taller than the window, so the scroll bar shows and a
        // jump has to scroll.
        Ide().resize(900, 600);
        Ide().show();
        QApplication::setActiveWindow(&Ide());
    }
    // The line shown first in the window.
    static int Top(ide::CodeEditor& e) {
        // Point (2, 2) lies just inside the top-left corner of the viewport, so the block drawn
        // there is the first line visible.
        return e.cursorForPosition(QPoint(2, 2)).blockNumber() + 1;
    }
    static int Line(ide::CodeEditor& e) { return e.textCursor().blockNumber() + 1; }
};

TEST_F(LongModule, AJumpShowsItsLineAtTheTopOfTheWindow) {
    ide::CodeEditor* e = Ide().OpenCodeWindow(*Component("Module1"));
    ASSERT_NE(e, nullptr);
    QApplication::processEvents();
    // Go to Line.
    WhenModalShows([&] {
        Press(Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), "200");
        Press(Qt::Key_Return);
    });
    Ide().AskGoToLine();
    QApplication::processEvents();
    EXPECT_EQ(Line(*e), 200);
    // Top equal to Line means the jump puts its line at the top of the window, not just somewhere
    // in view.
    EXPECT_EQ(Top(*e), 200);
    // The Procedure list: from P25 (where the cursor is) to P26.
    QApplication::setActiveWindow(&Ide());
    e->ProcedureBox()->setFocus();
    Press(Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(Line(*e), 201);
    EXPECT_EQ(Top(*e), 201);
    // Find.
    e->GoToLine(1);
    Ide().ShowFind();
    Ide().Find()->WhatEdit()->setText("Sub P10()");
    ASSERT_TRUE(Ide().FindNext());
    QApplication::processEvents();
    // "Sub P10()" first occurs at 8*9+1 = 73; no later procedure name starts with P10, because the
    // module has only 40.
    EXPECT_EQ(Line(*e), 73);
    EXPECT_EQ(Top(*e), 73);
    Ide().Find()->close();
}

TEST_F(LongModule, TheScrollBarLeavesTheProcedureListsArrowUncovered) {
    ide::CodeEditor* e = Ide().OpenCodeWindow(*Component("Module1"));
    ASSERT_NE(e, nullptr);
    QApplication::processEvents();
    QScrollBar* bar = e->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    QComboBox* list = e->ProcedureBox();
    // The rightmost pixel of the Procedure list, in editor coordinates, has to lie left of the
    // scroll bar's left edge, or the bar would cover the list's arrow.
    const int listRight = list->mapTo(e, QPoint(list->width() - 1, 0)).x();
    EXPECT_LT(listRight, bar->mapTo(e, QPoint(0, 0)).x());
}

} // namespace
} // namespace tnwk::testing
