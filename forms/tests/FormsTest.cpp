// Forms, surfaces, controls and property bags on real widgets (offscreen).
#include "forms/CommonControls.h"
#include "forms/Form.h"
#include "forms/QtBridge.h"
#include "forms/QtUi.h"
#include "forms/testing/User.h"

#include "shell/runtime/Err.h"
#include "testing/ErrorOf.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace tnwk;
using namespace tnwk::forms;

namespace {

// Counts its Paint and Resize callbacks so that tests can tell when the forms layer raises them.
class Canvas : public UserControl {
public:
    Text TypeName() const override { return "Canvas"; }
    int paints = 0;
    int resizes = 0;
    void UserControl_Paint() override { ++paints; }
    void UserControl_Resize() override { ++resizes; }
};

class Dialog : public Form {
public:
    // A control array of two buttons: index 0 is the default button and index 1 the cancel button.
    // A single OnClick handler records the index pressed.
    Dialog() {
        cmdButtons.Load(0, nullptr, 120, 120, 1215, 375).SetDefault(true);
        cmdButtons.Load(1, nullptr, 1440, 120, 1215, 375).SetCancel(true);
        cmdButtons.OnClick([this](int i) { pressed.push_back(i); });
    }
    void Form_Load() override { ++loads; }
    // Records each unload mode, and cancels whenever refuse is nonzero.
    void Form_QueryUnload(int& cancel, int mode) override {
        modes.push_back(mode);
        cancel = refuse;
    }
    void Form_Unload(int&) override { ++unloads; }

    ControlArray<CommandButton> cmdButtons{*this, "cmdButtons"};
    Timer& tmrMain = Add<Timer>("tmrMain");
    std::vector<int> pressed;
    std::vector<int> modes;
    int loads = 0, unloads = 0;
    int refuse = 0;
};

// Sends only a key press, without a release, straight to `w`, bypassing the focus.
void Key(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

} // namespace

TEST(Surface, RecordsWhatIsDrawnInTwips) {
    Form f;
    Canvas& c = f.Add<Canvas>("picDraw", nullptr, 0, 0, 1500, 300);
    c.SetForeColor(vbActiveTitleBar);
    // Cls is recorded with the back colour, which is vbButtonFace here because no back colour was
    // set.
    c.Cls();
    c.Line(30, 30, 1470, 270, c.ForeColor(), BF);
    c.SetCurrentX(45);
    c.SetCurrentY(60);
    c.Print("Step 1");

    const auto& d = c.Drawn();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].What, DrawOp::Kind::Cls);
    EXPECT_EQ(d[0].Colour_, vbButtonFace);
    EXPECT_EQ(d[1].What, DrawOp::Kind::FilledBox);
    EXPECT_EQ(std::tie(d[1].X1, d[1].Y1, d[1].X2, d[1].Y2),
              std::make_tuple(30.0, 30.0, 1470.0, 270.0));
    EXPECT_EQ(d[1].Colour_, vbActiveTitleBar);
    EXPECT_EQ(d[2].What, DrawOp::Kind::Text);
    EXPECT_EQ(d[2].Text_, "Step 1");
    EXPECT_EQ(std::tie(d[2].X1, d[2].Y1), std::make_tuple(45.0, 60.0));
    // Print moves to the start of the next line; Cls goes back to the corner.
    EXPECT_EQ(c.CurrentX(), 0);
    // Print moves CurrentY down by the height of the printed line. For example, 60 plus
    // TextHeight("Step 1").
    EXPECT_DOUBLE_EQ(c.CurrentY(), 60 + c.TextHeight("Step 1"));
    c.Cls();
    // A Cls drops everything recorded before it and keeps only itself.
    EXPECT_EQ(c.Drawn().size(), 1u);
    EXPECT_EQ(std::make_pair(c.CurrentX(), c.CurrentY()), std::make_pair(0.0, 0.0));
}

TEST(Surface, FilledBoxPaintsBothCornersInTheColour) {
    Form f;
    Canvas& c = f.Add<Canvas>("picDraw", nullptr, 0, 0, 600, 300);
    c.SetBackColor(vbWhite);
    c.Cls();
    c.Line(30, 30, 150, 90, RGB(255, 0, 0), BF);
    const QImage img = WidgetOf(c)->grab().toImage();
    // The expected pixels imply 15 twips per pixel: 30 twips map to pixel 2, 150 to pixel 10 and
    // 90 to pixel 6. The box covers its far corner at (10, 6) but not (11, 6).
    EXPECT_EQ(img.pixelColor(2, 2), QColor(255, 0, 0));  // (30, 30) twips
    EXPECT_EQ(img.pixelColor(10, 6), QColor(255, 0, 0)); // (150, 90) twips
    EXPECT_EQ(img.pixelColor(11, 6), QColor(255, 255, 255));
    EXPECT_EQ(img.pixelColor(1, 1), QColor(255, 255, 255));
}

