// Forms, user controls and user documents: surfaces that own a design of
// controls.
//
// A window's design is built in its constructor with Add (and ControlArray
// for like controls that share one handler); the controls live as long as
// the window object. The Controls collection lists them in the order they
// were added, whatever their container.
//
//     class frmDemo : public Form {
//     public:
//         frmDemo() { cmdOK.Click = [this] { Hide(); }; }
//         CommandButton& cmdOK = Add<CommandButton>("cmdOK", nullptr, 120, 120, 1215, 375);
//     };
#pragma once

#include "forms/PropertyBag.h"
#include "forms/Surface.h"

#include <map>
#include <vector>

namespace tnwk::forms {

class HostControl : public SurfaceControl {
public:
    ~HostControl() override;

    const std::vector<Control*>& Controls() const { return controls_; }
    // The control with this name (and index), or null.
    Control* FindControl(const Text& name, int index = -1) const;

    // Adds a control of kind T to the design, inside container (null: this
    // window), at the given place and size in twips. A user control reads its
    // properties from designed (defaults for what it lacks).
    template <class T>
    T& Add(const Text& name, Control* container = nullptr, long left = 0, long top = 0,
           long width = 0, long height = 0, const PropertyBag& designed = {}) {
        return AddIndexed<T>(name, -1, container, left, top, width, height, designed);
    }
    template <class T>
    T& AddIndexed(const Text& name, int index, Control* container, long left, long top, long width,
                  long height, const PropertyBag& designed = {}) {
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        Attach(std::move(owned), name, index, container, left, top, width, height, designed);
        return ref;
    }

protected:
    HostControl() = default;
    // A user control reads its designed properties here.
    virtual void SitedWith(const PropertyBag&) {}

private:
    friend struct detail::Access;
    void Attach(std::unique_ptr<Control> control, const Text& name, int index, Control* container,
                long left, long top, long width, long height, const PropertyBag& designed);

    std::vector<std::unique_ptr<Control>> owned_;
    std::vector<Control*> controls_;
};

[[noreturn]] void RaiseMissingElement(int index);

// The order in which Tab walks the given controls, as TabIndex 0, 1, 2, ...
// would set it: a control that takes the focus itself stands for itself, a
// container (panel, frame, user control, tab strip) for the controls inside it
// that take the focus, in the order they were placed. Hidden controls are
// skipped when Tab walks, so a page that is not shown costs no key presses.
void SetTabOrder(const std::vector<Control*>& order);

// Like controls of one name that share one Click handler receiving the index.
template <class T> class ControlArray {
public:
    ControlArray(HostControl& host, Text name) : host_(host), name_(std::move(name)) {}

    T& Load(int index, Control* container, long left, long top, long width, long height) {
        T& c = host_.AddIndexed<T>(name_, index, container, left, top, width, height);
        items_[index] = &c;
        if (click_) Wire(c, index);
        return c;
    }
    // Raises error 340 (Control array element doesn't exist) for an unknown index.
    T& operator()(int index) const {
        auto it = items_.find(index);
        if (it == items_.end()) RaiseMissingElement(index);
        return *it->second;
    }
    long Count() const { return static_cast<long>(items_.size()); }
    // The one handler of every element, present and future.
    void OnClick(std::function<void(int)> handler) {
        click_ = std::move(handler);
        for (auto& [i, c] : items_)
            Wire(*c, i);
    }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    void Wire(T& c, int index) {
        c.Click = [this, index] { click_(index); };
    }
    HostControl& host_;
    Text name_;
    std::map<int, T*> items_;
    std::function<void(int)> click_;
};

// Border styles of a form.
enum class FormBorder { None = 0, FixedSingle = 1, Sizable = 2, FixedDialog = 3 };
// Where a form appears when it is first shown.
enum class StartUp { Manual = 0, CenterOwner = 1, CenterScreen = 2 };
// Why a form unloads (QueryUnload's second argument).
inline constexpr int vbFormControlMenu = 0;
inline constexpr int vbFormCode = 1;

// A top-level window. Its Width and Height are those of its inner (client)
// area: the window system draws the frame around it.
class Form : public HostControl {
public:
    Form();
    ~Form() override;
    Text TypeName() const override { return "Form"; }
    bool HasCaption() const override { return true; }
    bool HasToolTip() const override { return false; }

