// The window helpers on real widgets: text loaders, flat toolbars, edges,
// Alt keys, the busy pointer and the sliding of a control.
#include "util/window/WindowHelpers.h"

#include "forms/Platform.h"
#include "forms/testing/User.h"
#include "testing/SupportFormFixture.h"

using namespace tnwk;
using namespace tnwk::forms;

namespace {

// A stand-in with the type name of the hyperlink control: its Text is late bound.
class FakeLink : public UserControl {
public:
    // This type name sends the control down LoadControlTexts's link branch, which sets Text by
    // name.
    Text TypeName() const override { return "ctlLink"; }
    void LetProperty(const Text& name, const Variant& v) override {
        // Any other property name raises error 438, so only "Text" can change the field.
        if (name != "Text") RaiseError(438);
        text = v.ToText();
    }
    // A starting value that the text test expects to see replaced.
    Text text = "Anyway";
};

// A form with one control for each branch LoadControlTexts knows; Tag "1201" gives it the caption
// "Options".
struct Window : Form {
    Window() {
        SetTag("1201");
        SetCaption("#");
        // The members are built before this body runs, so every control gets a font other than the
        // dialog one and the font test can see the change.
        for (Control* c : Controls())
            c->SetFont(StdFont{"DejaVu Serif", 12});
    }
    Label& lblCancel = Add<Label>("lblCancel");
    Label& lblEmpty = Add<Label>("lblEmpty");
    Label& lblWords = Add<Label>("lblWords");
    CommandButton& cmdOK = Add<CommandButton>("cmdOK");
    CommandButton& cmdPlain = Add<CommandButton>("cmdPlain");
    CheckBox& chkLeading = Add<CheckBox>("chkLeading");
    Timer& tmrMain = Add<Timer>("tmrMain");
    FakeLink& lnkLink = Add<FakeLink>("lnkLink");
    TabStrip& tabMain = Add<TabStrip>("tabMain", nullptr, 0, 0, 3000, 2000);
    Toolbar& tbrMain = Add<Toolbar>("tbrMain", nullptr, 0, 0, 4185, 405);
    ListView& lvwMain = Add<ListView>("lvwMain", nullptr, 0, 0, 3000, 1000);
};

class WindowHelpers : public tnwk::testing::SupportFormFixture {};

} // namespace

TEST_F(WindowHelpers, ControlsTakeTheirTextsFromTheirTagsByTypeName) {
    Window w;
    struct Setup {
        Control* control;
        Text tag, caption, tip;
    };
    // The rows cover a Tag entry, empty and wordy Tags, a number read from the start of a Tag, and
    // tool tips with and without numbers.
    const std::vector<Setup> setups = {
        {&w.lblCancel, "1401", "#", ""},      {&w.lblEmpty, "", "designed", ""},
        {&w.lblWords, "abc", "designed", ""}, {&w.cmdOK, "251", "#", ""},
        {&w.cmdPlain, "", "plain", "tip"},    {&w.chkLeading, "1402 first", "#", "1406"},
    };
    for (const Setup& s : setups) {
        s.control->SetTag(s.tag);
        s.control->SetCaption(s.caption);
        s.control->SetToolTipText(s.tip);
    }
    w.lnkLink.SetTag("1513");
    // Tab captions come from the Tag and tool tips from the tool tip; the second tab has neither
    // as a number.
    Tab& general = w.tabMain.AddTab("_");
    general.SetTag("1207");
    general.SetToolTipText("1205");
    Tab& code = w.tabMain.AddTab("designed");
    code.SetToolTipText("no number");
    w.tbrMain.AddButton("About").SetTag("1408");
    // The separator has no Tag, so its tool tip step fails and is skipped.
    w.tbrMain.AddButton({}, ToolbarButton::tbrSeparator);
    w.lvwMain.AddColumn().SetTag("20009");
    w.lvwMain.AddColumn("Designed");

    // No font is set, so only the texts change.
    LoadFormTexts(w, false);

    struct Expect {
        Control* control;
        Text caption, tip;
    };
    // Empty or wordy label Tags fail the entry lookup and keep "designed"; cmdOK's "251" and
    // chkLeading's "1402 first" go through the leading-number branch.
    const std::vector<Expect> expected = {
        {&w.lblCancel, "Cancel", ""},
        {&w.lblEmpty, "designed", ""},
        {&w.lblWords, "designed", ""},
        {&w.cmdOK, "OK", ""},
        {&w.cmdPlain, "plain", "tip"},
        {&w.chkLeading, "Insert ErrorHandler in Entire Project", "Options"},
    };
    for (const Expect& e : expected) {
        EXPECT_EQ(e.control->Caption(), e.caption) << e.control->Name();
        EXPECT_EQ(e.control->ToolTipText(), e.tip) << e.control->Name();
    }
    EXPECT_EQ(w.Caption(), "Options");
    EXPECT_EQ(w.lnkLink.text, "Visit Homepage");
    EXPECT_EQ(general.Caption(), "General");
    EXPECT_EQ(general.ToolTipText(), "Code Generation");
    EXPECT_EQ(code.Caption(), "designed");
    EXPECT_EQ(code.ToolTipText(), "no number");
    EXPECT_EQ(w.tbrMain.Button("About").ToolTipText(), "About");
    EXPECT_EQ(w.lvwMain.Column(1).GetText(), "Item");
    EXPECT_EQ(w.lvwMain.Column(2).GetText(), "Designed");
    EXPECT_TRUE(presenter_->Shown.empty()); // nothing is ever reported
}

