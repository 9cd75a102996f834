// The hyperlink: hover and focus, Enter and clicks, navigation and its
// cancelling, the refused addresses, layout and saved properties.
#include "controls/ctlLink.h"

#include "forms/QtBridge.h"
#include "support_form/tests/SupportFormFixture.h"
#include "util/window/WindowHelpers.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>

using namespace tnwk;
using namespace tnwk::forms;

namespace {

class Link : public tnwk::testing::SupportFormFixture {
protected:
    void SetUp() override {
        SupportFormFixture::SetUp();
        App().Title = "Tarnwick Add-In";
        form.Show();
        link.SetURL("http://tarnwick.example.org/");
    }
    void TearDown() override {
        form.Hide();
        SupportFormFixture::TearDown();
    }
    bool Underlined() const { return link.lblURL.Font().Underline; }
    QRect ScreenRect() const {
        QWidget* w = WidgetOf(link);
        return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    }
    void HoverLabel() {
        QWidget* l = WidgetOf(link.lblURL);
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), l->mapToGlobal(QPointF(5, 5)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(l, &move);
    }

    Form form;
    ctlLink& link = form.Add<ctlLink>("lnkLinks", nullptr, 240, 240, 2100, 435);
};

} // namespace

TEST_F(Link, HoverUnderlinesAndTheTimerRemovesItOnceTheCursorLeaves) {
    HoverLabel();
    EXPECT_TRUE(Underlined());
    EXPECT_TRUE(link.tmrMain.Enabled());
    EXPECT_EQ(link.tmrMain.Interval(), 50);

    const QRect r = ScreenRect();
    struct Case {
        QPoint at;
        bool inside;
    };
    // The right and bottom edges (one past the last pixel) still count as inside.
    const std::vector<Case> cases = {{r.center(), true},
                                     {QPoint(r.left() + r.width(), r.top() + r.height()), true},
                                     {r.topLeft(), true},
                                     {QPoint(r.left() + r.width() + 1, r.center().y()), false},
                                     {QPoint(r.center().x(), r.top() - 1), false}};
    for (const Case& c : cases) {
        link.tmrMain.SetEnabled(true);
        QCursor::setPos(c.at);
        link.tmrMain_Timer();
        EXPECT_EQ(Underlined(), c.inside) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(link.tmrMain.Enabled(), c.inside);
    }

    // With the real timer: gone at its next tick (50 ms; a loaded machine may
    // deliver it later, never by much).
    HoverLabel();
    QCursor::setPos(r.bottomRight() + QPoint(40, 40));
    QElapsedTimer clock;
    clock.start();
    while (Underlined() && clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(Underlined());
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_FALSE(link.tmrMain.Enabled());
}

TEST_F(Link, FocusUnderlinesAndDrawsTheFocusFrameUntilItGoes) {
    link.UserControl_GotFocus();
    EXPECT_TRUE(Underlined());
    ASSERT_FALSE(link.Drawn().empty());
    const DrawOp& frame = link.Drawn().back();
    EXPECT_EQ(frame.What, DrawOp::Kind::FocusRect);
    EXPECT_EQ(std::tie(frame.X2, frame.Y2), std::make_tuple(2100.0, 435.0));

    // The mouse leaving while the focus stays still removes the underline.
    QCursor::setPos(ScreenRect().bottomRight() + QPoint(40, 40));
    link.tmrMain_Timer();
    EXPECT_FALSE(Underlined());

    link.UserControl_GotFocus();
    link.UserControl_LostFocus();
    EXPECT_FALSE(Underlined());
    for (const DrawOp& op : link.Drawn())
        EXPECT_NE(op.What, DrawOp::Kind::FocusRect);
}

TEST_F(Link, EnterAndClicksOpenWebAndMailAddresses) {
    link.SetFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(WidgetOf(link), &enter);
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QApplication::sendEvent(WidgetOf(link), &other);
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
    ui_->Pointer = 42;
    const int events = ui_->DoEventsCalls;
    link.Navigate();
    EXPECT_TRUE(ui_->Opened.empty());
    EXPECT_EQ(ui_->Pointer, 42); // no busy pointer either
    EXPECT_EQ(ui_->DoEventsCalls, events);

    refuse = false;
    link.Navigate();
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
    EXPECT_EQ(std::make_tuple(link.lblURL.Left(), link.lblURL.Top(), link.lblURL.Width(),
                              link.lblURL.Height()),
              std::make_tuple(30L, 30L, 2040L, 375L));
    link.lblURL.SetWidth(100);
    link.SetForeColor(RGB(0, 0, 255));
    link.SetBackColor(vbWhite);
    EXPECT_EQ(link.lblURL.Width(), 100);
    link.SetText("Visit Homepage");
    EXPECT_EQ(link.lblURL.Width(), 2040);
    link.lblURL.SetWidth(100);
    link.SetAlignment(vbCenter);
    EXPECT_EQ(link.lblURL.Width(), 2040);
    EXPECT_EQ(link.Alignment(), vbCenter);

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
    EXPECT_EQ(names, (std::vector<Text>{"Text", "URL", "Alignment"}));
    Form f;
    ctlLink& copy = f.Add<ctlLink>("lnkCopy", nullptr, 0, 0, 2100, 435, bag);
    EXPECT_EQ(copy.GetText(), "Visit Homepage");
    EXPECT_EQ(copy.URL(), "http://tarnwick.example.org/");
    EXPECT_EQ(copy.lblURL.ToolTipText(), "http://tarnwick.example.org/");
    EXPECT_EQ(copy.Alignment(), vbCenter);
    EXPECT_EQ(copy.ForeColor(), vbActiveTitleBar);

    copy.SetTag("1513");
    LoadControlTexts(copy, nullptr, false);
    EXPECT_EQ(copy.GetText(), "Visit Homepage");
    copy.SetTag("1517");
    LoadControlTexts(copy, nullptr, false);
    EXPECT_EQ(copy.GetText(), "Credits");
}
