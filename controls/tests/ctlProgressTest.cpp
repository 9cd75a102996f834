// The progress bar's painting, in twips, and its saved properties.
#include "controls/ctlProgress.h"

#include "forms/Platform.h"
#include "testing/SupportFormFixture.h"

using namespace tnwk;
using namespace tnwk::forms;

namespace {

// The corners of one filled box, compared by value.
struct Box {
    double x1, y1, x2, y2;
    bool operator==(const Box&) const = default;
};

// Collects the filled boxes in the order they were drawn.
std::vector<Box> Boxes(const ctlProgress& p) {
    std::vector<Box> out;
    for (const DrawOp& op : p.Drawn())
        if (op.What == DrawOp::Kind::FilledBox) out.push_back({op.X1, op.Y1, op.X2, op.Y2});
    return out;
}

long Count(const ctlProgress& p, DrawOp::Kind k) {
    return std::count_if(p.Drawn().begin(), p.Drawn().end(),
                         [&](const DrawOp& op) { return op.What == k; });
}

// Block i spans x from 165 * i to 165 * i + 135 and y from 30 to 230: block 2 covers 330 to 465,
// with a 30-twip gap before the next block.
std::vector<Box> Blocks(int count) {
    std::vector<Box> out;
    for (int i = 0; i < count; ++i)
        out.push_back({165.0 * i, 30, 165.0 * i + 135, 230});
    return out;
}

// A bar of 1605 by 270 twips, whose 30-twip inset gives the fill limits 1575 and 240.
class Progress : public tnwk::testing::SupportFormFixture {
protected:
    Form form;
    ctlProgress& pbr = form.Add<ctlProgress>("pbrMain", nullptr, 120, 60, 1605, 270);
};

} // namespace

TEST_F(Progress, PaintsBarsAndBlocksInTwips) {
    struct Case {
        const char* what;
        int style, orientation, border;
        long max, value;
        std::vector<Box> boxes;
        bool edge;
    };
    // A full bar fills 30 to 1605 - 30. With max 0 there is neither fill nor edge, and border 2
    // drops only the edge.
    const std::vector<Case> cases = {
        {"full bar", 1, 2, 1, 10, 10, {{30, 30, 1575, 240}}, true},
        {"bar at 3 of 10", 1, 2, 1, 10, 3, {{30, 30, 452, 240}}, true}, // 3 * 160.5 - 30 = 451.5:
                                                                        // to even
        {"half the blocks", 2, 2, 1, 10, 5, Blocks(5), true},
        {"all blocks", 2, 2, 1, 10, 10, Blocks(10), true},
        {"no block at 0", 2, 2, 1, 10, 0, {}, true},
        {"nothing to show", 1, 2, 1, 0, 0, {}, false},
        {"vertical exchanges the axes", 1, 1, 1, 10, 10, {{30, 30, 240, 1575}}, true},
        {"orientation 0 draws no bar", 1, 0, 1, 10, 10, {}, true},
        {"orientation 3 draws no block", 2, 3, 1, 10, 10, {}, true},
        {"style 3 draws nothing", 3, 2, 1, 10, 10, {}, true},
        {"no border", 2, 2, 2, 10, 1, Blocks(1), false},
    };
    // The same control is reused for every case, since each setter repaints it from Cls.
    for (const Case& c : cases) {
        pbr.SetStyle(c.style);
        pbr.SetOrientation(c.orientation);
        pbr.SetBorder(c.border);
        pbr.SetMax(c.max);
        pbr.SetValue(c.value);
        EXPECT_EQ(Boxes(pbr), c.boxes) << c.what;
        EXPECT_EQ(Count(pbr, DrawOp::Kind::Edge), c.edge ? 1 : 0) << c.what;
        // Every paint begins by clearing the control and draws the caption exactly once, even when
        // no bar is drawn.
        EXPECT_EQ(pbr.Drawn().front().What, DrawOp::Kind::Cls) << c.what;
        EXPECT_EQ(Count(pbr, DrawOp::Kind::Text), 1) << c.what; // the caption always
    }
    EXPECT_TRUE(presenter_->Shown.empty());
}

TEST_F(Progress, TheEdgeIsSunkenAroundTheWholeControl) {
    pbr.SetMax(10);
    const auto edge = std::find_if(pbr.Drawn().begin(), pbr.Drawn().end(),
                                   [](const DrawOp& op) { return op.What == DrawOp::Kind::Edge; });
    ASSERT_NE(edge, pbr.Drawn().end());
    // The sunken edge covers the whole control, from 0,0 to 1605,270.
    EXPECT_EQ(edge->Value, 14);
    EXPECT_EQ(std::tie(edge->X1, edge->Y1, edge->X2, edge->Y2),
              std::make_tuple(0.0, 0.0, 1605.0, 270.0));
}

