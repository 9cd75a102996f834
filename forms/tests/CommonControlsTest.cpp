// Toolbar, image list, list view and tab strip.
#include "forms/CommonControls.h"
#include "forms/Form.h"
#include "forms/Platform.h"
#include "forms/QtBridge.h"

#include "shell/runtime/Err.h"
#include "testing/ErrorOf.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace tnwk;
using namespace tnwk::forms;
using tnwk::testing::ErrorOf;

namespace {

// The members are added in declaration order. The toolbar is placed at (0, 0) with a size of 4185
// by 405.
struct ToolWindow : Form {
    ImageList& imlMain = Add<ImageList>("imlMain");
    Toolbar& tbrMain = Add<Toolbar>("tbrMain", nullptr, 0, 0, 4185, 405);
};

} // namespace

TEST(Toolbar, ButtonsByKeyWithImagesToolTipsAndClicks) {
    ToolWindow w;
    w.imlMain.Add("About", Picture{"ABOUT"});
    w.tbrMain.SetImageList(&w.imlMain);
    ToolbarButton& about = w.tbrMain.AddButton("About");
    // The separator counts as a button. About is 1, the separator is 2 and Help is 3, so index 4
    // is out of range.
    w.tbrMain.AddButton({}, ToolbarButton::tbrSeparator);
    ToolbarButton& help = w.tbrMain.AddButton("Help");
    about.SetTag("1408");
    about.SetToolTipText("About");
    about.SetImage("About");
    EXPECT_EQ(help.Index(), 3);
    EXPECT_EQ(&w.tbrMain.Button("Help"), &help);
    EXPECT_EQ(&w.tbrMain.Button(1), &about);
    // An unknown key, an index past the end and an image key missing from the image list each
    // raise an error. Those errors are checked by their numbers.
    EXPECT_EQ(ErrorOf([&] { w.tbrMain.Button("Nope"); }), 35601);
    EXPECT_EQ(ErrorOf([&] { w.tbrMain.Button(4); }), 35600);
    EXPECT_EQ(ErrorOf([&] { help.SetImage("Help"); }), 35601); // not in the image list

    std::vector<Text> clicked;
    w.tbrMain.ButtonClick = [&](ToolbarButton& b) { clicked.push_back(b.Key()); };
    about.PerformClick();
    // A disabled button's PerformClick raises no ButtonClick, so only About is recorded.
    help.SetEnabled(false);
    help.PerformClick();
    EXPECT_EQ(clicked, std::vector<Text>{"About"});
}

TEST(Toolbar, InnerWindowStyleBitsDecideTheFlatLook) {
    ToolWindow w;
    w.tbrMain.AddButton("Options");
    // The toolbar holds an inner window of class ToolbarWindow32. TB_GETSTYLE and TB_SETSTYLE sent
    // to that window read and set its style bits.
    const long inner = api::FindWindowEx(w.tbrMain.hWnd(), 0, "ToolbarWindow32", {});
    ASSERT_NE(inner, 0);
    const long style = api::SendMessage(inner, api::TB_GETSTYLE, 0, 0);
    EXPECT_EQ(style & 0x800, 0);
    QToolBar* bar = WidgetOf(w.tbrMain)->findChild<QToolBar*>();
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(bar->actions().first()));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->autoRaise());
    // Setting the 0x800 bit turns autoRaise on for the Qt buttons and shows up in ToolbarStyle.
    api::SendMessage(inner, api::TB_SETSTYLE, 0, style | 0x800);
    EXPECT_EQ(w.tbrMain.ToolbarStyle(), style | 0x800);
    EXPECT_TRUE(button->autoRaise());
    // Other windows and messages are left alone.
    EXPECT_EQ(api::SendMessage(w.tbrMain.hWnd(), api::TB_GETSTYLE, 0, 0), 0);
    EXPECT_EQ(api::FindWindowEx(w.hWnd(), 0, "ToolbarWindow32", {}), 0);
}

