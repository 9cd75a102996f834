// The command bars "View" and "Standard" are the real View menu and Standard
// toolbar: controls an add-in adds are real entries, and their clicks reach
// the click sources the add-in holds.
#include "environment/tests/IdeFixture.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QToolBar>

namespace tnwk::testing {
namespace {

using CommandBarsTest = IdeTest;

// The table uses "View" and "standard" in lower case, so it expects a bar name to match whatever
// its case.
TEST_F(CommandBarsTest, ControlsAreRealEntries) {
    auto bars = Ide().VBE()->CommandBars();
    struct Case {
        const char* Name;
        QWidget* Widget;
    };
    const Case cases[] = {{"View", Ide().ViewMenu()}, {"standard", Ide().StandardToolBar()}};
    for (const Case& c : cases) {
        const auto before = c.Widget->actions().size();
        // Add(1) has to append exactly one action, and it is the last one, which the checks below
        // take as the control's entry.
        auto control = bars->Item(c.Name)->Controls()->Add(1);
        ASSERT_EQ(c.Widget->actions().size(), before + 1) << c.Name;
        QAction* action = c.Widget->actions().last();
        control->SetCaption("Show Thing");
        EXPECT_EQ(action->text().toStdString(), "Show Thing");
        EXPECT_EQ(control->Caption(), "Show Thing");

        // Any image on the clipboard will do; PasteFace takes it as the icon of the entry.
        QImage face(19, 20, QImage::Format_RGB32);
        face.fill(Qt::blue);
        QGuiApplication::clipboard()->setImage(face);
        control->PasteFace();
        EXPECT_FALSE(action->icon().isNull());

        control->Delete();
        EXPECT_EQ(c.Widget->actions().size(), before) << c.Name;
        // After Delete the control object is still held, but using it raises error 5 instead of
        // touching a removed action.
        EXPECT_EQ(ErrorOf([&] { control->SetCaption("again"); }), 5) << "a deleted control";
    }
}

// Every row is expected to raise error 5: a bar name the IDE does not have, control type 10, a
// clipboard holding only text, and a null control for CommandBarEvents.
TEST_F(CommandBarsTest, Errors) {
    auto bars = Ide().VBE()->CommandBars();
    auto control = bars->Item("View")->Controls()->Add(1);
    struct Case {
        const char* What;
        std::function<void()> Call;
    };
    const Case cases[] = {
        {"a bar nobody has", [&] { bars->Item("Debug"); }},
        {"a control of another type", [&] { bars->Item("View")->Controls()->Add(10); }},
        {"a face from a clipboard without picture",
         [&] {
             QGuiApplication::clipboard()->setText("text only");
             control->PasteFace();
         }},
        {"events of a control that is no command-bar control",
         [&] { Ide().VBE()->Events()->CommandBarEvents(nullptr); }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.Call), 5) << c.What;
}

TEST_F(CommandBarsTest, ClicksReachTheSourcesTheAddInHolds) {
    auto control = Ide().VBE()->CommandBars()->Item("Standard")->Controls()->Add(1);
    QAction* action = Ide().StandardToolBar()->actions().last();
    int first = 0, second = 0;
    // Two event sources for the same control; each one gets every click while it is held.
    auto a = Ide().VBE()->Events()->CommandBarEvents(control);
    auto b = Ide().VBE()->Events()->CommandBarEvents(control);
    // The handler receives the control itself, and handled and cancel both start false.
    a->SetClickHandler([&](vbide::CommandBarControl& c, bool& handled, bool& cancel) {
        EXPECT_EQ(&c, control.get());
        EXPECT_FALSE(handled);
        EXPECT_FALSE(cancel);
        ++first;
    });
    b->SetClickHandler([&](auto&, bool&, bool&) { ++second; });
    action->trigger();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    // Releasing b ends its subscription, so the next trigger counts only for a.
    b.reset(); // released: no more clicks for it
    action->trigger();
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);
}

} // namespace
} // namespace tnwk::testing
