// The hyperlink: hover and focus, Enter and clicks, navigation and its
// cancelling, the refused addresses, layout and saved properties.
#include "controls/ctlLink.h"

#include "forms/testing/User.h"
#include "testing/SupportFormFixture.h"
#include "util/window/WindowHelpers.h"

#include <chrono>

using namespace tnwk;
using namespace tnwk::forms;
using namespace tnwk::testing;

namespace {

// Each test starts with a shown form holding one link at 240,240 that is 2100 by 435 twips, with a
// web address already set.
class Link : public tnwk::testing::SupportFormFixture {
protected:
    void SetUp() override {
        SupportFormFixture::SetUp();
        // This title is the one expected on the message box in the refused-address test.
        App().Title = "Tarnwick Add-In";
        form.Show();
        link.SetURL("http://tarnwick.example.org/");
    }
    void TearDown() override {
        form.Hide();
        SupportFormFixture::TearDown();
    }
    // The label's underline is how hover and focus state is read back.
    bool Underlined() const { return link.lblURL.Font().Underline; }

    Form form;
    ctlLink& link = form.Add<ctlLink>("lnkLinks", nullptr, 240, 240, 2100, 435);
};

} // namespace

TEST_F(Link, HoverUnderlinesAndTheTimerRemovesItOnceTheCursorLeaves) {
    MoveMouseOver(link.lblURL);
    EXPECT_TRUE(Underlined());
    EXPECT_TRUE(link.tmrMain.Enabled());
    EXPECT_EQ(link.tmrMain.Interval(), 50);

    // Pixels of the link's window.
    const PixelSize size = SizeOnScreen(link);
    // For a link 140 pixels wide, midX is (140 - 1) / 2 = 69.
    const int w = size.Width, h = size.Height, midX = (w - 1) / 2, midY = (h - 1) / 2;
    struct Case {
        int x, y;
        bool inside;
    };
    // The right and bottom edges (one past the last pixel) still count as inside.
    const std::vector<Case> cases = {
        {midX, midY, true}, {w, h, true}, {0, 0, true}, {w + 1, midY, false}, {midX, -1, false}};
    for (const Case& c : cases) {
        // The timer is switched on again before each case, because an earlier case outside the
        // link turned it off.
        link.tmrMain.SetEnabled(true);
        MoveMouseTo(link, c.x, c.y);
        // The tick is called directly, so each case does not wait for the 50 ms interval.
        link.tmrMain_Timer();
        EXPECT_EQ(Underlined(), c.inside) << c.x << "," << c.y;
        // While the cursor stays inside, the timer keeps running so it can keep checking; once the
        // cursor is outside, the tick turns it off.
        EXPECT_EQ(link.tmrMain.Enabled(), c.inside);
    }

    // With the real timer: gone at its next tick (50 ms; a loaded machine may
    // deliver it later, never by much).
    MoveMouseOver(link.lblURL);
    MoveMouseAway(link);
    const auto start = std::chrono::steady_clock::now();
    // Events are processed for up to 2000 ms, but the underline must be gone within 1000 ms.
    ProcessEventsUntil([&] { return !Underlined(); }, 2000);
    EXPECT_FALSE(Underlined());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    EXPECT_FALSE(link.tmrMain.Enabled());
}

TEST_F(Link, FocusUnderlinesAndDrawsTheFocusFrameUntilItGoes) {
    link.UserControl_GotFocus();
    EXPECT_TRUE(Underlined());
    ASSERT_FALSE(link.Drawn().empty());
    // The focus frame is the last thing drawn, and its far corner is the link's full size in
    // twips, 2100 by 435.
    const DrawOp& frame = link.Drawn().back();
    EXPECT_EQ(frame.What, DrawOp::Kind::FocusRect);
    EXPECT_EQ(std::tie(frame.X2, frame.Y2), std::make_tuple(2100.0, 435.0));

    // The mouse leaving while the focus stays still removes the underline.
    MoveMouseAway(link);
    link.tmrMain_Timer();
    EXPECT_FALSE(Underlined());

    link.UserControl_GotFocus();
    // Losing focus removes the underline, and no focus frame remains in what is drawn.
    link.UserControl_LostFocus();
    EXPECT_FALSE(Underlined());
    for (const DrawOp& op : link.Drawn())
        EXPECT_NE(op.What, DrawOp::Kind::FocusRect);
}

TEST_F(Link, EnterAndClicksOpenWebAndMailAddresses) {
    ActivateWindow(form);
    link.SetFocus();
    ASSERT_TRUE(link.HasFocus());
    // Enter opens the address, but the letter A opens nothing: Opened holds only the two
    // addresses, the second from the label click.
    PressKey(vbKeyReturn);
    PressKey('A');
    link.SetURL("mailto:team@tarnwick.example.org");
    link.lblURL.Click();
    EXPECT_EQ(ui_->Opened, (std::vector<Text>{"http://tarnwick.example.org/",
                                              "mailto:team@tarnwick.example.org"}));
    EXPECT_EQ(ui_->Pointer, vbDefault);
    EXPECT_TRUE(ui_->Boxes.empty());
}

