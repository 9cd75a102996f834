// The tabbed property page: pages per tab, the three buttons and their codes,
// hiding the containing form, and the resize arithmetic.
#include "controls/ctlPropertyPage.h"

#include "forms/testing/User.h"
#include "testing/SupportFormFixture.h"

using namespace tnwk;
using namespace tnwk::forms;
using namespace tnwk::testing;

namespace {

// Each test starts with two pages placed at the same spot and a page control sized as the designed
// Options dialog.
class PropertyPage : public tnwk::testing::SupportFormFixture {
protected:
    void SetUp() override {
        SupportFormFixture::SetUp();
        prp.AddPages({&picGeneral, &picCode});
        prp.AddTitles({"General", "Code Generation"});
        // The listeners are attached after AddPages, so the Change that AddPages ends with is not
        // counted and the count starts at 0.
        prp.Change = [this] { ++changes; };
        prp.OnButtonClick = [this](long& code, bool& cancelHide) {
            codes.push_back(code);
            // Every click is recorded, and OK or Cancel hide the form unless keepShown is set.
            cancelHide = keepShown;
        };
        form.Show();
    }
    void TearDown() override {
        form.Hide();
        SupportFormFixture::TearDown();
    }

    Form form;
    ctlPropertyPage& prp = form.Add<ctlPropertyPage>("prpMain", nullptr, 0, 0, 4575, 4455);
    PictureBox& picGeneral = form.Add<PictureBox>("picGeneral", nullptr, 240, 480, 4095, 3255);
    PictureBox& picCode = form.Add<PictureBox>("picCode", nullptr, 240, 480, 4095, 3255);
    int changes = 0;
    std::vector<long> codes;
    bool keepShown = false;
};

} // namespace

TEST_F(PropertyPage, EachTabShowsItsPageAndHidesTheOthers) {
    EXPECT_EQ(prp.tabMain.TabCount(), 2);
    // Tabs are numbered from 1, so tab 2 is the second page's tab.
    EXPECT_EQ(prp.tabMain.TabAt(2).Caption(), "Code Generation");
    EXPECT_TRUE(picGeneral.Visible());
    EXPECT_FALSE(picCode.Visible());
    prp.tabMain.SelectTab(2);
    EXPECT_FALSE(picGeneral.Visible());
    EXPECT_TRUE(picCode.Visible());
    EXPECT_EQ(changes, 1);

    prp.BeforeChange = [](bool& cancel) { cancel = true; };
    prp.tabMain.SelectTab(1);
    // A BeforeChange listener that cancels keeps tab 2 selected and its page shown, and Change is
    // not raised.
    EXPECT_EQ(prp.tabMain.SelectedIndex(), 2);
    EXPECT_TRUE(picCode.Visible());
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(presenter_->Shown.empty());
}

TEST_F(PropertyPage, AddingFewerPagesRemovesTheSurplusTabs) {
    // Calling AddPages again with one page leaves one uncaptioned tab and raises Change once.
    prp.AddPages({&picCode});
    EXPECT_EQ(prp.tabMain.TabCount(), 1);
    EXPECT_EQ(prp.tabMain.TabAt(1).Caption(), ""); // no caption until AddTitles
    EXPECT_TRUE(picCode.Visible());
    EXPECT_EQ(changes, 1); // Change ends AddPages too

    // A tab without a page shows no page at all (and reports nothing).
    prp.tabMain.AddTab("extra");
    // The extra tab has no page, so selecting it hides every page and reports no error.
    prp.tabMain.SelectTab(2);
    EXPECT_FALSE(picCode.Visible());
    EXPECT_TRUE(presenter_->Shown.empty());
}

TEST_F(PropertyPage, ButtonsRaiseTheirCodesAndOkAndCancelHideTheForm) {
    struct Case {
        int index;
        bool keepShown;
        long code;
        bool hidden;
    };
    // Button indexes and codes differ: index 1 is Cancel with code 2, and index 2 is Help with
    // code 1. Help never hides the form.
    const std::vector<Case> cases = {
        {0, false, ctlPropertyPage::pgOK, true},     {1, false, ctlPropertyPage::pgCancel, true},
        {2, false, ctlPropertyPage::pgHelp, false},  {0, true, ctlPropertyPage::pgOK, false},
        {1, true, ctlPropertyPage::pgCancel, false}, {2, true, ctlPropertyPage::pgHelp, false},
    };
    for (const Case& c : cases) {
        form.Show();
        codes.clear();
        keepShown = c.keepShown;
        prp.cmdButtons(c.index).PerformClick();
        EXPECT_EQ(codes, std::vector<long>{c.code}) << c.index;
        EXPECT_EQ(form.Visible(), !c.hidden) << c.index << " " << c.keepShown;
    }
}