TEST(Surface, TheWindowShowsWhatCameAfterTheLastClearAndKeepsItUnderLaterDrawing) {
    Form f;
    Canvas& c = f.Add<Canvas>("picDraw", nullptr, 0, 0, 600, 300);
    c.SetBackColor(vbWhite);
    c.Cls();
    c.Line(30, 30, 150, 90, RGB(255, 0, 0), BF); // covered by the next clear
    c.Cls();
    c.Line(300, 30, 450, 90, RGB(0, 0, 255), BF);
    QImage img = WidgetOf(c)->grab().toImage();
    // Pixel (5, 4) is (75, 60) twips, inside the red box the second Cls wiped out. Pixel 25 is 375
    // twips, inside the blue box.
    EXPECT_EQ(img.pixelColor(5, 4), QColor(255, 255, 255));
    EXPECT_EQ(img.pixelColor(25, 4), QColor(0, 0, 255));
    c.Line(30, 30, 150, 90, RGB(0, 255, 0), BF);
    img = WidgetOf(c)->grab().toImage();
    // The green box, drawn after the blue one, covers only its own area, and the blue box remains.
    EXPECT_EQ(img.pixelColor(5, 4), QColor(0, 255, 0));
    EXPECT_EQ(img.pixelColor(25, 4), QColor(0, 0, 255));
}

TEST(Surface, TextMeasuresGrowWithTheText) {
    Form f;
    Canvas& c = f.Add<Canvas>("picDraw", nullptr, 0, 0, 600, 300);
    EXPECT_GT(c.TextWidth("WWWW"), c.TextWidth("W"));
    EXPECT_GT(c.TextHeight("Wq"), 0);
    // A text of two lines measures exactly twice the height of one line.
    EXPECT_DOUBLE_EQ(c.TextHeight("a\nb"), 2 * c.TextHeight("a"));
}

TEST(Controls, PlacesAreTwipsAndNegativeSizesAreRefused) {
    Form f;
    Label& l = f.Add<Label>("lblText", nullptr, 120, 240, 1605, 270);
    // At 15 twips per pixel, (120, 240, 1605, 270) becomes (8, 16, 107, 18). A Left of 7 twips
    // falls to pixel 0, while Left still reads 7.
    EXPECT_EQ(WidgetOf(l)->geometry(), QRect(8, 16, 107, 18));
    l.SetLeft(7); // not a whole pixel: the twips stay as given
    EXPECT_EQ(l.Left(), 7);
    EXPECT_EQ(WidgetOf(l)->x(), 0);
    // A negative height raises an error and leaves the height unchanged.
    EXPECT_EQ(tnwk::testing::ErrorOf([&] { l.SetHeight(-20); }), 380);
    EXPECT_EQ(l.Height(), 270);
}

TEST(Controls, UserControlResizeRunsOnceForAChangedSize) {
    Form f;
    Canvas& c = f.Add<Canvas>("picDraw", nullptr, 0, 0, 600, 300);
    const int first = c.resizes;
    // Moving the control while keeping its size raises no Resize. Changing the width raises
    // exactly one.
    c.Move(15, 15, 600, 300);
    EXPECT_EQ(c.resizes, first);
    c.SetWidth(900);
    EXPECT_EQ(c.resizes, first + 1);
    c.Refresh();
    EXPECT_GE(c.paints, 1);
}

TEST(UserControls, ANewControlInitialisesItsPropertiesAStoredOneReadsThem) {
    class Recorder : public UserControl {
    public:
        Text TypeName() const override { return "Recorder"; }
        std::vector<Text> events;
        void UserControl_Initialize() override { events.push_back("Initialize"); }
        void UserControl_InitProperties() override { events.push_back("InitProperties"); }
        void UserControl_ReadProperties(PropertyBag& bag) override {
            events.push_back("ReadProperties " + bag.ReadProperty("Text", Variant("?")).ToText());
        }
        void UserControl_Resize() override { events.push_back("Resize"); }
    };
    Form f;
    PropertyBag stored;
    // The value differs from its default, so it is written and the stored control reads it back.
    stored.WriteProperty("Text", Variant("stored"), Variant(""));
    Recorder& placed = f.Add<Recorder>("ctlNew", nullptr, 0, 0, 600, 300);
    Recorder& loaded = f.Add<Recorder>("ctlOld", nullptr, 0, 0, 600, 300, stored);
    // A newly placed control gets InitProperties, while one loaded from a bag gets ReadProperties
    // in its place. Both see Initialize first and Resize last.
    EXPECT_EQ(placed.events, (std::vector<Text>{"Initialize", "InitProperties", "Resize"}));
    EXPECT_EQ(loaded.events, (std::vector<Text>{"Initialize", "ReadProperties stored", "Resize"}));
}

