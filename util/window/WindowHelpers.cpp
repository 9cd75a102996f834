/*
 * Fills windows with texts from the string table and handles small window chores. LoadFormTexts
 * sets the window's caption and optional font, then hands each control, with that font, to
 * LoadControlTexts. LoadControlTexts chooses by type name where a control keeps its entry number.
 * The loaders, SetBusyPointer and SlideControl run each step under a QuietTrap, so a failing step
 * is skipped without a report. TBMakeFlat, DrawEdgeWindow and FindHwndMenu report through
 * ErrorTrap under module "modUtil", and ForwardAltKey uses FindHwndMenu to reach the top-level
 * window.
 */
#include "util/window/WindowHelpers.h"

#include "forms/Platform.h"
#include "shell/runtime/Err.h"
#include "shell/runtime/ErrorTrap.h"
#include "shell/runtime/StringTable.h"
#include "shell/runtime/UiServices.h"

namespace tnwk {

using namespace forms;

namespace {

// The string-table entry whose number a text holds; the text must read as a
// number (error 13 otherwise), which is rounded to an integer.
Text EntryOf(const Text& number) {
    // A Tag of "1201" loads entry 1201; "" or "abc" raises instead, and the caller's trap keeps
    // the designed text.
    return LoadResString(Variant(number).ToLong());
}

// The number at the start of a text (0 when there is none), rounded.
long LeadingNumber(const Text& text) {
    // Val reads only the leading digits, so "1402 first" gives 1402 and "tip" gives 0.
    return Variant(Val(text)).ToLong();
}

// The remainder of a division with the sign of the dividend; raises error 11
// (Division by zero) for a zero divisor, as the run time's Mod does.
long Mod(long a, long b) {
    if (b == 0) RaiseError(11);
    return a % b;
}

long Div(long a, long b) {
    if (b == 0) RaiseError(11);
    return a / b; // truncates toward zero
}

} // namespace

void LoadFormTexts(HostControl& window, bool setFont) {
    QuietTrap q;
    q([&] { window.SetCaption(EntryOf(window.Tag())); });
    // A copy of the window's font; it is changed only with setFont, and then given to the window
    // and to each control.
    StdFont font = window.Font();
    if (setFont) {
        q([&] { font.Name = LoadResString(20); });
        // The size text is read as a number and rounded before it becomes the point size.
        q([&] { font.Size = static_cast<double>(Variant(LoadResString(21)).ToLong()); });
        q([&] { window.SetFont(font); });
    }
    for (Control* c : window.Controls())
        q([&] { LoadControlTexts(*c, setFont ? &font : nullptr, setFont); });
}

void LoadControlTexts(Control& control, const StdFont* font, bool setFont) {
    QuietTrap q;
    if (setFont) q([&] { control.SetFont(*font); });
    const Text type = control.TypeName();
    if (type == "Label") {
        q([&] { control.SetCaption(EntryOf(control.Tag())); });
    } else if (type == "Menu") {
        // A menu's caption itself holds the entry number; its Tag is not read.
        q([&] { control.SetCaption(EntryOf(control.Caption())); });
    } else if (type == "ctlLink") {
        q([&] { control.LetProperty("Text", Variant(EntryOf(control.Tag()))); });
    } else if (type == "TabStrip") {
        auto& strip = dynamic_cast<TabStrip&>(control);
        for (long i = 1; i <= strip.TabCount(); ++i) {
            Tab& tab = strip.TabAt(i);
            q([&] { tab.SetCaption(EntryOf(tab.Tag())); });
            // The tool tip holds its own entry number, and a tip that is not a number stays as it
            // is.
            q([&] { tab.SetToolTipText(EntryOf(tab.ToolTipText())); });
        }
    } else if (type == "Toolbar") {
        auto& bar = dynamic_cast<Toolbar&>(control);
        for (long i = 1; i <= bar.ButtonCount(); ++i) {
            ToolbarButton& b = bar.Button(i);
            // A button without a number in its Tag, such as a separator, fails here and keeps its
            // tip.
            q([&] { b.SetToolTipText(EntryOf(b.Tag())); });
        }
    } else if (type == "ListView") {
        auto& lv = dynamic_cast<ListView&>(control);
        for (long i = 1; i <= lv.ColumnCount(); ++i) {
            ColumnHeader& h = lv.Column(i);
            q([&] { h.SetText(EntryOf(h.Tag())); });
        }
    } else {
        q([&] {
            const long n = LeadingNumber(control.Tag());
            // Zero, the value for no leading number, and negative numbers keep the designed
            // caption.
            if (n > 0) control.SetCaption(LoadResString(n));
        });
        q([&] {
            const long n = LeadingNumber(control.ToolTipText());
            if (n > 0) control.SetToolTipText(LoadResString(n));
        });
    }
}

void TBMakeFlat(Toolbar& toolbar, bool listStyle) {
    ErrorTrap trap("modUtil", "Sub TBMakeFlat");
    long inner = 0;
    long style = 0;
    // The styles belong to the toolbar's inner ToolbarWindow32 child, not to the outer control
    // window.
    trap([&] { inner = api::FindWindowEx(toolbar.hWnd(), 0, "ToolbarWindow32", {}); });
    // Reading the current style first lets the OR below keep every bit that is already set.
    trap([&] { style = api::SendMessage(inner, api::TB_GETSTYLE, 0, 0); });
    trap([&] {
        // Flat, transparent, no divider; the list style on request.
        style |= 0x800 | 0x8000 | 0x40;
        if (listStyle) style |= 0x1000;
    });
    trap([&] { api::SendMessage(inner, api::TB_SETSTYLE, 0, style); });
    trap([&] { toolbar.Refresh(); });
}

void DrawEdgeWindow(long hWnd, long edge) {
    ErrorTrap trap("modUtil", "Sub DrawEdgeWindow");
    api::Rect rect;
    long dc = 0;
    trap([&] {
        // GetWindowRect gives screen coordinates, but the window DC counts from the window's
        // top-left corner, so the rectangle is moved to the origin; a 1605 by 270 window gets
        // 0,0,1605,270.
        api::GetWindowRect(hWnd, rect);
        rect = {0, 0, rect.Right - rect.Left, rect.Bottom - rect.Top};
    });
    trap([&] { dc = api::GetWindowDC(hWnd); });
    trap([&] { api::DrawEdge(dc, rect, edge, api::BF_RECT); });
    // Releases the DC taken above, with the same window handle.
    trap([&] { api::ReleaseDC(hWnd, dc); });
}

long FindHwndMenu(long hWnd) {
    ErrorTrap trap("modUtil", "Function FindHwndMenu");
    long top = hWnd;
    trap([&] {
        // GetParent returns 0 above the top, so the last non-zero handle is the top-level window.
        for (long parent = api::GetParent(top); parent != 0; parent = api::GetParent(top))
            top = parent;
    });
    return top;
}

void ForwardAltKey(const Control& document, int& keyCode, int shift) {
    QuietTrap q;
    // Only Alt alone counts, and 65..90 are the codes of A to Z; Alt+Shift, or Alt with a digit,
    // is left to the caller.
    if (shift != vbAltMask || keyCode < 65 || keyCode > 90) return;
    long top = 0;
    q([&] { top = FindHwndMenu(document.hWnd()); });
    // Bit 29 of the key data: the Alt key is down.
    q([&] { api::PostMessage(top, api::WM_SYSKEYDOWN, keyCode, 536870912); });
    // Cleared outside any trap, so the caller sees the key taken even if posting failed.
    keyCode = 0;
    q([&] { api::SetFocus(top); });
}

void SetBusyPointer(std::optional<bool> busy, std::optional<bool> withArrow) {
    QuietTrap q;
    q([&] { DoEvents(); });
    q([&] {
        // busy false wins over withArrow; an explicit withArrow of false falls through every
        // branch and keeps the current pointer.
        if (!busy.value_or(true))
            SetScreenMousePointer(vbDefault);
        else if (!withArrow)
            SetScreenMousePointer(vbHourglassPointer);
        else if (*withArrow)
            SetScreenMousePointer(vbArrowHourglass);
    });
}

void SlideControl(Control& control, long left, long top, std::optional<long> steps,
                  std::optional<long> width, std::optional<long> height, bool noEvents) {
    QuietTrap q;
    // Zero steps makes every Div and Mod below raise error 11; the quiet trap skips them and the
    // loop runs no times, so nothing moves.
    const long n = steps.value_or(12);
    const long targetWidth = width.value_or(control.Width());
    const long targetHeight = height.value_or(control.Height());
    long dl = 0, dt = 0, dw = 0, dh = 0;
    // Each step is the truncated share: 7620 to 240 in 150 steps gives -7380 / 150 = -49.
    q([&] { dl = Div(left - control.Left(), n); });
    q([&] { dt = Div(top - control.Top(), n); });
    q([&] { dw = Div(targetWidth - control.Width(), n); });
    q([&] { dh = Div(targetHeight - control.Height(), n); });
    // The start values are kept because the loop moves the control, and the remainders must come
    // from the whole distance.
    const long startLeft = control.Left(), startTop = control.Top();
    const long startWidth = control.Width(), startHeight = control.Height();
    for (long i = 0; i < n; ++i) {
        if (!noEvents) q([&] { DoEvents(); });
        q([&] { control.SetLeft(control.Left() + dl); });
        q([&] { control.SetTop(control.Top() + dt); });
        q([&] { control.SetWidth(control.Width() + dw); });
        q([&] { control.SetHeight(control.Height() + dh); });
        q([&] { control.Refresh(); });
    }
    // Mod keeps the dividend's sign: 150 × -49 = -7350, plus Mod(-7380, 150) = -30, makes -7380,
    // which lands exactly on 240.
    q([&] { control.SetLeft(control.Left() + Mod(left - startLeft, n)); });
    q([&] { control.SetTop(control.Top() + Mod(top - startTop, n)); });
    q([&] { control.SetWidth(control.Width() + Mod(targetWidth - startWidth, n)); });
    q([&] { control.SetHeight(control.Height() + Mod(targetHeight - startHeight, n)); });
    q([&] { control.Refresh(); });
}

} // namespace tnwk
