// Values shared by the forms layer: colours, fonts, twips, key codes.
//
// Everything a window shows is measured in twips, 1440 to the inch: 15 to a
// pixel at 96 dots per inch, the only scale this layer knows.
#pragma once

#include "shell/runtime/Variant.h"

#include <cstdint>

namespace tnwk::forms {

inline constexpr long kTwipsPerPixel = 15;

// Twips to whole pixels (rounded) and back.
long PixelsFromTwips(double twips);
inline long TwipsFromPixels(long pixels) {
    return pixels * kTwipsPerPixel;
}

// A colour value: 0x00BBGGRR, or, with the top bit set, a system colour whose
// index is the low byte.
using Colour = std::uint32_t;

inline constexpr Colour RGB(int r, int g, int b) {
    return static_cast<Colour>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
inline constexpr bool IsSystemColour(Colour c) {
    return (c & 0x80000000u) != 0;
}

// The system colours the add-in names.
inline constexpr Colour vbActiveTitleBar = 0x80000002;
inline constexpr Colour vbWindowBackground = 0x80000005;
inline constexpr Colour vbWindowText = 0x80000008;
inline constexpr Colour vbHighlight = 0x8000000D;
inline constexpr Colour vbHighlightText = 0x8000000E;
inline constexpr Colour vbButtonFace = 0x8000000F;
inline constexpr Colour vbButtonShadow = 0x80000010;
inline constexpr Colour vbButtonText = 0x80000012;
inline constexpr Colour vbWhite = 0x00FFFFFF;
inline constexpr Colour vbBlack = 0x00000000;

// The colour a value stands for now, as 0x00BBGGRR (system colours resolved).
Colour ResolveColour(Colour c);

// A font, kept by value. Windows share fonts by copying them.
struct StdFont {
    Text Name = "MS Sans Serif";
    double Size = 8.25; // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikethrough = false;

    friend bool operator==(const StdFont&, const StdFont&) = default;
};

// A font inside a Variant, as property bags and late-bound calls carry it.
class FontObject : public Object {
public:
    explicit FontObject(StdFont f) : Font(std::move(f)) {}
    Text TypeName() const override { return "StdFont"; }
    StdFont Font;
};
Variant FontValue(const StdFont& f);
// The font a Variant carries; raises error 13 when it carries none.
StdFont FontFromValue(const Variant& v);

// Alignment of labels and columns: left, right, centred.
enum Alignment : int { vbLeftJustify = 0, vbRightJustify = 1, vbCenter = 2 };

// Key codes and shift bits as key handlers receive them.
inline constexpr int vbKeyTab = 9;
inline constexpr int vbKeyReturn = 13;
inline constexpr int vbKeyEscape = 27;
inline constexpr int vbKeyPageUp = 33;
inline constexpr int vbKeyPageDown = 34;
inline constexpr int vbShiftMask = 1;
inline constexpr int vbCtrlMask = 2;
inline constexpr int vbAltMask = 4;

// Mouse pointers (Screen.MousePointer and controls' MousePointer).
inline constexpr int vbArrow = 1;
inline constexpr int vbHourglassPointer = 11;
inline constexpr int vbArrowHourglass = 13;
inline constexpr int vbCustomPointer = 99;

// Show's first argument.
inline constexpr int vbModeless = 0;
inline constexpr int vbModal = 1;

// Check box values.
inline constexpr int vbUnchecked = 0;
inline constexpr int vbChecked = 1;
inline constexpr int vbGrayed = 2;

} // namespace tnwk::forms