TEST(ListView, ColumnsWithAlignmentAndOneSubItemPerRow) {
    Form f;
    ListView& lv = f.Add<ListView>("lvwMain", nullptr, 120, 720, 3735, 1335);
    // Columns and items count from 1. SubItem(1) is the second column, which is index 1 in the
    // QTreeWidget.
    lv.AddColumn("Item");
    lv.AddColumn("Value", 1000, vbRightJustify).SetTag("20010");
    ListItem& row = lv.AddItem("Lines:");
    row.SetSubItem(1, "42");
    auto* tree = static_cast<QTreeWidget*>(WidgetOf(lv));
    EXPECT_EQ(tree->headerItem()->text(1), "Value");
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "Lines:");
    EXPECT_EQ(tree->topLevelItem(0)->text(1), "42");
    EXPECT_TRUE(tree->topLevelItem(0)->textAlignment(1) & Qt::AlignRight);
    EXPECT_EQ(lv.Item(1).SubItem(1), "42");
    // With only two columns, a row has a single subitem, so index 2 raises an error.
    EXPECT_EQ(ErrorOf([&] { row.SetSubItem(2, "x"); }), 380);
    // ClearItems removes the rows but keeps the columns, so column 2 still holds its tag.
    lv.ClearItems();
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    EXPECT_EQ(lv.Column(2).Tag(), "20010");
}

TEST(TabStrip, AClickAsksBeforeClickAndThenRaisesClick) {
    Form f;
    TabStrip& tab = f.Add<TabStrip>("tabMain", nullptr, 120, 120, 4335, 3735);
    tab.AddTab("General");
    tab.AddTab("Code Generation");
    // Tabs count from 1, and the first tab added becomes the selected one.
    EXPECT_EQ(tab.SelectedIndex(), 1);
    std::vector<Text> events;
    int refuse = 0;
    // BeforeClick runs while the old tab is still selected. A nonzero cancel keeps that tab
    // selected, and no Click is raised.
    tab.BeforeClick = [&](int& cancel) {
        events.push_back("before " + std::to_string(tab.SelectedIndex()));
        cancel = refuse;
    };
    tab.Click = [&] { events.push_back("click " + std::to_string(tab.SelectedIndex())); };

    f.Show();
    QTabBar* bar = WidgetOf(tab)->findChild<QTabBar*>();
    auto click = [&](int i) {
        // Tab index 1 of the QTabBar is the strip's tab 2. A press at the tab's centre selects it.
        const QPoint at = bar->tabRect(i).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &press);
    };
    refuse = 1;
    click(1);
    EXPECT_EQ(tab.SelectedIndex(), 1);
    refuse = 0;
    click(1);
    EXPECT_EQ(tab.SelectedIndex(), 2);
    // Pressing the tab that is already selected raises neither BeforeClick nor Click.
    click(1); // the selected tab again: nothing
    EXPECT_EQ(events, (std::vector<Text>{"before 1", "before 1", "click 2"}));
    f.Hide();
}

TEST(TabStrip, TabsHaveCaptionsTagsAndToolTips) {
    Form f;
    TabStrip& tab = f.Add<TabStrip>("tabMain", nullptr, 0, 0, 3000, 2000);
    // AddTab with no arguments gives a tab with no caption. Tab 1 keeps the tag.
    tab.AddTab().SetTag("1207");
    tab.AddTab();
    tab.TabAt(2).SetCaption("Code Generation");
    tab.TabAt(2).SetToolTipText("Code");
    QTabBar* bar = WidgetOf(tab)->findChild<QTabBar*>();
    EXPECT_EQ(bar->tabText(1), "Code Generation");
    EXPECT_EQ(bar->tabToolTip(1), "Code");
    EXPECT_EQ(tab.TabAt(1).Tag(), "1207");
    // Removing tab 1 shifts "Code Generation" down to index 1.
    tab.RemoveTab(1);
    EXPECT_EQ(tab.TabCount(), 1);
    EXPECT_EQ(tab.TabAt(1).Caption(), "Code Generation");
    EXPECT_GT(tab.TabRowHeight(), 0);
    // With no tabs left, SelectedIndex is 0.
    tab.ClearTabs();
    EXPECT_EQ(tab.SelectedIndex(), 0);
}
