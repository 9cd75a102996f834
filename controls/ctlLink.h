// The add-in's hyperlink: a text that underlines itself under the mouse or
// with the focus, and opens its web or mail address with the shell when it is
// clicked or Enter is pressed on it. OnNavegation comes first and may cancel.
#pragma once

#include "forms/Controls.h"
#include "forms/Form.h"

namespace tnwk {

class ctlLink : public forms::UserControl {
public:
    // The address a new link carries until it is given one.
    static constexpr const char* kPlaceholderURL = "http://www.placeholder-host.invalid/";

    ctlLink();
    Text TypeName() const override { return "ctlLink"; }

    Text GetText() const { return lblURL.Caption(); }
    void SetText(const Text& t);
    const Text& URL() const { return url_; }
    void SetURL(const Text& url);
    int Alignment() const { return lblURL.Alignment(); }
    void SetAlignment(int a);
    forms::StdFont Font() const override { return lblURL.Font(); }
    void SetFont(const forms::StdFont& f) override;
    forms::Colour ForeColor() const override { return lblURL.ForeColor(); }
    void SetForeColor(forms::Colour c) override;
    forms::Colour BackColor() const override { return lblURL.BackColor(); }
    void SetBackColor(forms::Colour c) override;

    Variant GetProperty(const Text& name) const override;
    void LetProperty(const Text& name, const Variant& value) override;

    // Raised before the address is opened, with the address and a cancel flag
    // (false on entry); a handler that sets it opens nothing.
    std::function<void(Text& url, bool& cancel)> OnNavegation;

    // OnNavegation, then the shell's "open" of the address under the busy
    // pointer; "Couldn't open the Page." when the shell call fails.
    void Navigate();

    void UserControl_Resize() override;
    void UserControl_GotFocus() override;
    void UserControl_LostFocus() override;
    void UserControl_KeyDown(int& keyCode, int shift) override;
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(forms::PropertyBag& bag) override;
    void UserControl_WriteProperties(forms::PropertyBag& bag) override;
    void tmrMain_Timer();
    void lblURL_MouseMove();

    forms::Label& lblURL;
    forms::Timer& tmrMain;

private:
    void SetupUnderLine(bool on);
    void PlaceLabel();

    Text url_;
};

} // namespace tnwk