    // Loads the form if needed (Form_Load), shows it, and with vbModal waits
    // until it is hidden or unloaded. owner: the window it belongs to.
    void Show(int modal = vbModeless, Control* owner = nullptr);
    void Hide();
    // QueryUnload and Unload (both may cancel), then hides the form and stops
    // its timers; the next Show loads it again.
    void Unload();
    void Load();
    bool Loaded() const { return loaded_; }
    bool Visible() const override;
    void SetVisible(bool v) override;
    bool ShowingModal() const { return modalDepth_ > 0; }

    void SetBorderStyle(FormBorder b);
    void SetControlBox(bool on);
    void SetShowInTaskbar(bool on);
    void SetStartUpPosition(StartUp s) { startUp_ = s; }
    // The topic of App.HelpFile that F1 opens while the form is active; 0
    // (the default): F1 opens nothing.
    long HelpContextID() const { return helpContextID_; }
    void SetHelpContextID(long id) { helpContextID_ = id; }

    // Events.
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_QueryUnload(int& /*cancel*/, int /*unloadMode*/) {}
    virtual void Form_Unload(int& /*cancel*/) {}
    virtual void Form_Resize() {}
    virtual void Form_KeyDown(int& /*keyCode*/, int /*shift*/) {}
    virtual void Form_Paint() {}

protected:
    void Resized() override { Form_Resize(); }
    void OnPaint() override { Form_Paint(); }

private:
    friend struct detail::Access;
    // The close box, or Unload: false when a handler cancelled.
    bool TryUnload(int mode);

    bool loaded_ = false;
    bool activated_ = false;
    int modalDepth_ = 0;
    StartUp startUp_ = StartUp::Manual;
    bool placed_ = false;
    long helpContextID_ = 0;
};

// A control of the add-in's own, drawn on its surface and made of controls.
// Placed with Add, it runs Initialize, reads its properties (ReadProperties
// with the designed bag), and gets its first Resize.
class UserControl : public HostControl {
public:
    UserControl();
    ~UserControl() override;

    // Events.
    virtual void UserControl_Initialize() {}
    virtual void UserControl_InitProperties() {}
    virtual void UserControl_ReadProperties(PropertyBag& /*bag*/) {}
    virtual void UserControl_WriteProperties(PropertyBag& /*bag*/) {}
    virtual void UserControl_Resize() {}
    virtual void UserControl_Paint() {}
    virtual void UserControl_GotFocus() {}
    virtual void UserControl_LostFocus() {}
    virtual void UserControl_KeyDown(int& /*keyCode*/, int /*shift*/) {}

    // Marks a property as changed (the container then saves the control).
    void PropertyChanged(const Text& name) { changed_.push_back(name); }
    const std::vector<Text>& ChangedProperties() const { return changed_; }
    void ClearChangedProperties() { changed_.clear(); }

    // Saves into a new bag through WriteProperties; reads one through ReadProperties.
    PropertyBag SaveProperties();
    void LoadProperties(const PropertyBag& bag);

    // The ambient font: the font of the window that holds the control.
    StdFont AmbientFont() const;
    // Whether the control itself takes the focus (Tab, clicks).
    void SetCanGetFocus(bool on);

protected:
    void Resized() override { UserControl_Resize(); }
    void OnPaint() override { UserControl_Paint(); }
    void SitedWith(const PropertyBag& designed) override;

private:
    std::vector<Text> changed_;
};

// The document of a dockable tool window. The environment places its window
// in a dock; the document lays its controls out on Resize.
class UserDocument : public HostControl {
public:
    UserDocument();
    ~UserDocument() override;
    bool HasCaption() const override { return true; }
    bool HasToolTip() const override { return false; }

    // Raises Initialize once; the environment calls it after creating the
    // document, before it shows it.
    void Initialize();
    // The environment hides or shows the tool window.
    void NotifyShown(bool shown);

    virtual void UserDocument_Initialize() {}
    virtual void UserDocument_ReadProperties(PropertyBag& /*bag*/) {}
    virtual void UserDocument_WriteProperties(PropertyBag& /*bag*/) {}
    virtual void UserDocument_Resize() {}
    virtual void UserDocument_KeyDown(int& /*keyCode*/, int /*shift*/) {}
    virtual void UserDocument_Show() {}
    virtual void UserDocument_Hide() {}
    virtual void UserDocument_Paint() {}

protected:
    void Resized() override { UserDocument_Resize(); }
    void OnPaint() override { UserDocument_Paint(); }

private:
    bool initialized_ = false;
};

} // namespace tnwk::forms
