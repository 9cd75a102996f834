// Window handles, the platform calls, the desktop's UI services and the
// compiled-in resources.
#include "forms/Platform.h"
#include "forms/CommonControls.h"
#include "forms/Form.h"
#include "forms/QtBridge.h"
#include "forms/QtUi.h"

#include "shell/runtime/Err.h"
#include "testing/ErrorOf.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <fstream>
#include <gtest/gtest.h>

using namespace tnwk;
using namespace tnwk::forms;

namespace {

struct Canvas : UserControl {
    Text TypeName() const override { return "Canvas"; }
};

struct Window : Form {
    PictureBox& picBase = Add<PictureBox>("picBase", nullptr, 0, 0, 3000, 600);
    // Nested in picBase rather than the form, so its window's parent is the picture box; its 1605
    // by 270 size becomes 107 by 18 pixels below.
    Canvas& pbrMain = Add<Canvas>("pbrMain", &picBase, 120, 60, 1605, 270);
};

// Catches what the desktop would be asked to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QStringList opened;
public slots:
    // Matches the "open" slot name passed to setUrlHandler, which calls it in place of the
    // desktop.
    void open(const QUrl& url) { opened << url.toString(); }
};

} // namespace

// The parent chain runs control, picture box, form, then 0 at the top-level window; a null handle
// also yields 0, and a handle maps back to its control object.
TEST(Handles, ParentsLeadToTheTopLevelWindow) {
    Window w;
    EXPECT_EQ(api::GetParent(w.pbrMain.hWnd()), w.picBase.hWnd());
    EXPECT_EQ(api::GetParent(w.picBase.hWnd()), w.hWnd());
    EXPECT_EQ(api::GetParent(w.hWnd()), 0);
    EXPECT_EQ(ControlFromHandle(w.pbrMain.hWnd()), &w.pbrMain);
    EXPECT_EQ(api::GetParent(0), 0);
}

TEST(Handles, AltLetterPostedToAWindowArrivesThereWithAlt) {
    Window w;
    struct Catch : QObject {
        std::vector<std::pair<int, Qt::KeyboardModifiers>> keys;
        // Records the key and modifiers of each key press and returns false, so the window still
        // receives every event.
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::KeyPress) {
                auto* k = static_cast<QKeyEvent*>(e);
                keys.emplace_back(k->key(), k->modifiers());
            }
            return false;
        }
    } catcher;
    WidgetOf(w)->installEventFilter(&catcher);
    // Only the system key-down message is accepted; message number 256 and the null handle are
    // refused, which is why exactly one key is expected.
    EXPECT_TRUE(api::PostMessage(w.hWnd(), api::WM_SYSKEYDOWN, 'F', 0x20000000));
    EXPECT_FALSE(api::PostMessage(w.hWnd(), 256, 'F', 0));
    EXPECT_FALSE(api::PostMessage(0, api::WM_SYSKEYDOWN, 'F', 0));
    // Posting only queues the key event; without processing the queue the filter would have
    // recorded nothing.
    QCoreApplication::processEvents();
    ASSERT_EQ(catcher.keys.size(), 1u);
    EXPECT_EQ(catcher.keys[0].first, Qt::Key_F);
    EXPECT_EQ(catcher.keys[0].second, Qt::AltModifier);
}

