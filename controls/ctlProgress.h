// The add-in's progress bar: a bar or a row of blocks in the fore colour, an
// optional sunken edge, and a caption in a colour of its own at the left,
// vertically centred. Everything is painted on the control's own surface, in
// twips.
#pragma once

#include "forms/Form.h"

namespace tnwk {

class ctlProgress : public forms::UserControl {
public:
    enum Style : int { prgSolid = 1, prgBlocks = 2 };
    enum Orientation : int { prgVertical = 1, prgHorizontal = 2 };
    enum Border : int { prgSunken = 1, prgNone = 2 };

    Text TypeName() const override { return "ctlProgress"; }

    long Value() const { return value_; }
    void SetValue(long v);
    long Max() const { return max_; }
    // Starts again at value 0.
    void SetMax(long v);
    int GetStyle() const { return style_; }
    void SetStyle(int s);
    bool HasCaption() const override { return true; }
    Text Caption() const override { return caption_; }
    void SetCaption(const Text& c) override;
    int GetOrientation() const { return orientation_; }
    void SetOrientation(int o);
    int GetBorder() const { return border_; }
    void SetBorder(int b);
    forms::Colour CaptionColor() const { return captionColour_; }
    void SetCaptionColor(forms::Colour c);
    void SetBackColor(forms::Colour c) override;
    void SetForeColor(forms::Colour c) override;
    // Sets the surface's font; no repaint, not marked changed.
    void SetFont(const forms::StdFont& f) override;
    // One step on; no upper limit.
    void Step();

    // Clears the surface, paints the progress and the caption, and releases
    // the window-update lock.
    void Paint();

    void UserControl_Paint() override { Paint(); }
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(forms::PropertyBag& bag) override;
    void UserControl_WriteProperties(forms::PropertyBag& bag) override;

private:
    template <class Store>
    void Let(const char* title, const char* name, bool paintNow, Store store);
    void PaintProgress();
    void DrawLine(double x1, double y1, double x2, double y2, forms::Colour colour);
    void PaintCaption();

    // A new instance starts from the saved defaults, so that it draws at once.
    long max_ = 0;
    long value_ = 0;
    int style_ = prgBlocks;
    Text caption_;
    int orientation_ = prgHorizontal;
    int border_ = prgSunken;
    forms::Colour captionColour_ = forms::vbHighlightText;
};

} // namespace tnwk