TEST_F(Link, OnNavegationCanCancelOrChangeTheAddress) {
    std::vector<Text> seen;
    bool refuse = true;
    link.OnNavegation = [&](Text& url, bool& cancel) {
        seen.push_back(url);
        EXPECT_FALSE(cancel);
        cancel = refuse;
        url = "https://tarnwick.example.org/credits";
    };
    // The pointer is set to 42 so that the test can show a cancelled navigation leaves it
    // untouched.
    ui_->Pointer = 42;
    const int events = ui_->DoEventsCalls;
    // The first navigation is cancelled: nothing opens, the pointer keeps its value, and events
    // are not processed.
    link.Navigate();
    EXPECT_TRUE(ui_->Opened.empty());
    EXPECT_EQ(ui_->Pointer, 42); // no busy pointer either
    EXPECT_EQ(ui_->DoEventsCalls, events);

    refuse = false;
    link.Navigate();
    // The second navigation opens the address that the listener rewrote, and the listener saw
    // cancel as false on both calls.
    EXPECT_EQ(ui_->Opened, std::vector<Text>{"https://tarnwick.example.org/credits"});
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(ui_->Pointer, vbDefault);
}

TEST_F(Link, AnAddressTheShellRefusesSaysSo) {
    for (const char* address :
         {"file:///etc/passwd", "javascript:alert(1)", "C:\\Windows\\notepad.exe"}) {
        ui_->Boxes.clear();
        link.SetURL(address);
        link.Navigate();
        // Each refused address gives exactly one OK-only box with the application title, and the
        // pointer is restored afterwards.
        ASSERT_EQ(ui_->Boxes.size(), 1u) << address;
        EXPECT_EQ(ui_->Boxes[0].Prompt, "Couldn't open the Page.");
        EXPECT_EQ(ui_->Boxes[0].Style, vbOKOnly);
        EXPECT_EQ(ui_->Boxes[0].Title, "Tarnwick Add-In");
        EXPECT_EQ(ui_->Pointer, vbDefault);
    }
    EXPECT_TRUE(ui_->Opened.empty());
    EXPECT_TRUE(presenter_->Shown.empty());
}

TEST_F(Link, TextAndAlignmentLayTheLabelOutColoursDoNot) {
    // The label is inset 30 twips on each side: 2100 - 2 * 30 = 2040 and 435 - 2 * 30 = 375.
    EXPECT_EQ(std::make_tuple(link.lblURL.Left(), link.lblURL.Top(), link.lblURL.Width(),
                              link.lblURL.Height()),
              std::make_tuple(30L, 30L, 2040L, 375L));
    link.lblURL.SetWidth(100);
    link.SetForeColor(RGB(0, 0, 255));
    link.SetBackColor(vbWhite);
    // The colour setters leave a hand-set label width alone, while SetText and SetAlignment lay
    // the label out again at 2040.
    EXPECT_EQ(link.lblURL.Width(), 100);
    link.SetText("Visit Homepage");
    EXPECT_EQ(link.lblURL.Width(), 2040);
    link.lblURL.SetWidth(100);
    link.SetAlignment(vbCenter);
    EXPECT_EQ(link.lblURL.Width(), 2040);
    EXPECT_EQ(link.Alignment(), vbCenter);

    // A height of 40 would give 40 - 60 = -20 for the label, so its height stays 375.
    link.SetHeight(40); // the label's height would be negative: kept
    EXPECT_EQ(link.lblURL.Height(), 375);
    EXPECT_TRUE(presenter_->Shown.empty());
}

TEST_F(Link, SavedPropertiesAndANewlyPlacedLink) {
    Form holder;
    // Placed anew: InitProperties, no saved properties, so no tool tip.
    ctlLink& fresh = holder.Add<ctlLink>("lnkNew", nullptr, 0, 0, 2100, 435);
    EXPECT_EQ(fresh.GetText(), "Anyway");
    EXPECT_EQ(fresh.URL(), ctlLink::kPlaceholderURL);
    EXPECT_EQ(fresh.lblURL.ToolTipText(), "");
    EXPECT_TRUE(fresh.SaveProperties().Entries().empty());

    link.SetText("Visit Homepage");
    link.SetAlignment(vbCenter);
    PropertyBag bag = link.SaveProperties();
    std::vector<Text> names;
    for (const auto& e : bag.Entries())
        names.push_back(e.Name);
    // Only the changed properties are saved, in this order. The copy still gets the default fore
    // colour, and its tool tip shows the read address.
    EXPECT_EQ(names, (std::vector<Text>{"Text", "URL", "Alignment"}));
    Form f;
    ctlLink& copy = f.Add<ctlLink>("lnkCopy", nullptr, 0, 0, 2100, 435, bag);
    EXPECT_EQ(copy.GetText(), "Visit Homepage");
    EXPECT_EQ(copy.URL(), "http://tarnwick.example.org/");
    EXPECT_EQ(copy.lblURL.ToolTipText(), "http://tarnwick.example.org/");
    EXPECT_EQ(copy.Alignment(), vbCenter);
    EXPECT_EQ(copy.ForeColor(), vbActiveTitleBar);

    // LoadControlTexts is driven by the Tag. The text stays the same with one tag and is replaced
    // with the other.
    copy.SetTag("1513");
    LoadControlTexts(copy, nullptr, false);
    EXPECT_EQ(copy.GetText(), "Visit Homepage");
    copy.SetTag("1517");
    LoadControlTexts(copy, nullptr, false);
    EXPECT_EQ(copy.GetText(), "Credits");
}