TEST_F(WindowHelpers, TheFontFlagGivesEveryControlTheDialogFont) {
    // The name and size that entries 20 and 21 are expected to give.
    const StdFont dialog{"Ms Sans Serif", 8};
    for (bool setFont : {false, true}) {
        Window w;
        LoadFormTexts(w, setFont);
        EXPECT_EQ(w.Font() == dialog, setFont);
        for (Control* c : w.Controls()) {
            // Timers are left out of the font check.
            if (c->TypeName() == "Timer") continue;
            EXPECT_EQ(c->Font() == dialog, setFont) << c->Name();
        }
    }
}

TEST_F(WindowHelpers, MakingAToolbarFlatAddsOnlyTheFlatBits) {
    Window w;
    const long inner = api::FindWindowEx(w.tbrMain.hWnd(), 0, "ToolbarWindow32", {});
    // A style that already has other bits set, to show that TBMakeFlat only adds bits.
    api::SendMessage(inner, api::TB_SETSTYLE, 0, 0x12340001);
    TBMakeFlat(w.tbrMain, false);
    EXPECT_EQ(w.tbrMain.ToolbarStyle(), 0x12340001 | 0x800 | 0x8000 | 0x40);
    TBMakeFlat(w.tbrMain, true);
    // The second call adds the list bit on top of what the first call left.
    EXPECT_EQ(w.tbrMain.ToolbarStyle(), 0x12340001 | 0x800 | 0x8000 | 0x40 | 0x1000);

    // Without an inner toolbar window nothing changes and nothing is reported.
    Window bare;
    const long before = bare.tbrMain.ToolbarStyle();
    // With the inner window gone, the helper must neither change the style nor report anything.
    tnwk::testing::DestroyWindow(api::FindWindowEx(bare.tbrMain.hWnd(), 0, "ToolbarWindow32", {}));
    TBMakeFlat(bare.tbrMain, false);
    EXPECT_EQ(bare.tbrMain.ToolbarStyle(), before);
    EXPECT_TRUE(presenter_->Shown.empty());
}

TEST_F(WindowHelpers, TheTopLevelWindowOfAWindow) {
    Window w;
    EXPECT_EQ(FindHwndMenu(w.hWnd()), w.hWnd());
    EXPECT_EQ(FindHwndMenu(w.tbrMain.hWnd()), w.hWnd());
    const long inner = api::FindWindowEx(w.tbrMain.hWnd(), 0, "ToolbarWindow32", {});
    // The toolbar's inner child reaches the form through two parents.
    EXPECT_EQ(FindHwndMenu(inner), w.hWnd());
}

TEST_F(WindowHelpers, EdgeAroundTheWholeWindow) {
    Window w;
    FakeLink& surface = w.Add<FakeLink>("picEdge", nullptr, 0, 0, 1605, 270);
    // Cls records the first draw operation, so the edge is the second.
    surface.Cls();
    DrawEdgeWindow(surface.hWnd(), 14);
    ASSERT_EQ(surface.Drawn().size(), 2u);
    const DrawOp& e = surface.Drawn()[1];
    EXPECT_EQ(e.What, DrawOp::Kind::Edge);
    EXPECT_EQ(e.Value, 14);
    // The rectangle is the control's own size, placed at the origin.
    EXPECT_EQ(std::tie(e.X1, e.Y1, e.X2, e.Y2), std::make_tuple(0.0, 0.0, 1605.0, 270.0));
}

