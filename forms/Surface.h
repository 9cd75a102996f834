// A control with a drawing surface in twips: forms, panels and user controls.
//
// Drawing goes into a kept image of the control that the window shows, and
// is recorded as a list of primitives in twips, so that a test can see what
// was drawn without looking at pixels. Cls (and every erase before a
// repaint) starts the list afresh.
#pragma once

#include "forms/Control.h"

#include <vector>

namespace tnwk::forms {

// What one drawing call did, in the surface's twips.
struct DrawOp {
    enum class Kind {
        Cls,       // cleared to Colour
        Box,       // outline from (X1, Y1) to (X2, Y2) in Colour
        FilledBox, // filled box, outline and inside in Colour
        Line,      // a line
        Text,      // Text printed at (X1, Y1) in Colour and Font
        Edge,      // a 3-D edge (Value = edge bits) around (X1, Y1)-(X2, Y2)
        FocusRect, // the dotted focus frame around (X1, Y1)-(X2, Y2)
    };
    Kind What = Kind::Cls;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    Colour Colour_ = 0;
    Text Text_;
    StdFont Font;
    long Value = 0;
};

// The third argument of Line: a line, a box, or a filled box.
enum class LineShape { Line, B, BF };
inline constexpr LineShape B = LineShape::B;
inline constexpr LineShape BF = LineShape::BF;

class SurfaceControl : public Control {
public:
    ~SurfaceControl() override;

    // The inner size in twips.
    virtual long ScaleWidth() const { return Width(); }
    virtual long ScaleHeight() const { return Height(); }

    Colour BackColor() const override { return Control::BackColor(); }
    void SetBackColor(Colour c) override;

    double CurrentX() const { return currentX_; }
    double CurrentY() const { return currentY_; }
    void SetCurrentX(double x) { currentX_ = x; }
    void SetCurrentY(double y) { currentY_ = y; }

    // Clears to the back colour and puts the text position at (0, 0).
    void Cls();
    void Line(double x1, double y1, double x2, double y2, Colour colour,
              LineShape shape = LineShape::Line);
    // Prints at the text position in the fore colour and the font; the
    // position then moves to the start of the next line.
    void Print(const Text& text);
    double TextWidth(const Text& text) const;
    double TextHeight(const Text& text) const;

    // Erases to the back colour and raises Paint, now.
    void Refresh() override;

    // What was drawn since the last erase.
    const std::vector<DrawOp>& Drawn() const { return drawn_; }

    // The device context of the surface (its window handle).
    long hDC() const { return hWnd(); }

protected:
    SurfaceControl();
    // The Paint event.
    virtual void OnPaint() {}

private:
    friend struct detail::Access;
    void Erase();
    void Record(DrawOp op);

    std::vector<DrawOp> drawn_;
    double currentX_ = 0, currentY_ = 0;
};

} // namespace tnwk::forms