TEST(Controls, LabelsAndButtonsWithoutACaptionOrToolTipSayNotSupported) {
    Form f;
    Timer& t = f.Add<Timer>("tmrMain");
    Label& l = f.Add<Label>("lblText");
    l.SetCaption("Text");
    EXPECT_EQ(l.Caption(), "Text");
    // A Timer has no caption, and setting its tooltip raises an error, checked by its number.
    EXPECT_FALSE(t.HasCaption());
    EXPECT_EQ(tnwk::testing::ErrorOf([&] { t.SetToolTipText("tip"); }), 438);
}

TEST(Controls, ControlArrayHasOneHandlerThatGetsTheIndex) {
    Dialog d;
    d.cmdButtons(1).PerformClick();
    d.cmdButtons(0).PerformClick();
    EXPECT_EQ(d.pressed, (std::vector<int>{1, 0}));
    // An index with no loaded element raises an error.
    EXPECT_EQ(tnwk::testing::ErrorOf([&] { d.cmdButtons(7); }), 340);
    // The form holds three controls: the two array buttons and the timer.
    EXPECT_EQ(d.Controls().size(), 3u);
    EXPECT_EQ(d.FindControl("cmdButtons", 1), &d.cmdButtons(1));
}

TEST(Forms, EscapeAndEnterPressTheCancelAndDefaultButtons) {
    Dialog d;
    d.Show();
    // Escape presses the cancel button (1) and Return presses the default button (0). Once the
    // cancel button is disabled, Escape presses nothing.
    Key(WidgetOf(d), Qt::Key_Escape);
    Key(WidgetOf(d), Qt::Key_Return);
    d.cmdButtons(1).SetEnabled(false);
    Key(WidgetOf(d), Qt::Key_Escape); // a disabled cancel button is not pressed
    EXPECT_EQ(d.pressed, (std::vector<int>{1, 0}));
    d.Hide();
}

// A dialog opened from the keyboard is answered from it: the button that has
// the focus when it opens must look it, before any key is pressed.
TEST(Forms, TheFocusedButtonShowsItHasTheFocusFromTheStart) {
    Dialog d;
    d.Show();
    tnwk::testing::ActivateWindow(d);
    d.cmdButtons(0).SetFocus();
    tnwk::testing::ProcessEvents();
    QWidget* ok = WidgetOf(d.cmdButtons(0));
    ASSERT_TRUE(ok->hasFocus());
    const QImage focused = ok->grab().toImage();
    d.cmdButtons(1).SetFocus();
    tnwk::testing::ProcessEvents();
    ASSERT_FALSE(ok->hasFocus());
    // The two grabs are compared whole; they differ only if the focus changes the button's look.
    EXPECT_TRUE(focused != ok->grab().toImage())
        << "the button with the focus looks like the others";
    d.Hide();
}

TEST(Forms, ModalShowReturnsWhenTheFormIsHidden) {
    Dialog d;
    d.cmdButtons.OnClick([&](int) { d.Hide(); });
    // The zero-delay timer fires inside the loop that Show(vbModal) starts. The click hides the
    // form, which ends that loop, so Show returns.
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(d.ShowingModal());
        d.cmdButtons(1).PerformClick();
    });
    d.Show(vbModal);
    EXPECT_FALSE(d.Visible());
    EXPECT_FALSE(d.ShowingModal());
    EXPECT_EQ(d.loads, 1);
}

TEST(ModalWindows, AnArmedActAnswersTheWindowShownAfterItWasArmed) {
    // Armed while another modal window is showing, the act waits for the next
    // one to show, however long the events run meanwhile.
    Dialog first, second;
    first.SetCaption("First");
    second.SetCaption("Second");
    Text seenFirst, seenSecond;
    tnwk::testing::WhenModalShows([&] {
        seenFirst = tnwk::testing::ActiveModalCaption();
        tnwk::testing::WhenModalShows([&] {
            seenSecond = tnwk::testing::ActiveModalCaption();
            second.Hide();
        });
        // Runs events for 100 ms while the first window is still showing. The inner act must not
        // fire during this, because no new modal window has shown yet.
        tnwk::testing::ProcessEventsUntil([] { return false; }, 100);
        second.Show(vbModal);
        first.Hide();
    });
    first.Show(vbModal);
    EXPECT_EQ(seenFirst, "First");
    EXPECT_EQ(seenSecond, "Second");
    EXPECT_FALSE(tnwk::testing::ModalShowing());
}