TEST_F(WindowHelpers, OnlyAltWithALetterGoesToTheTopLevelWindow) {
    struct Case {
        int shift, key;
        bool forwarded;
    };
    // Only Alt exactly with a letter is forwarded; a digit, another modifier alone, or an added
    // modifier is not.
    const std::vector<Case> cases = {
        {vbAltMask, 'F', true},
        {vbAltMask, 'Z', true},
        {vbAltMask, '1', false},
        {vbCtrlMask, 'F', false},
        {vbAltMask | vbShiftMask, 'F', false},
        {vbAltMask | vbCtrlMask, 'F', false},
        {0, 'F', false},
    };
    for (const Case& c : cases) {
        Window w;
        tnwk::testing::KeysReceived received(w);
        int key = c.key;
        ForwardAltKey(w.lvwMain, key, c.shift);
        // The key is posted, so events must run before the form has received it.
        tnwk::testing::ProcessEvents();
        // Counts the keys the form received with Alt as the whole shift state.
        const auto withAlt = std::count_if(received.Keys().begin(), received.Keys().end(),
                                           [](const auto& k) { return k.Shift == vbAltMask; });
        EXPECT_EQ(key, c.forwarded ? 0 : c.key) << c.shift << " " << c.key;
        EXPECT_EQ(withAlt, c.forwarded ? 1 : 0) << c.shift << " " << c.key;
    }
}

TEST_F(WindowHelpers, BusyPointerByArguments) {
    struct Case {
        std::optional<bool> busy, withArrow;
        int expected;
    };
    const std::vector<Case> cases = {
        {{}, {}, vbHourglassPointer}, {true, {}, vbHourglassPointer},
        {{}, true, vbArrowHourglass}, {true, false, 42}, // false: left as it was
        {false, {}, vbDefault},       {false, true, vbDefault},
    };
    for (const Case& c : cases) {
        // A pointer value that no branch sets, so a case that changes nothing still shows 42.
        ui_->Pointer = 42;
        const int before = ui_->DoEventsCalls;
        SetBusyPointer(c.busy, c.withArrow);
        EXPECT_EQ(ui_->Pointer, c.expected);
        // DoEvents runs exactly once per call, whatever the arguments.
        EXPECT_EQ(ui_->DoEventsCalls, before + 1);
    }
}

TEST_F(WindowHelpers, SlidingMovesInEqualStepsAndEndsOnTheTarget) {
    struct Case {
        long fromLeft, toLeft;
        std::optional<long> steps;
        long firstStep; // change of the first step
        long endLeft;
        int events;
    };
    // -7380 over 150 steps is -49 each plus -30, and -7980 over 200 is -39 each plus -180; each
    // case ends on its target.
    const std::vector<Case> cases = {
        {7620, 240, 150, -49, 240, 150},
        {100, 110, {}, 0, 110, 12}, // 12 steps of 0, then the remainder 10
        {240, -7740, 200, -39, -7740, 200},
        {500, 900, 0, 0, 500, 0}, // no steps: nothing moves
    };
    for (const Case& c : cases) {
        Window w;
        Label& l = w.Add<Label>("lblCredits", nullptr, c.fromLeft, 1680, 7260, 285);
        std::vector<long> lefts;
        // Records the left before each step, so the first two differ by one step's change and the
        // count equals the number of steps.
        ui_->OnDoEvents = [&] { lefts.push_back(l.Left()); };
        // Only the left moves; the top is passed as it is, and the size defaults to the current
        // one.
        SlideControl(l, c.toLeft, l.Top(), c.steps);
        ui_->OnDoEvents = {};
        EXPECT_EQ(l.Left(), c.endLeft) << c.fromLeft;
        EXPECT_EQ(l.Top(), 1680);
        EXPECT_EQ(l.Width(), 7260);
        ASSERT_EQ(static_cast<int>(lefts.size()), c.events);
        if (lefts.size() > 1) {
            EXPECT_EQ(lefts[1] - lefts[0], c.firstStep);
        }
    }
}

TEST_F(WindowHelpers, SlidingResizesAndCanRunWithoutEvents) {
    Window w;
    Label& l = w.Add<Label>("lblCredits", nullptr, 0, 0, 1000, 300);
    const int before = ui_->DoEventsCalls;
    // Seven steps: left 17 each plus 1, top 8 plus 4, width 142 plus 6, height -28 plus -4; all
    // end exactly on the target.
    SlideControl(l, 120, 60, 7, 2000, 100, true);
    EXPECT_EQ(ui_->DoEventsCalls, before);
    EXPECT_EQ(std::make_tuple(l.Left(), l.Top(), l.Width(), l.Height()),
              std::make_tuple(120L, 60L, 2000L, 100L));
    // A step that cannot be made (a negative height) is skipped, the rest goes on.
    SlideControl(l, 0, 0, 2, {}, -200, true);
    // The height steps are (-200 - 100) / 2 = -150, so each would give -50 and is skipped; the
    // remainder is 0, so the height stays 100 while left and top reach 0.
    EXPECT_EQ(std::make_tuple(l.Left(), l.Top(), l.Height()), std::make_tuple(0L, 0L, 100L));
}
