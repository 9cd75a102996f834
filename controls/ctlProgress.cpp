/*
 * A progress bar drawn directly on the control's surface. Every property setter goes through Let,
 * which stores the value, repaints and marks the property changed. Value, Max, Style and Caption
 * repaint at once through Paint; the other setters go through Refresh and the paint event. Paint
 * clears the surface, then PaintProgress draws a solid bar or a row of blocks, and PaintCaption
 * prints the caption in its own colour. Property bag reads and writes use the same defaults as the
 * member initialisers.
 */
#include "controls/ctlProgress.h"

#include "controls/ColourValues.h"
#include "forms/Platform.h"
#include "shell/runtime/ErrorTrap.h"
#include "util/window/WindowHelpers.h"

#include <cmath>

namespace tnwk {

using namespace forms;

namespace {

const char* const kModule = "ctlProgress";

// Whole twips, halves to the even neighbour.
double Round(double v) {
    // With the default rounding mode, halves go to the even neighbour: 2.5 becomes 2, and 3.5
    // becomes 4.
    return std::nearbyint(v);
}

} // namespace

// A property's Let: store, repaint (at once, or through the paint event) and
// mark the property changed, each step under the trap.
template <class Store>
void ctlProgress::Let(const char* title, const char* name, bool paintNow, Store store) {
    ErrorTrap trap(kModule, title);
    trap(store);
    trap([&] {
        if (paintNow)
            Paint();
        else
            Refresh();
    });
    trap([&] { PropertyChanged(name); });
}

// Painted at once rather than through Refresh, so a loop of updates shows every value.
void ctlProgress::SetValue(long v) {
    Let("Property Let Value", "Value", true, [&] { value_ = v; });
}

// The value resets whenever Max changes. For example, Max 10 with Value 7, then SetMax(20), leaves
// Value at 0.
void ctlProgress::SetMax(long v) {
    Let("Property Let Max", "Max", true, [&] {
        max_ = v;
        value_ = 0;
    });
}

void ctlProgress::SetStyle(int s) {
    Let("Property Let Style", "Style", true, [&] { style_ = s; });
}

void ctlProgress::SetCaption(const Text& c) {
    Let("Property Let Caption", "Caption", true, [&] { caption_ = c; });
}

void ctlProgress::SetOrientation(int o) {
    Let("Property Let Orientation", "Orientation", false, [&] { orientation_ = o; });
}

void ctlProgress::SetBorder(int b) {
    Let("Property Let Border", "Border", false, [&] { border_ = b; });
}

void ctlProgress::SetCaptionColor(Colour c) {
    Let("Property Let CaptionColor", "CaptionColor", false, [&] { captionColour_ = c; });
}

void ctlProgress::SetBackColor(Colour c) {
    Let("Property Let BackColor", "BackColor", false, [&] { UserControl::SetBackColor(c); });
}

void ctlProgress::SetForeColor(Colour c) {
    Let("Property Let ForeColor", "ForeColor", false, [&] { UserControl::SetForeColor(c); });
}

void ctlProgress::SetFont(const StdFont& f) {
    ErrorTrap trap(kModule, "Property Set Font");
    trap([&] { UserControl::SetFont(f); });
}

// Repaints directly after each step, without marking Value as changed.
void ctlProgress::Step() {
    ErrorTrap trap(kModule, "Sub Step");
    trap([&] { ++value_; });
    trap([&] { Paint(); });
}

void ctlProgress::Paint() {
    ErrorTrap trap(kModule, "Sub Paint");
    trap([&] { Cls(); });
    trap([&] { PaintProgress(); });
    // Read once outside the trap, so the restore below still has a colour if the trapped read
    // fails.
    Colour saved = ForeColor();
    trap([&] { saved = ForeColor(); });
    // Print draws in the fore colour, so the caption colour is swapped in for PaintCaption only
    // and the bar's colour is restored afterwards.
    trap([&] { UserControl::SetForeColor(captionColour_); });
    trap([&] { PaintCaption(); });
    trap([&] { UserControl::SetForeColor(saved); });
    // Releases any window-update lock, such as the one ctlPropertyPage takes while switching
    // pages.
    trap([&] { api::LockWindowUpdate(0); });
}

void ctlProgress::PaintProgress() {
    ErrorTrap trap(kModule, "Sub PaintProgress");
    // Nothing to show: checked before any division by max.
    if (max_ == 0) return;
    trap([&] {
        if (border_ == prgSunken) DrawEdgeWindow(hWnd(), 14); // sunken outer, both inner bits
    });
    const double w = static_cast<double>(ScaleWidth());
    const double h = static_cast<double>(ScaleHeight());
    const double value = static_cast<double>(value_), max = static_cast<double>(max_);
    if (style_ == prgSolid) {
        // A bar whose right end is not right of its left end has no length:
        // drawing it would show a sliver at the left edge of an empty bar.
        const double right = Round(value * (w / max) - 30);
        if (right > 30) trap([&] { DrawLine(30, 30, right, Round(h - 30), ForeColor()); });
    } else if (style_ == prgBlocks) {
        // For example, with height 375 and width 3000: bottom is 345, pitch is Round(217.5) = 218,
        // fit is Round(13.76) = 14, and Value 5 of 10 lights Round(7) = 7 blocks, each 188 twips
        // wide.
        double bottom = 0, pitch = 0, fit = 0, lit = 0;
        trap([&] { bottom = Round(h - 30); });
        trap([&] { pitch = Round(h / 2 + 30); });
        trap([&] { fit = Round(w / pitch); });
        trap([&] { lit = Round(fit * (value / max)); });
        // Stops drawing further blocks once the trap reports Left().
        for (double i = 0; i < lit && !trap.Left(); ++i)
            trap(
                [&] { DrawLine(pitch * i, 30, pitch * i + pitch - 30, bottom - 10, ForeColor()); });
    }
}

// Coordinates are always given as for a horizontal bar; vertical swaps x with y onto the other
// axis. An orientation that is neither value draws nothing.
void ctlProgress::DrawLine(double x1, double y1, double x2, double y2, Colour colour) {
    ErrorTrap trap(kModule, "Sub DrawLine");
    trap([&] {
        if (orientation_ == prgHorizontal)
            Line(x1, y1, x2, y2, colour, BF);
        else if (orientation_ == prgVertical)
            Line(y1, x1, y2, x2, colour, BF);
    });
}

void ctlProgress::PaintCaption() {
    ErrorTrap trap(kModule, "Sub PaintCaption");
    // Centres the text vertically. For example, a height of 375 with a text height of 195 gives a
    // CurrentY of 90.
    trap([&] { SetCurrentY((static_cast<double>(ScaleHeight()) - TextHeight(caption_)) / 2); });
    // Starts just inside the 30-twip edge used by the bar.
    trap([&] { SetCurrentX(45); });
    trap([&] { Print(caption_); });
}

void ctlProgress::UserControl_InitProperties() {
    ErrorTrap trap(kModule, "Sub UserControl_InitProperties");
    // With Max at 0, PaintProgress draws nothing until a maximum is given.
    trap([&] { max_ = 0; });
}

void ctlProgress::UserControl_ReadProperties(PropertyBag& bag) {
    ErrorTrap trap(kModule, "Sub UserControl_ReadProperties");
    // Value and Max are stored directly rather than through SetMax, so reading Max does not reset
    // the saved Value to 0.
    trap([&] { value_ = bag.ReadProperty("Value", Variant(0L)).ToLong(); });
    // Style 2 is prgBlocks, Orientation 2 is prgHorizontal and Border 1 is prgSunken, the same as
    // the member initialisers.
    trap([&] { style_ = static_cast<int>(bag.ReadProperty("Style", Variant(2L)).ToLong()); });
    trap([&] {
        UserControl::SetBackColor(
            ColourFrom(bag.ReadProperty("BackColor", ColourValue(vbButtonFace))));
    });
    trap([&] {
        UserControl::SetForeColor(
            ColourFrom(bag.ReadProperty("ForeColor", ColourValue(vbButtonText))));
    });
    trap([&] { max_ = bag.ReadProperty("Max", Variant(0L)).ToLong(); });
    trap([&] { caption_ = bag.ReadProperty("Caption", Variant("")).ToText(); });
    trap([&] {
        orientation_ = static_cast<int>(bag.ReadProperty("Orientation", Variant(2L)).ToLong());
    });
    trap([&] { border_ = static_cast<int>(bag.ReadProperty("Border", Variant(1L)).ToLong()); });
    trap([&] {
        captionColour_ = ColourFrom(bag.ReadProperty("CaptionColor", ColourValue(vbHighlightText)));
    });
    trap([&] {
        UserControl::SetFont(FontFromValue(bag.ReadProperty("Font", FontValue(AmbientFont()))));
    });
}

void ctlProgress::UserControl_WriteProperties(PropertyBag& bag) {
    ErrorTrap trap(kModule, "Sub UserControl_WriteProperties");
    trap([&] { bag.WriteProperty("Value", Variant(value_), Variant(0L)); });
    trap([&] { bag.WriteProperty("Style", Variant(static_cast<long>(style_)), Variant(2L)); });
    trap([&] {
        bag.WriteProperty("BackColor", ColourValue(BackColor()), ColourValue(vbButtonFace));
    });
    trap([&] {
        bag.WriteProperty("ForeColor", ColourValue(ForeColor()), ColourValue(vbButtonText));
    });
    trap([&] { bag.WriteProperty("Max", Variant(max_), Variant(0L)); });
    trap([&] { bag.WriteProperty("Caption", Variant(caption_), Variant("")); });
    trap([&] {
        bag.WriteProperty("Orientation", Variant(static_cast<long>(orientation_)), Variant(2L));
    });
    trap([&] { bag.WriteProperty("Border", Variant(static_cast<long>(border_)), Variant(1L)); });
    trap([&] {
        bag.WriteProperty("CaptionColor", ColourValue(captionColour_),
                          ColourValue(vbHighlightText));
    });
    trap([&] { bag.WriteProperty("Font", FontValue(Font()), FontValue(AmbientFont())); });
}

} // namespace tnwk