TEST_F(PropertyPage, EscapePressesCancelAndEnterPressesOk) {
    ActivateWindow(form);
    // Escape triggers the Cancel button and Enter triggers the default OK button, and both hide
    // the form.
    PressKey(vbKeyEscape);
    EXPECT_FALSE(form.Visible());
    form.Show();
    ActivateWindow(form);
    PressKey(vbKeyReturn);
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(codes, (std::vector<long>{ctlPropertyPage::pgCancel, ctlPropertyPage::pgOK}));
}

TEST_F(PropertyPage, ButtonsTakeTheirCaptionsAndTheDialogFont) {
    EXPECT_EQ(prp.cmdButtons(0).Caption(), "OK");
    EXPECT_EQ(prp.cmdButtons(1).Caption(), "Cancel");
    EXPECT_EQ(prp.cmdButtons(2).Caption(), "Help");
    EXPECT_EQ(prp.cmdButtons(2).Font(), (StdFont{"Ms Sans Serif", 8}));
    EXPECT_TRUE(prp.cmdButtons(0).Default());
    EXPECT_TRUE(prp.cmdButtons(1).Cancel());
    EXPECT_EQ(prp.Buttons(2), &prp.cmdButtons(2));
}

TEST_F(PropertyPage, ResizingKeepsTheButtonsUnderTheStripsRightEdge) {
    const std::vector<std::pair<long, long>> sizes = {
        {4575, 4455}, {4605, 4530}, {6000, 5000}, {3000, 2000}};
    for (auto [w, h] : sizes) {
        prp.Move(0, 0, w, h);
        const TabStrip& tab = prp.tabMain;
        const PictureBox& buttons = prp.picBaseButtons;
        // The strip is inset 120 twips on each side, and its height leaves 3 * 120 for the gaps
        // plus 375 for the buttons.
        EXPECT_EQ(tab.Width(), w - 2 * 120);
        EXPECT_EQ(buttons.Left() + buttons.Width(), tab.Left() + tab.Width());
        EXPECT_EQ(tab.Height(), h - 3 * 120 - 375);
        EXPECT_EQ(buttons.Top() - (tab.Top() + tab.Height()), tab.Top()); // gap below the strip
        EXPECT_EQ(h - (buttons.Top() + buttons.Height()), tab.Top());     // space below the buttons
    }
    // The designed size of the Options dialog gives its designed places.
    prp.Move(0, 0, 4575, 4455);
    // For 4575 by 4455: the strip width is 4575 - 240 = 4335. The strip's height is 4455 - 360 -
    // 375 = 3720, so it ends at 3840, and the buttons begin 120 below that, at 3960.
    EXPECT_EQ(
        std::make_tuple(prp.tabMain.Width(), prp.picBaseButtons.Left(), prp.picBaseButtons.Top()),
        std::make_tuple(4335L, 600L, 3960L));
    EXPECT_TRUE(presenter_->Shown.empty());
}

TEST_F(PropertyPage, ErrorsAreReportedWithTheModuleAndTitle) {
    struct Case {
        std::function<void()> call;
        const char* title;
    };
    // Three titles for two tabs, a button index with no button, and a size too small for the
    // layout each report an error.
    const std::vector<Case> cases = {
        {[&] {
             prp.AddTitles({"General", "Code Generation", "Third"});
         },
         "Sub AddTitles"},
        {[&] { EXPECT_EQ(prp.Buttons(5), nullptr); }, "Property Get Buttons"},
        {[&] { prp.Move(0, 0, 100, 100); }, "Sub UserControl_Resize"},
    };
    for (const Case& c : cases) {
        presenter_->Shown.clear();
        c.call();
        ASSERT_FALSE(presenter_->Shown.empty()) << c.title;
        EXPECT_NE(presenter_->Shown[0].find(Text("Procedure [") + c.title +
                                            "] in Module [ctlPropertyPage]"),
                  Text::npos)
            << presenter_->Shown[0];
    }
    // The failing AddTitles call still set the captions of the tabs that exist.
    EXPECT_EQ(prp.tabMain.TabAt(2).Caption(), "Code Generation");
}