TEST(Handles, WindowRectAndEdgesOnASurface) {
    Window w;
    w.Show();
    api::Rect r;
    ASSERT_TRUE(api::GetWindowRect(w.pbrMain.hWnd(), r));
    // 1605 by 270 control units come out as 107 by 18 pixels, a factor of 15 on each side.
    EXPECT_EQ(r.Right - r.Left, 107);
    EXPECT_EQ(r.Bottom - r.Top, 18);
    // After Cls the record holds one entry ahead of the two drawn here, which is why the edge sits
    // at index 1.
    w.pbrMain.Cls();
    const long dc = api::GetWindowDC(w.pbrMain.hWnd());
    EXPECT_TRUE(api::DrawEdge(dc, {0, 0, 107, 18}, 14, api::BF_RECT));
    EXPECT_TRUE(api::DrawFocusRect(dc, {0, 0, 107, 18}));
    api::ReleaseDC(w.pbrMain.hWnd(), dc);
    const auto& d = w.pbrMain.Drawn();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[1].What, DrawOp::Kind::Edge);
    EXPECT_EQ(d[1].Value, 14);
    // The edge is kept in control units: its 107 by 18 pixel corner scales back to 1605 by 270.
    EXPECT_EQ(std::tie(d[1].X2, d[1].Y2), std::make_tuple(1605.0, 270.0));
    EXPECT_EQ(d[2].What, DrawOp::Kind::FocusRect);
    EXPECT_FALSE(api::DrawEdge(0, {0, 0, 1, 1}, 14, api::BF_RECT));
    w.Hide();
}

TEST(Handles, OneWindowAtATimeIsLocked) {
    Window w;
    Form other;
    // Locking turns off the window's updates; while one lock holds, a second window is refused,
    // and passing 0 unlocks and turns updates back on.
    EXPECT_TRUE(api::LockWindowUpdate(w.hWnd()));
    EXPECT_FALSE(WidgetOf(w)->updatesEnabled());
    EXPECT_FALSE(api::LockWindowUpdate(other.hWnd()));
    EXPECT_TRUE(api::LockWindowUpdate(0));
    EXPECT_TRUE(WidgetOf(w)->updatesEnabled());
    EXPECT_EQ(api::LockedWindow(), 0);
}

TEST(Shell, OnlyWebAndMailAddressesAreOpened) {
    UrlCatcher catcher;
    // Every accepted scheme is routed to the catcher, so nothing reaches a real browser or mail
    // program.
    for (const char* scheme : {"http", "https", "mailto"})
        QDesktopServices::setUrlHandler(scheme, &catcher, "open");
    QtUi ui;
    struct Case {
        const char* address;
        bool opened;
    };
    // Scheme matching ignores case; other schemes, bare paths, an embedded newline and the empty
    // string are refused.
    const std::vector<Case> cases = {
        {"http://tarnwick.example.org/", true},
        {"HTTPS://tarnwick.example.org/x?y=1", true},
        {"mailto:team@tarnwick.example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"ftp://example.org/", false},
        {"http://example.org/\nrm -rf", false},
        {"", false},
    };
    for (const Case& c : cases) {
        // Both calls must agree, but only ShellOpen opens, so the catcher ends with exactly the
        // three accepted addresses.
        EXPECT_EQ(ui.ShellOpen(c.address), c.opened) << c.address;
        EXPECT_EQ(IsOpenableAddress(c.address), c.opened) << c.address;
    }
    EXPECT_EQ(catcher.opened.size(), 3);
    for (const char* scheme : {"http", "https", "mailto"})
        QDesktopServices::unsetUrlHandler(scheme);

    // The shell call refuses with a run-time error rather than in silence.
    EXPECT_EQ(tnwk::testing::ErrorOf([] {
                  api::ShellExecute(0, "open", "file:///etc/passwd", {}, {}, api::SW_SHOWNORMAL);
              }),
              5);
}

TEST(QtUiServices, ClipboardMousePointerAndHelpViewer) {
    QtUi ui;
    // The byte 0x80 is read as Windows-1252, so the clipboard holds a euro sign, and reading back
    // turns it into the same single byte.
    ui.ClipboardSetText("Runtime Error \x80 5");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("Runtime Error \u20AC 5"));
    EXPECT_EQ(ui.ClipboardGetText(), "Runtime Error \x80 5");

    ui.SetMousePointer(vbArrowHourglass);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    ui.SetMousePointer(vbHourglassPointer);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Pointer 0 removes the override cursor altogether instead of setting some default shape.
    ui.SetMousePointer(0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(ui.GetMousePointer(), 0);

    QTemporaryDir dir;
    const std::string help = dir.filePath("tnwk.HLP").toStdString();
    std::ofstream(help) << "Tarnwick help\nInsert ErrorHandler in Entire Project\n";
    EXPECT_TRUE(ui.ShowHelp(help, api::HELP_TAB, 0));
    EXPECT_NE(ui.HelpViewerText().find("Insert ErrorHandler"), Text::npos);
    // A missing file returns false, and the viewer then shows a could-not-be-opened message.
    EXPECT_FALSE(ui.ShowHelp(help + ".missing", api::HELP_TAB, 0));
    EXPECT_NE(ui.HelpViewerText().find("could not be opened"), Text::npos);
    // No audio device here: playing and stopping are silent and never fail.
    ui.PlaySound(LoadResData("ABOUT", "WAVE"), true);
    ui.StopSound();
}

TEST(QtUiServices, MessageBoxesAnswerWithTheBasicValues) {
    struct Case {
        long style;
        int key;      // pressed in the box
        int expected; // answer
    };
    const std::vector<Case> cases = {
        {vbYesNo + vbExclamation + vbDefaultButton2, Qt::Key_Return, vbNo},
        {vbYesNo + vbQuestion, Qt::Key_Return, vbYes},
        {vbOKOnly, Qt::Key_Return, vbOK},
        {vbOKCancel, Qt::Key_Escape, vbCancel},
        {vbAbortRetryIgnore + vbDefaultButton3, Qt::Key_Return, vbIgnore},
    };
    QtUi ui;
    for (const Case& c : cases) {
        // Queued before MsgBox runs, the callback fires inside the box's own modal loop, where the
        // box is the active modal widget; c stays valid because MsgBox returns before the loop
        // advances.
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            // Return picks the default button, which vbDefaultButton2 and vbDefaultButton3 move;
            // Escape picks Cancel.
            QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
            QApplication::sendEvent(box, &press);
        });
        EXPECT_EQ(ui.MsgBox("Do you want to stop this task now?", c.style, "Tarnwick Add-In"),
                  c.expected)
            << c.style;
    }
}

