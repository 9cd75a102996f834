// A tabbed property page for dialogs: a tab strip with one page (a panel of
// the containing form) per tab, and OK, Cancel and Help buttons below it,
// right-aligned with the strip. OK and Cancel hide the containing form unless
// the listener objects.
#pragma once

#include "forms/CommonControls.h"
#include "forms/Form.h"

#include <cstdint>
#include <vector>

namespace tnwk {

class ctlPropertyPage : public forms::UserControl {
public:
    // The codes OnButtonClick passes.
    enum ButtonCode : long { pgOK = 0, pgHelp = 1, pgCancel = 2 };

    ctlPropertyPage();
    Text TypeName() const override { return "ctlPropertyPage"; }

    // The button of cmdButtons with this index (null when there is none; the
    // error is reported).
    forms::CommandButton* Buttons(std::int16_t index);
    // Replaces all tabs by one tab (without caption) per page, in order, and
    // shows the selected tab's page. Tab then walks the strip, the shown
    // page's controls, OK, Cancel and Help; Ctrl+Tab and Ctrl+PgDn/PgUp
    // switch tabs (the form does that).
    void AddPages(const std::vector<forms::Control*>& pages);
    // Sets the captions of the tabs, in order.
    void AddTitles(const std::vector<Text>& titles);

    // Before the selected tab changes; a listener that sets cancel keeps it.
    std::function<void(bool& cancel)> BeforeChange;
    // A tab was selected (also at the end of AddPages), before its page shows.
    std::function<void()> Change;
    // Every button click, with its code; for OK and Cancel a listener that
    // sets cancelHide keeps the form shown.
    std::function<void(long& button, bool& cancelHide)> OnButtonClick;

    void UserControl_Initialize() override;
    void UserControl_Resize() override;
    void cmdButtons_Click(int index);
    void tabMain_BeforeClick(int& cancel);
    void tabMain_Click();

    forms::TabStrip& tabMain;
    forms::PictureBox& picBaseButtons;
    forms::ControlArray<forms::CommandButton> cmdButtons{*this, "cmdButtons"};

private:
    void SelectPage();

    std::vector<forms::Control*> m_Pages;
};

} // namespace tnwk
