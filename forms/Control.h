// The base of every control, form and user control of the forms layer.
//
// A control has a name (and an index inside a control array), a Tag, an
// optional caption and tool tip, a place and size in twips inside its
// container, visibility, enabling, a font and colours, a window handle, and
// the events its kind raises. The properties are the truth: the widget that
// shows the control follows them. Sizes are never negative: setting one
// raises error 380 (Invalid property value), as the Basic run time does.
#pragma once

#include "forms/Types.h"

#include <functional>
#include <memory>
#include <optional>

namespace tnwk::forms {

class HostControl;
class Form;
namespace detail {
struct Native;
struct Access;
} // namespace detail

class Control {
public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    // The kind's name as the run time's TypeName gives it ("Label", "ctlLink").
    virtual Text TypeName() const = 0;
    const Text& Name() const { return name_; }
    // The index inside a control array; -1 outside one.
    int Index() const { return index_; }

    const Text& Tag() const { return tag_; }
    void SetTag(const Text& tag) { tag_ = tag; }

    // Controls without a caption (or a tool tip) raise error 438 (Object
    // doesn't support this property or method) when it is used.
    virtual bool HasCaption() const { return false; }
    virtual Text Caption() const;
    virtual void SetCaption(const Text& caption);
    virtual bool HasToolTip() const;
    Text ToolTipText() const;
    void SetToolTipText(const Text& tip);

    long Left() const { return left_; }
    long Top() const { return top_; }
    long Width() const { return width_; }
    long Height() const { return height_; }
    void SetLeft(long v);
    void SetTop(long v);
    void SetWidth(long v);
    void SetHeight(long v);
    void Move(long left, long top, std::optional<long> width = {}, std::optional<long> height = {});

    virtual bool Visible() const { return visible_; }
    virtual void SetVisible(bool v);
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool v);

    virtual StdFont Font() const { return font_; }
    virtual void SetFont(const StdFont& f);
    virtual Colour ForeColor() const { return fore_; }
    virtual void SetForeColor(Colour c);
    virtual Colour BackColor() const { return back_; }
    virtual void SetBackColor(Colour c);

    // 0 the default pointer; 99 (custom) shows the pointing hand, the only
    // custom pointer the add-in uses; 11 and 13 the busy pointers.
    int MousePointer() const { return pointer_; }
    void SetMousePointer(int pointer);

    // Redraws the control now.
    virtual void Refresh();
    // 0 brings the control to the front of its container, 1 sends it back.
    void ZOrder(int position = 0);
    void SetFocus();
    bool HasFocus() const;

    // The window handle (0 for controls without a window, such as timers).
    long hWnd() const;

    // The control that contains this one (a form, panel, frame or user
    // control); null for a top-level window.
    Control* Container() const { return container_; }
    // The form or user control whose design holds this control.
    HostControl* Host() const { return host_; }
    // The top-level form this control sits on, or null.
    Form* ParentForm() const;

    // Late binding: the properties a caller reaches by name. Raises 438 for
    // a name the control does not know.
    virtual Variant GetProperty(const Text& name) const;
    virtual void LetProperty(const Text& name, const Variant& value);

    // Events. Control arrays wire Click to their one handler with the index.
    std::function<void()> Click;
    std::function<void(int button, int shift, double x, double y)> MouseMove;

protected:
    Control();

    // Called after the size changed through a property (or by the window
    // system); user controls and forms raise Resize from it.
    virtual void Resized() {}
    // Called once the control has been placed on its host.
    virtual void Sited() {}

    // The toolkit side, opaque here.
    std::unique_ptr<detail::Native> native_;

private:
    friend struct detail::Access;
    friend class HostControl;

    void ApplyGeometry(bool sizeChanged);

    Text name_;
    int index_ = -1;
    Text tag_;
    Text caption_;
    Text toolTip_;
    long left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    StdFont font_;
    Colour fore_ = vbButtonText;
    Colour back_ = vbButtonFace;
    int pointer_ = 0;
    Control* container_ = nullptr;
    HostControl* host_ = nullptr;
};

} // namespace tnwk::forms
