// The intrinsic controls: label, button, check box, text box, frame, panel,
// image, line and timer.
#pragma once

#include "forms/Control.h"
#include "forms/Surface.h"

namespace tnwk::forms {

// A picture compiled into the add-in, by its resource name ("COPY", "LOGO");
// an empty name is no picture.
struct Picture {
    Text Resource;
    bool IsEmpty() const { return Resource.empty(); }
};

class Label : public Control {
public:
    Label();
    Text TypeName() const override { return "Label"; }
    bool HasCaption() const override { return true; }
    void SetCaption(const Text& caption) override;
    int Alignment() const { return alignment_; }
    void SetAlignment(int a);

private:
    int alignment_ = vbLeftJustify;
};

class CommandButton : public Control {
public:
    CommandButton();
    Text TypeName() const override { return "CommandButton"; }
    bool HasCaption() const override { return true; }
    // Enter presses the default button, Escape the cancel button.
    bool Default() const { return default_; }
    void SetDefault(bool on);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool on);
    void SetPicture(const Picture& p);
    // Clicks the button as the user would (raises Click when enabled).
    void PerformClick();

private:
    bool default_ = false;
    bool cancel_ = false;
};

class CheckBox : public Control {
public:
    CheckBox();
    Text TypeName() const override { return "CheckBox"; }
    bool HasCaption() const override { return true; }
    // vbUnchecked, vbChecked or vbGrayed; other values raise error 380.
    int Value() const;
    void SetValue(int v);
    // The caption wraps at word breaks to the box's width, as a check box
    // taller than one line shows it.
    void SetCaption(const Text& caption) override;
    void SetFont(const StdFont& f) override;

protected:
    void Resized() override { Wrap(); }

private:
    void Wrap();
};

class TextBox : public Control {
public:
    // Multi-line text boxes scroll; single-line ones don't.
    explicit TextBox(bool multiLine = false);
    Text TypeName() const override { return "TextBox"; }
    Text GetText() const;
    void SetText(const Text& t);
    void SetLocked(bool on);
    // 0 none, 1 fixed single.
    void SetBorderStyle(int style);
    bool MultiLine() const { return multiLine_; }

private:
    bool multiLine_;
};

// A multi-line, scrolling text box.
class MultiLineTextBox : public TextBox {
public:
    MultiLineTextBox() : TextBox(true) {}
};

// A frame with a caption around other controls; their places are relative to
// its top left corner.
class Frame : public Control {
public:
    Frame();
    Text TypeName() const override { return "Frame"; }
    bool HasCaption() const override { return true; }
};

// A borderless panel that holds other controls and can show a picture.
class PictureBox : public SurfaceControl {
public:
    PictureBox();
    Text TypeName() const override { return "PictureBox"; }
    void SetPicture(const Picture& p);
    std::function<void()> Resize;

protected:
    void Resized() override;
    void OnPaint() override;

private:
    Picture picture_;
};

class Image : public Control {
public:
    Image();
    Text TypeName() const override { return "Image"; }
    void SetPicture(const Picture& p);
};

// A line from (X1, Y1) to (X2, Y2) in its container's twips.
class LineControl : public Control {
public:
    LineControl();
    Text TypeName() const override { return "Line"; }
    bool HasToolTip() const override { return false; }
    void SetEnds(long x1, long y1, long x2, long y2);
    void SetBorderWidth(int pixels);
    void SetBorderColor(Colour c);
};

// Raises OnTimer every Interval milliseconds while enabled. A tick is never
// raised while the previous one of the same timer still runs.
class Timer : public Control {
public:
    Timer();
    ~Timer() override;
    Text TypeName() const override { return "Timer"; }
    bool HasToolTip() const override { return false; }
    long Interval() const { return interval_; }
    // 0 stops the timer.
    void SetInterval(long ms);
    void SetEnabled(bool on) override;
    // Runs the handler as a tick would.
    void Tick();

    std::function<void()> OnTimer;

private:
    void Apply();
    long interval_ = 0;
    bool ticking_ = false;
};

} // namespace tnwk::forms
