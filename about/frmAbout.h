// The About box: the product's title and version, the maker's line, a link to
// the home page, and on demand a credits line that slides in, scrolls, slides
// out and starts again to a looping tune.
#pragma once

#include "controls/ctlLink.h"
#include "forms/Controls.h"
#include "forms/Form.h"

namespace tnwk {

class frmAbout : public forms::Form {
public:
    frmAbout();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& cancel) override;
    void Credits_OnNavegation(Text& url, bool& cancel);
    void TimerLabel_Timer();
    void cmdCommands_Click();

    // The credits run: the joined text and the 1-based position shown first.
    const Text& CreditsText() const { return credits_; }
    long Position() const { return position_; }

    forms::ControlArray<forms::Label> lblLabels{*this, "lblLabels"};
    forms::ControlArray<ctlLink> lnkLinks{*this, "lnkLinks"};
    forms::CommandButton& cmdCommands;
    ctlLink& Credits;
    forms::TextBox& lblCredits;
    forms::Timer& TimerLabel;
    forms::LineControl& Line1;

private:
    void startLabel();
    void endLabel();

    Text credits_;
    long length_ = 0;
    long position_ = 1;
};

} // namespace tnwk