TEST_F(Progress, TheCaptionIsLeftAlignedAndVerticallyCentredInItsColour) {
    pbr.SetForeColor(vbActiveTitleBar);
    pbr.SetCaptionColor(vbWhite);
    pbr.SetCaption("Module1");
    const DrawOp& text = pbr.Drawn().back();
    ASSERT_EQ(text.What, DrawOp::Kind::Text);
    EXPECT_EQ(text.Text_, "Module1");
    // The caption starts 45 twips in, and its top is set so the text is centred in the 270-twip
    // height.
    EXPECT_EQ(text.X1, 45);
    EXPECT_DOUBLE_EQ(text.Y1, (270 - pbr.TextHeight("Module1")) / 2);
    EXPECT_EQ(text.Colour_, vbWhite);
    // The fore colour is set back after the caption is drawn in its own colour, and no window is
    // left locked.
    EXPECT_EQ(pbr.ForeColor(), vbActiveTitleBar); // put back after the caption
    EXPECT_EQ(api::LockedWindow(), 0);
}

TEST_F(Progress, StepsRunPastMaxAndANewMaxStartsEmpty) {
    pbr.SetStyle(1);
    pbr.SetMax(4);
    // Step keeps counting past Max, so six steps with Max 4 give 6.
    for (int i = 0; i < 6; ++i)
        pbr.Step();
    EXPECT_EQ(pbr.Value(), 6);
    // 6 * (1605 / 4) - 30 = 2377.5: past the right edge, clipped on screen.
    EXPECT_EQ(Boxes(pbr), (std::vector<Box>{{30, 30, 2378, 240}}));
    // Setting Max again resets Value to 0, so the bar is drawn empty.
    pbr.SetMax(4);
    EXPECT_EQ(pbr.Value(), 0);
    EXPECT_TRUE(Boxes(pbr).empty()); // an empty bar, not a sliver at the left edge
}

TEST_F(Progress, SavesOnlyWhatDiffersFromTheDefaultsInItsOrder) {
    // A control with all default values saves nothing.
    PropertyBag empty = pbr.SaveProperties();
    EXPECT_TRUE(empty.Entries().empty());

    pbr.SetStyle(1);
    pbr.SetForeColor(vbActiveTitleBar);
    pbr.SetCaptionColor(vbWhite);
    pbr.SetMax(7);
    pbr.SetValue(3);
    pbr.SetFont(StdFont{"MS Sans Serif", 8.25, true});
    PropertyBag bag = pbr.SaveProperties();
    std::vector<Text> names;
    for (const auto& e : bag.Entries())
        names.push_back(e.Name);
    // The names come out in this order, which differs from the order the setters were called.
    EXPECT_EQ(names,
              (std::vector<Text>{"Value", "Style", "ForeColor", "Max", "CaptionColor", "Font"}));

    Form other;
    ctlProgress& copy = other.Add<ctlProgress>("pbrCopy", nullptr, 0, 0, 1605, 270, bag);
    EXPECT_EQ(copy.Value(), 3);
    EXPECT_EQ(copy.Max(), 7);
    EXPECT_EQ(copy.GetStyle(), 1);
    EXPECT_EQ(copy.ForeColor(), vbActiveTitleBar);
    EXPECT_EQ(copy.CaptionColor(), vbWhite);
    // Properties that were not saved read back as their defaults, and reading marks no property as
    // changed.
    EXPECT_EQ(copy.BackColor(), vbButtonFace);
    EXPECT_EQ(copy.GetOrientation(), 2);
    EXPECT_EQ(copy.GetBorder(), 1);
    EXPECT_TRUE(copy.Font().Bold);
    EXPECT_TRUE(copy.ChangedProperties().empty()); // reading marks nothing
}

TEST_F(Progress, SettersMarkTheirPropertyStepAndFontDoNot) {
    pbr.ClearChangedProperties();
    pbr.SetMax(3);
    pbr.Step();
    pbr.SetFont(StdFont{"MS Sans Serif", 8.25, true});
    pbr.SetBorder(2);
    // Step and SetFont mark nothing, so only Max and Border are listed. InitProperties then puts
    // Max back to 0.
    EXPECT_EQ(pbr.ChangedProperties(), (std::vector<Text>{"Max", "Border"}));
    pbr.UserControl_InitProperties();
    EXPECT_EQ(pbr.Max(), 0);
}
