// Code windows and the host stay in step: what the user types reaches the
// code module line by line, what an add-in writes appears in the open window
// at once, and input the code page cannot hold is refused.
#include "environment/tests/IdeFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

namespace tnwk::testing {
namespace {

// Module1 has five lines: "Option Explicit", an empty line, "Sub A()", "    x = 1" and "End Sub".
// Empty has none, and CountOfLines reports 0 for it.
class EditorSync : public IdeTest {
protected:
    void SetUp() override {
        IdeTest::SetUp();
        Module("Module1", "Option Explicit\n\nSub A()\n    x = 1\nEnd Sub\n");
        Module("Empty", "");
        Vbp({"Module=Module1; Module1.bas", "Module=Empty; Empty.bas"});
        Open();
    }
    ide::CodeEditor& Editor(const std::string& name) {
        ide::CodeEditor* e = Ide().OpenCodeWindow(*Component(name));
        EXPECT_NE(e, nullptr);
        return *e;
    }
    // A key press that types text (any character, unlike QTest's keys).
    static void Type(ide::CodeEditor& e, const QString& text) {
        // A key event with Key_unknown and a text can carry characters such as Ж that QTest's key
        // clicks cannot type.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(&e, &press);
    }
    // The cursor at a line and column (both 1-based) of the editor.
    static void Place(ide::CodeEditor& e, int line, int column) {
        // findBlockByNumber counts from 0, and the column is added to the block's start. For
        // example, Place(e, 4, 10) puts the cursor after the nine characters of "    x = 1", at
        // the end of the line.
        QTextCursor c(e.document()->findBlockByNumber(line - 1));
        c.setPosition(c.position() + column - 1);
        e.setTextCursor(c);
    }
};

// Each row checks that the host text and the editor text both match the expected text, that their
// line counts agree, and that the project is marked modified.
TEST_F(EditorSync, UserEditsReachTheHost) {
    struct Case {
        const char* What;
        std::function<void(ide::CodeEditor&)> Edit;
        const char* Expected; // the module afterwards, lines joined by \n
    };
    const Case cases[] = {
        {"typing in a line",
         [](auto& e) {
             // Column 10 is the end of "    x = 1", so the typed text is appended to that line.
             Place(e, 4, 10);
             QTest::keyClicks(&e, "+2");
         },
         "Option Explicit\n\nSub A()\n    x = 1+2\nEnd Sub"},
        {"Enter splits a line",
         [](auto& e) {
             Place(e, 4, 5);
             QTest::keyClick(&e, Qt::Key_Return);
         },
         "Option Explicit\n\nSub A()\n    \nx = 1\nEnd Sub"},
        {"Backspace joins lines",
         [](auto& e) {
             Place(e, 3, 1);
             QTest::keyClick(&e, Qt::Key_Backspace);
         },
         "Option Explicit\nSub A()\n    x = 1\nEnd Sub"},
        {"a selection over lines deleted",
         [](auto& e) {
             QTextCursor c(e.document()->findBlockByNumber(1));
             c.setPosition(e.document()->findBlockByNumber(3).position() + 4,
                           QTextCursor::KeepAnchor);
             e.setTextCursor(c);
             QTest::keyClick(&e, Qt::Key_Delete);
         },
         "Option Explicit\nx = 1\nEnd Sub"},
        {"several lines pasted",
         [](auto& e) {
             // Pasted at the start of End Sub; the text's trailing newline keeps End Sub on its
             // own line.
             Place(e, 5, 1);
             QGuiApplication::clipboard()->setText("    y = 2\n    z = 3\n");
             e.paste();
         },
         "Option Explicit\n\nSub A()\n    x = 1\n    y = 2\n    z = 3\nEnd Sub"},
        {"Tab indents to the next stop",
         [](auto& e) {
             Place(e, 4, 5);
             // From column 5, Tab adds four spaces to reach column 9, as the expected eight-space
             // indent shows.
             QTest::keyClick(&e, Qt::Key_Tab);
         },
         "Option Explicit\n\nSub A()\n        x = 1\nEnd Sub"},
        {"everything deleted leaves one empty line",
         [](auto& e) {
             // An empty document still has one block, so the check on the line counts needs
             // CountOfLines to be 1 here, while an untouched empty module counts 0.
             e.selectAll();
             QTest::keyClick(&e, Qt::Key_Delete);
         },
         ""},
    };
    for (const Case& c : cases) {
        // Each row reopens the project, so it edits the module as SetUp wrote it and not what the
        // previous row left.
        Ide().CloseProject();
        Answers = {vbNo}; // drop the previous case's changes
        Open();
        ide::CodeEditor& e = Editor("Module1");
        c.Edit(e);
        auto& m = *Component("Module1")->Module();
        EXPECT_EQ(HostText(m), c.Expected) << c.What;
        EXPECT_EQ(EditorText(e), c.Expected) << c.What;
        EXPECT_EQ(m.CountOfLines(), e.document()->blockCount()) << c.What;
        EXPECT_TRUE(Ide().isWindowModified()) << c.What;
    }
}

// No Return after End Sub, so the module has exactly two lines and no empty third one.
TEST_F(EditorSync, TypingIntoAnEmptyModule) {
    ide::CodeEditor& e = Editor("Empty");
    auto& m = *Component("Empty")->Module();
    EXPECT_EQ(m.CountOfLines(), 0);
    QTest::keyClicks(&e, "Sub B()");
    QTest::keyClick(&e, Qt::Key_Return);
    QTest::keyClicks(&e, "End Sub");
    EXPECT_EQ(m.CountOfLines(), 2);
    EXPECT_EQ(HostText(m), "Sub B()\nEnd Sub");
}

// Each row edits through the add-in's object model, and the open window must show the host's text
// at once. The first row's "\r\n" inserts two lines in one call.
TEST_F(EditorSync, AddInEditsAppearAtOnce) {
    struct Case {
        const char* What;
        std::function<void(vbide::CodeModule&)> Edit;
    };
    const Case cases[] = {
        {"insert at the top", [](auto& m) { m.InsertLines(1, "' top\r\n' second"); }},
        {"insert in the middle", [](auto& m) { m.InsertLines(4, "    On Error GoTo H"); }},
        {"append", [](auto& m) { m.InsertLines(m.CountOfLines() + 1, "' end"); }},
        {"delete the first", [](auto& m) { m.DeleteLines(1, 1); }},
        {"delete in the middle", [](auto& m) { m.DeleteLines(2, 2); }},
        {"delete the last", [](auto& m) { m.DeleteLines(m.CountOfLines(), 1); }},
        {"delete all", [](auto& m) { m.DeleteLines(1, m.CountOfLines()); }},
        {"replace a line", [](auto& m) { m.ReplaceLine(4, "    x = 42"); }},
        {"delete all, then insert",
         [](auto& m) {
             m.DeleteLines(1, m.CountOfLines());
             m.InsertLines(1, "' new");
         }},
    };
    for (const Case& c : cases) {
        Ide().CloseProject();
        Answers = {vbNo};
        Open();
        ide::CodeEditor& e = Editor("Module1");
        // This is CodeModule, the add-in's view, while Module() above is the host's own module.
        auto m = Component("Module1")->CodeModule(); // the object model an add-in gets
        c.Edit(*m);
        EXPECT_EQ(EditorText(e), HostText(*m)) << c.What;
        EXPECT_TRUE(Ide().isWindowModified()) << c.What;
    }
}

TEST_F(EditorSync, CursorIsTheSelection) {
    ide::CodeEditor& e = Editor("Module1");
    Place(e, 4, 5);
    auto pane = Ide().VBE()->ActiveCodePane();
    ASSERT_TRUE(pane);
    long sl = 0, sc = 0, el = 0, ec = 0;
    pane->GetSelection(sl, sc, el, ec);
    EXPECT_EQ((std::vector<long>{sl, sc, el, ec}), (std::vector<long>{4, 5, 4, 5}));

    // An add-in's selection moves the cursor.
    pane->SetSelection(3, 1, 3, 4);
    EXPECT_EQ(e.textCursor().selectedText().toStdString(), "Sub");
    // The active code window's component is the selected one.
    EXPECT_EQ(Ide().VBE()->SelectedVBComponent(), Component("Module1"));
}

TEST_F(EditorSync, NoEditsWhileAnAddInCommandRuns) {
    ide::CodeEditor& e = Editor("Module1");
    Place(e, 4, 5);
    const std::string before = HostText(*Component("Module1")->Module());
    // With a zero delay, the keys are sent inside the DoEvents below, as they would arrive while
    // an add-in command runs.
    QTimer::singleShot(0, [&] {
        QTest::keyClicks(&e, "zz");
        QTest::keyClick(&e, Qt::Key_Return);
        QGuiApplication::clipboard()->setText("pasted");
        e.paste();
        QTest::keyClick(&e, Qt::Key_Down); // moving stays possible
    });
    Ui().DoEvents(); // as a run's DoEvents, the keys arriving inside it
    EXPECT_EQ(HostText(*Component("Module1")->Module()), before);
    EXPECT_EQ(EditorText(e), before);
    // Down moved the cursor from block 3 to block 4: edits are refused, but the cursor still
    // moves.
    EXPECT_EQ(e.textCursor().blockNumber(), 4);
    // The refusal does not come from making the editor read-only, so typing works again right
    // after.
    EXPECT_FALSE(e.isReadOnly());
    QTest::keyClicks(&e, "y"); // and editing again afterwards
    EXPECT_NE(HostText(*Component("Module1")->Module()), before);
}

TEST_F(EditorSync, InputTheCodePageCannotHoldIsRefused) {
    ide::CodeEditor& e = Editor("Module1");
    Place(e, 1, 1);
    const std::string before = HostText(*Component("Module1")->Module());
    // Ж is not in windows-1252, the default code page, so both the typed key and the pasted text
    // are refused, and the status bar names the code page.
    Type(e, QString::fromUtf8("Ж"));
    QGuiApplication::clipboard()->setText(QString::fromUtf8("' Привет"));
    e.paste();
    EXPECT_EQ(HostText(*Component("Module1")->Module()), before);
    EXPECT_EQ(EditorText(e), before);
    EXPECT_NE(Ide().statusBar()->currentMessage().indexOf("windows-1252"), -1);
    // A character of the code page goes in, as one byte.
    Type(e, QString::fromUtf8("é"));
    // é is in windows-1252 as byte 0xE9, so the host line starts with that single byte.
    EXPECT_EQ(Component("Module1")->Module()->Lines(1, 1), "\xE9Option Explicit");
}

} // namespace
} // namespace tnwk::testing
