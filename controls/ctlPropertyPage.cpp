/*
 * A property-page frame: a tab strip whose tabs each show one page control, and three buttons
 * below it. AddPages rebuilds the tabs and the tab order; AddTitles then captions them by
 * position. A tab click first raises BeforeChange, which may cancel it, then SelectPage raises
 * Change and shows the matching page under a window-update lock. A button raises OnButtonClick and
 * hides the parent form unless it is the third button or the handler keeps the form open.
 */
#include "controls/ctlPropertyPage.h"

#include "forms/Platform.h"
#include "shell/runtime/ErrorTrap.h"
#include "shell/runtime/StringTable.h"
#include "util/window/WindowHelpers.h"

namespace tnwk {

using namespace forms;

namespace {
const char* const kModule = "ctlPropertyPage";
} // namespace

ctlPropertyPage::ctlPropertyPage()
    : tabMain(Add<TabStrip>("tabMain", nullptr, 120, 120, 4335, 3735)),
      picBaseButtons(Add<PictureBox>("picBaseButtons", nullptr, 600, 3960, 3855, 375)) {
    const char* tags[] = {"251", "252", "253"};
    for (int i = 0; i < 3; ++i) {
        // The buttons sit 1320 twips apart, at x 0, 1320 and 2640, inside the button strip.
        CommandButton& b = cmdButtons.Load(i, &picBaseButtons, 1320L * i, 0, 1215, 375);
        b.SetTag(tags[i]);
        b.SetCaption("#");
    }
    // The first button answers Enter and the second answers Esc.
    cmdButtons(0).SetDefault(true);
    cmdButtons(1).SetCancel(true);
    cmdButtons.OnClick([this](int index) { cmdButtons_Click(index); });
    tabMain.BeforeClick = [this](int& cancel) { tabMain_BeforeClick(cancel); };
    tabMain.Click = [this] { tabMain_Click(); };
}

void ctlPropertyPage::UserControl_Initialize() {
    // Every error is ignored here.
    QuietTrap q;
    StdFont font = Font();
    // The font name and size come from string resources 20 and 21. The same font is then handed to
    // each child control.
    q([&] { font.Name = LoadResString(20); });
    q([&] { font.Size = static_cast<double>(Variant(LoadResString(21)).ToLong()); });
    q([&] { UserControl::SetFont(font); });
    for (Control* c : Controls())
        q([&] { LoadControlTexts(*c, &font, true); });
}

// Returns nullptr when the index lookup fails in the trap.
CommandButton* ctlPropertyPage::Buttons(std::int16_t index) {
    ErrorTrap trap(kModule, "Property Get Buttons");
    CommandButton* button = nullptr;
    trap([&] { button = &cmdButtons(index); });
    return button;
}

void ctlPropertyPage::AddPages(const std::vector<Control*>& pages) {
    ErrorTrap trap(kModule, "Sub AddPages");
    // Tabs are 1-based and removed from the last one down, so removing one does not renumber the
    // tabs still to be removed.
    for (long i = tabMain.TabCount(); i >= 1 && !trap.Left(); --i)
        trap([&] { tabMain.RemoveTab(i); });
    trap([&] { m_Pages = pages; });
    for (size_t i = 0; i < pages.size() && !trap.Left(); ++i)
        trap([&] { tabMain.AddTab(); });
    trap([&] { SelectPage(); });
    // Tab walks the strip, then the shown page's controls, then the buttons.
    trap([&] {
        std::vector<Control*> order{&tabMain};
        order.insert(order.end(), pages.begin(), pages.end());
        for (int i = 0; i < 3; ++i)
            order.push_back(&cmdButtons(i));
        SetTabOrder(order);
    });
}

void ctlPropertyPage::AddTitles(const std::vector<Text>& titles) {
    ErrorTrap trap(kModule, "Sub AddTitles");
    // Title k captions tab k + 1.
    for (size_t k = 0; k < titles.size() && !trap.Left(); ++k)
        trap([&] { tabMain.TabAt(static_cast<long>(k) + 1).SetCaption(titles[k]); });
}

void ctlPropertyPage::tabMain_BeforeClick(int& cancel) {
    ErrorTrap trap(kModule, "Sub tabMain_BeforeClick");
    trap([&] {
        bool c = false;
        if (BeforeChange) BeforeChange(c);
        // -1 cancels the tab change, and 0 lets it happen.
        cancel = c ? -1 : 0;
    });
}

void ctlPropertyPage::tabMain_Click() {
    SelectPage();
}

void ctlPropertyPage::SelectPage() {
    if (Change) Change();
    Form* form = ParentForm();
    // The lock keeps the form from redrawing while pages are hidden and shown.
    if (form) api::LockWindowUpdate(form->hWnd());
    // A failing step must not leave the form frozen.
    struct Unlock {
        ~Unlock() { api::LockWindowUpdate(0); }
    } unlock;
    // For example, a selected index of 2 shows m_Pages[1] and hides the rest, and an index of 0
    // hides them all.
    const long selected = tabMain.SelectedIndex();
    for (size_t k = 0; k < m_Pages.size(); ++k)
        m_Pages[k]->SetVisible(static_cast<long>(k) == selected - 1);
    // A tab without a page (more tabs than pages) shows none.
    if (selected >= 1 && static_cast<size_t>(selected) <= m_Pages.size())
        m_Pages[static_cast<size_t>(selected - 1)]->ZOrder(0);
}

void ctlPropertyPage::cmdButtons_Click(int index) {
    ErrorTrap trap(kModule, "Sub cmdButtons_Click");
    // Button 0 maps to pgOK, button 1 to pgCancel, and button 2 to pgHelp.
    long code = index == 0 ? pgOK : index == 1 ? pgCancel : pgHelp;
    bool cancelHide = false;
    trap([&] {
        if (OnButtonClick) OnButtonClick(code, cancelHide);
    });
    // The help button never hides the form.
    if (index == 2 || cancelHide || trap.Left()) return;
    trap([&] {
        if (Form* form = ParentForm()) form->Hide();
    });
}

void ctlPropertyPage::UserControl_Resize() {
    ErrorTrap trap(kModule, "Sub UserControl_Resize");
    // For example, with tabMain.Left at 120 and a ScaleWidth of 4575, the width is 4335 and the
    // button strip's left edge is 600, flush with the tab's right edge. The width is set first
    // because that placement reads it.
    trap([&] { tabMain.SetWidth(ScaleWidth() - 2 * tabMain.Left()); });
    trap(
        [&] { picBaseButtons.SetLeft(tabMain.Left() + tabMain.Width() - picBaseButtons.Width()); });
    // For example, with tabMain.Top at 120 and a ScaleHeight of 4455, the height is 3720 and the
    // buttons sit at top 3960, leaving 120 twips below.
    trap([&] { tabMain.SetHeight(ScaleHeight() - 3 * tabMain.Top() - picBaseButtons.Height()); });
    trap([&] { picBaseButtons.SetTop(2 * tabMain.Top() + tabMain.Height()); });
}

} // namespace tnwk