TEST(ModalWindows, OneNobodyAnswersFailsTheTestAndIsClosed) {
    const int limit = tnwk::testing::ModalLimit();
    // A 200 ms limit lets the watcher's timeout fire quickly. EXPECT_NONFATAL_FAILURE captures
    // that failure, and the window has been closed by the time Show returns.
    tnwk::testing::SetModalLimit(200);
    Dialog d;
    QtUi ui;
    EXPECT_NONFATAL_FAILURE(d.Show(vbModal), "nobody answered");
    EXPECT_FALSE(d.Visible());
    // A message box is also a modal window, so it is answered the same way.
    EXPECT_NONFATAL_FAILURE(ui.MsgBox("Go on?", vbYesNo, "Question"), "nobody answered");
    EXPECT_FALSE(tnwk::testing::ModalShowing());
    tnwk::testing::SetModalLimit(limit);
}

TEST(Forms, UnloadStopsTimersAndTheNextShowLoadsAgain) {
    Dialog d;
    d.Show();
    d.tmrMain.SetInterval(50);
    d.Unload();
    // Unload disables the timer and raises Unload. The next Show runs Form_Load again, making two
    // loads.
    EXPECT_FALSE(d.tmrMain.Enabled());
    EXPECT_FALSE(d.Visible());
    EXPECT_EQ(d.unloads, 1);
    d.Show();
    EXPECT_EQ(d.loads, 2);
    d.Hide();
}

TEST(Forms, TheCloseBoxAsksQueryUnloadWhichMayRefuse) {
    Dialog d;
    d.Show();
    d.refuse = 1;
    // The close box goes through QueryUnload with the mode vbFormControlMenu. While refuse is set,
    // the form stays visible.
    WidgetOf(d)->close();
    EXPECT_TRUE(d.Visible());
    d.refuse = 0;
    WidgetOf(d)->close();
    EXPECT_FALSE(d.Visible());
    EXPECT_EQ(d.modes, (std::vector<int>{vbFormControlMenu, vbFormControlMenu}));
}

TEST(Forms, TimerTicksAreNotReentered) {
    Form f;
    Timer& t = f.Add<Timer>("tmrMain");
    int depth = 0, maxDepth = 0, ticks = 0;
    t.OnTimer = [&] {
        ++ticks;
        maxDepth = std::max(maxDepth, ++depth);
        // A tick that arrives while OnTimer is still running is ignored. The counts therefore stay
        // at one tick, with a depth of 1.
        t.Tick(); // as a tick arriving during DoEvents would
        --depth;
    };
    t.Tick();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(maxDepth, 1);
}

TEST(PropertyBags, DefaultsAreNotWrittenAndNamesIgnoreCase) {
    struct Case {
        Variant value, def;
        bool written;
    };
    // Numbers are compared by value across types and texts case-sensitively. With no default, the
    // value is always written.
    const std::vector<Case> cases = {
        {Variant(2L), Variant(2L), false},
        {Variant(1L), Variant(2L), true},
        {Variant(std::int16_t{2}), Variant(2L), false}, // numbers by value
        {Variant("Anyway"), Variant("Anyway"), false},
        {Variant("anyway"), Variant("Anyway"), true}, // texts exactly
        {FontValue(StdFont{}), FontValue(StdFont{}), false},
        {FontValue(StdFont{"Arial", 8, true}), FontValue(StdFont{}), true},
        {Variant(0L), Variant(), true}, // no default: always written
    };
    for (const Case& c : cases) {
        PropertyBag bag;
        bag.WriteProperty("Value", c.value, c.def);
        EXPECT_EQ(bag.Contains("VALUE"), c.written) << c.value.TypeName();
    }
    PropertyBag bag;
    bag.WriteProperty("Max", Variant(10L), Variant(0L));
    EXPECT_EQ(bag.ReadProperty("max", Variant(0L)).ToLong(), 10);
    EXPECT_EQ(bag.ReadProperty("Style", Variant(2L)).ToLong(), 2);
    // Writing a value equal to the default removes the stored entry.
    bag.WriteProperty("Max", Variant(0L), Variant(0L)); // back to the default: gone
    EXPECT_FALSE(bag.Contains("Max"));
}

TEST(Controls, CheckBoxCaptionsWrapToTheBoxButReadBackAsGiven) {
    Form f;
    CheckBox& c = f.Add<CheckBox>("chkCommentOut", nullptr, 120, 2520, 3855, 495);
    const Text caption = "Comment Out Existing 'Resume Next' and 'Goto 0' handlers";
    c.SetCaption(caption);
    EXPECT_EQ(c.Caption(), caption);
    auto* box = static_cast<QAbstractButton*>(WidgetOf(c));
    // In the narrow box the caption wraps onto several lines. Caption still returns the text as
    // given, and the newlines replace spaces.
    EXPECT_TRUE(box->text().contains('\n'));
    EXPECT_EQ(box->text().replace('\n', ' '), ToQString(caption));
    c.SetWidth(60000); // wide enough: one line
    EXPECT_FALSE(box->text().contains('\n'));
}
