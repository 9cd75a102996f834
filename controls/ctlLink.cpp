/*
 * A hyperlink control built from one label and one 50 ms timer. Moving the mouse over the label
 * underlines it and starts the timer, which keeps polling until the cursor leaves the control's
 * window rectangle and then removes the underline. Focus also underlines it and draws a focus
 * rectangle. A click on the label or Enter calls Navigate, which raises OnNavegation and then
 * opens url_ with the shell. The text, address, alignment, font and colours are saved to and read
 * from the property bag with matching defaults.
 */
#include "controls/ctlLink.h"

#include "controls/ColourValues.h"
#include "forms/Platform.h"
#include "shell/runtime/App.h"
#include "shell/runtime/Err.h"
#include "shell/runtime/ErrorTrap.h"
#include "shell/runtime/UiServices.h"
#include "util/window/WindowHelpers.h"

namespace tnwk {

using namespace forms;

namespace {
const char* const kModule = "ctlLink";
} // namespace

// The label sits 30 twips in from the top-left corner. The timer starts disabled; only a mouse
// move over the label turns it on.
ctlLink::ctlLink()
    : lblURL(Add<Label>("lblURL", nullptr, 30, 30, 2040, 375)), tmrMain(Add<Timer>("tmrMain")) {
    lblURL.SetMousePointer(vbCustomPointer);
    lblURL.SetForeColor(vbActiveTitleBar);
    lblURL.SetBackColor(vbButtonFace);
    lblURL.MouseMove = [this](int, int, double, double) { lblURL_MouseMove(); };
    lblURL.Click = [this] { Navigate(); };
    tmrMain.SetInterval(50);
    tmrMain.SetEnabled(false);
    tmrMain.OnTimer = [this] { tmrMain_Timer(); };
    SetCanGetFocus(true);
}

void ctlLink::SetText(const Text& t) {
    ErrorTrap trap(kModule, "Property Let Text");
    trap([&] { lblURL.SetCaption(t); });
    trap([&] { UserControl_Resize(); });
    trap([&] { PropertyChanged("Text"); });
}

// The tooltip always shows the stored address, so a user sees where a click goes.
void ctlLink::SetURL(const Text& url) {
    ErrorTrap trap(kModule, "Property Let URL");
    trap([&] { url_ = url; });
    trap([&] { lblURL.SetToolTipText(url); });
    trap([&] { PropertyChanged("URL"); });
}

void ctlLink::SetAlignment(int a) {
    ErrorTrap trap(kModule, "Property Let Alignment");
    trap([&] { lblURL.SetAlignment(a); });
    trap([&] { UserControl_Resize(); });
    trap([&] { PropertyChanged("Alignment"); });
}

// Only the label's font changes, and the label is then refitted to the control. The Font property
// is not marked changed here.
void ctlLink::SetFont(const StdFont& f) {
    ErrorTrap trap(kModule, "Property Set Font");
    trap([&] { lblURL.SetFont(f); });
    trap([&] { UserControl_Resize(); });
}

void ctlLink::SetForeColor(Colour c) {
    ErrorTrap trap(kModule, "Property Let ForeColor");
    trap([&] { lblURL.SetForeColor(c); });
    trap([&] { PropertyChanged("ForeColor"); });
}

void ctlLink::SetBackColor(Colour c) {
    ErrorTrap trap(kModule, "Property Let BackColor");
    trap([&] { lblURL.SetBackColor(c); });
    trap([&] { PropertyChanged("BackColor"); });
}

// Only Text and URL are handled here; every other name falls through to the base control.
Variant ctlLink::GetProperty(const Text& name) const {
    if (name == "Text") return GetText();
    if (name == "URL") return url_;
    return UserControl::GetProperty(name);
}

// Routing through the setters keeps the tooltip, the layout and the changed mark in step with the
// value.
void ctlLink::LetProperty(const Text& name, const Variant& value) {
    if (name == "Text")
        SetText(value.ToText());
    else if (name == "URL")
        SetURL(value.ToText());
    else
        UserControl::LetProperty(name, value);
}

// Each side keeps a 30-twip margin. For example, a ScaleWidth of 2100 gives a label width of 2040,
// and a ScaleHeight of 435 gives a height of 375.
void ctlLink::PlaceLabel() {
    // A size that cannot be set (a control under 60 twips) is skipped.
    QuietTrap q;
    q([&] { lblURL.SetLeft(30); });
    q([&] { lblURL.SetTop(30); });
    q([&] { lblURL.SetWidth(ScaleWidth() - 60); });
    q([&] { lblURL.SetHeight(ScaleHeight() - 60); });
}

void ctlLink::UserControl_Resize() {
    PlaceLabel();
}

// Returns before SetFont when the underline already matches, so the timer's calls every 50 ms do
// not reset the font each time.
void ctlLink::SetupUnderLine(bool on) {
    ErrorTrap trap(kModule, "Sub SetupUnderLine");
    trap([&] {
        StdFont f = lblURL.Font();
        if (f.Underline == on) return;
        f.Underline = on;
        lblURL.SetFont(f);
    });
}

void ctlLink::lblURL_MouseMove() {
    ErrorTrap trap(kModule, "Sub lblURL_MouseMove");
    trap([&] { SetupUnderLine(true); });
    trap([&] { tmrMain.SetEnabled(true); });
}

// Runs every 50 ms while the timer is on. When the cursor is found outside, the timer switches
// itself off and the underline goes, ending the polling until the next mouse move.
void ctlLink::tmrMain_Timer() {
    ErrorTrap trap(kModule, "Sub tmrMain_Timer");
    api::PointApi cursor;
    api::Rect rect;
    trap([&] { api::GetCursorPos(cursor); });
    trap([&] { api::GetWindowRect(hWnd(), rect); });
    // All four edges count as inside.
    const bool inside = rect.Left <= cursor.X && cursor.X <= rect.Right && rect.Top <= cursor.Y &&
                        cursor.Y <= rect.Bottom;
    trap([&] { tmrMain.SetEnabled(inside); });
    trap([&] { SetupUnderLine(inside); });
}

// The width and height start at 0 for the case where the conversion step fails. The focus
// rectangle is drawn in pixels on the control's DC, after Refresh has repainted the surface.
void ctlLink::UserControl_GotFocus() {
    ErrorTrap trap(kModule, "Sub UserControl_GotFocus");
    long width = 0, height = 0;
    trap([&] { SetupUnderLine(true); });
    trap([&] {
        width = PixelsFromTwips(static_cast<double>(ScaleWidth()));
        height = PixelsFromTwips(static_cast<double>(ScaleHeight()));
    });
    trap([&] { Refresh(); });
    trap([&] { api::DrawFocusRect(hDC(), {0, 0, width, height}); });
}

void ctlLink::UserControl_LostFocus() {
    ErrorTrap trap(kModule, "Sub UserControl_LostFocus");
    trap([&] { SetupUnderLine(false); });
    // The repaint removes the focus rectangle, which was drawn directly on the DC.
    trap([&] { Refresh(); });
}

void ctlLink::UserControl_KeyDown(int& keyCode, int) {
    ErrorTrap trap(kModule, "Sub UserControl_KeyDown");
    trap([&] {
        // Only Enter navigates; keyCode is left unchanged for every key.
        if (keyCode == vbKeyReturn) Navigate();
    });
}

void ctlLink::Navigate() {
    ErrorTrap trap(kModule, "Sub Navigate");
    bool cancel = false;
    // The handler gets the address itself and may change it.
    trap([&] {
        // url_ is passed by reference, so an address changed by the handler is both opened and
        // kept.
        if (OnNavegation) OnNavegation(url_, cancel);
    });
    // A cancelled navigation returns before the busy pointer is set, so nothing needs restoring.
    if (cancel || trap.Left()) return;
    bool failed = false;
    // Held outside the trap, so a failing shell call shows this control's own message and the busy
    // pointer is still reset below.
    try {
        SetBusyPointer({}, true);
        api::ShellExecute(hWnd(), "open", url_, {}, {}, api::SW_SHOWNORMAL);
    } catch (...) {
        failed = true;
    }
    if (failed) trap([&] { MsgBox("Couldn't open the Page.", vbOKOnly, App().Title); });
    trap([&] { SetBusyPointer(false); });
}

void ctlLink::UserControl_InitProperties() {
    ErrorTrap trap(kModule, "Sub UserControl_InitProperties");
    trap([&] { SetText("Anyway"); });
    // Sets url_ directly, so a new instance does not mark URL as changed.
    trap([&] { url_ = kPlaceholderURL; });
}

// Each default matches the one used in UserControl_WriteProperties, so a property saved at its
// default reads back the same. Colours pass through ColourFrom so that system colours keep their
// bits.
void ctlLink::UserControl_ReadProperties(PropertyBag& bag) {
    ErrorTrap trap(kModule, "Sub UserControl_ReadProperties");
    trap([&] { SetText(bag.ReadProperty("Text", Variant("Anyway")).ToText()); });
    trap([&] {
        url_ = bag.ReadProperty("URL", Variant(kPlaceholderURL)).ToText();
        lblURL.SetToolTipText(url_);
    });
    trap([&] {
        lblURL.SetAlignment(static_cast<int>(bag.ReadProperty("Alignment", Variant(0L)).ToLong()));
    });
    trap(
        [&] { lblURL.SetFont(FontFromValue(bag.ReadProperty("Font", FontValue(AmbientFont())))); });
    trap([&] {
        lblURL.SetForeColor(
            ColourFrom(bag.ReadProperty("ForeColor", ColourValue(vbActiveTitleBar))));
    });
    trap([&] {
        lblURL.SetBackColor(ColourFrom(bag.ReadProperty("BackColor", ColourValue(vbButtonFace))));
    });
}

void ctlLink::UserControl_WriteProperties(PropertyBag& bag) {
    ErrorTrap trap(kModule, "Sub UserControl_WriteProperties");
    trap([&] { bag.WriteProperty("Text", Variant(GetText()), Variant("Anyway")); });
    trap([&] { bag.WriteProperty("URL", Variant(url_), Variant(kPlaceholderURL)); });
    trap([&] {
        bag.WriteProperty("Alignment", Variant(static_cast<long>(Alignment())), Variant(0L));
    });
    trap([&] { bag.WriteProperty("Font", FontValue(Font()), FontValue(AmbientFont())); });
    trap([&] {
        bag.WriteProperty("ForeColor", ColourValue(ForeColor()), ColourValue(vbActiveTitleBar));
    });
    trap([&] {
        bag.WriteProperty("BackColor", ColourValue(BackColor()), ColourValue(vbButtonFace));
    });
}

} // namespace tnwk