TEST(Resources, SoundsAndPicturesAreCompiledIn) {
    const auto about = LoadResData("ABOUT", "WAVE");
    const auto credits = LoadResData("credits", "WAVE");
    // Longer than the 44-byte canonical WAV header, and starting with the RIFF tag.
    ASSERT_GT(about.size(), 44u);
    EXPECT_EQ(Text(about.begin(), about.begin() + 4), "RIFF");
    EXPECT_GT(credits.size(), about.size());
    for (const char* name : {"COPY", "LOGO", "NOTIFY", "InsertAll", "Refresh", "Help"})
        EXPECT_FALSE(PixmapOf(Picture{name}).isNull()) << name;
    // A resource name that does not exist raises run-time error 326.
    EXPECT_EQ(tnwk::testing::ErrorOf([] { LoadResData("NOPE", "WAVE"); }), 326);
}

TEST(Texts, BytesReadAsUtf8OrWindows1252) {
    EXPECT_EQ(ToQString("caf\xC3\xA9"), QString::fromUtf8("caf\u00E9"));
    // Bytes that are not valid UTF-8 fall back to Windows-1252, so 0xE9 and 0x80 become é and the
    // euro sign.
    EXPECT_EQ(ToQString("caf\xE9 \x80"), QString::fromUtf8("caf\u00E9 \u20AC"));
    EXPECT_EQ(FromQString(QString::fromUtf8("caf\u00E9 \u20AC")), "caf\xE9 \x80");
    // A character with no Windows-1252 byte is written as UTF-8 instead.
    EXPECT_EQ(FromQString(QString::fromUtf8("\u4E2D")), "\xE4\xB8\xAD");
}

#include "PlatformTest.moc"
