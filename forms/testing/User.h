// A user at the offscreen screen, for the tests of windows built on the forms
// layer: keys go to whatever has the focus (a test cannot reach a control the
// user could not), the mouse moves, the clipboard is read, modal dialogs are
// answered, and the main window's menus, toolbars, docks and document windows
// are looked at and clicked. No toolkit type shows here: a test that includes
// only this compiles without the toolkit's headers. The tests of forms/ and
// environment/ themselves may use the toolkit directly (Keys.h).
#pragma once

#include "forms/Control.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace tnwk::testing {

// --- Keyboard and focus ---------------------------------------------------

// Presses and releases a key (a key code as KeyDown receives it: 'A' to 'Z',
// '0' to '9', forms::vbKeyReturn, vbKeyEscape, vbKeyTab, vbKeyPageUp, ...)
// with the shift bits held (forms::vbShiftMask, vbCtrlMask, vbAltMask) on
// whatever has the focus; the release goes to where the focus is after the
// press. Then the events it caused run. A failure when nothing has the focus.
void PressKey(int keyCode, int shift = 0);

// Runs the events that are waiting (timers that are due, posted keys).
void ProcessEvents();
// Runs events until `done` holds or `milliseconds` have passed; whether it holds.
bool ProcessEventsUntil(const std::function<bool()>& done, int milliseconds);

// Makes the window that shows `form` the active one and waits until something
// in it has the focus, as a window system does at every showing (the offscreen
// screen activates a window only on its first showing).
void ActivateWindow(const forms::Control& form);

// The innermost control whose window holds the keyboard focus; null when
// nothing has the focus or the focus is outside every control.
forms::Control* FocusedControl();

// The keys a window receives while this is alive (whichever of its controls
// they were pressed on and passed up from).
class KeysReceived {
public:
    struct Key {
        int KeyCode;
        int Shift;
    };
    explicit KeysReceived(const forms::Control& window);
    ~KeysReceived();
    KeysReceived(const KeysReceived&) = delete;
    KeysReceived& operator=(const KeysReceived&) = delete;
    const std::vector<Key>& Keys() const;

private:
    struct Watch;
    std::unique_ptr<Watch> watch_;
};

// Makes a window go, as when its owner destroys it (handle as api:: gives them).
void DestroyWindow(long hWnd);

// --- Modal windows ---------------------------------------------------------

// Runs `act` once, in the loop of the next modal window that shows (call it
// before the call that shows one); acts armed one after another take the
// modal windows in that order. While it runs, ActiveModal and the calls below
// mean that window. An act still armed when the test ends fails the test.
void WhenModalShows(std::function<void()> act);
// The test programs' main watches modal windows from the start: one still
// showing after the limit (default 60 s) fails the running test and is
// closed, so that a loop nobody answers cannot hang the program.
void WatchModalWindows();
void SetModalLimit(int milliseconds);
int ModalLimit();
// Whether a modal window is showing.
bool ModalShowing();
// The form (or other control) shown by the modal window that is showing; null
// when there is none.
forms::Control* ActiveModal();
// The caption of the modal window that is showing; empty when there is none.
Text ActiveModalCaption();
// Clicks the closing box of the modal window that is showing.
void CloseActiveModal();

// --- Clipboard ---------------------------------------------------------------

Text ClipboardText();
void SetClipboardText(const Text& text);
void ClearClipboard();
bool ClipboardHoldsPicture();

// --- Mouse -------------------------------------------------------------------

struct PixelSize {
    int Width = 0;
    int Height = 0;
};
// The size of the control's window on the screen, in pixels.
PixelSize SizeOnScreen(const forms::Control& control);
// Puts the mouse pointer on pixel (x, y) of the control's window (may lie
// outside it), without an event: what a control polling the pointer sees.
void MoveMouseTo(const forms::Control& control, int x, int y);
// The mouse moves onto the control: the pointer lies on it and the control's
// window receives the move, a few pixels inside its top left corner.
void MoveMouseOver(const forms::Control& control);
// The pointer leaves the control: 40 pixels beyond its bottom right corner.
void MoveMouseAway(const forms::Control& control);

// --- The main window (the one top-level window with a menu bar) -------------

// An entry of a menu or a button of a toolbar, as the user sees it.
struct CommandItem {
    Text Caption; // with its access key's "&"
    bool Separator = false;
    bool HasPicture = false;
};
// The entries of the menu bar's menu with this caption ("&View"), separators
// included.
std::vector<CommandItem> MenuItems(const Text& menu);
// Chooses the entry `item` (caption with "&") of the menu `menu`.
void ChooseMenuItem(const Text& menu, const Text& item);
// The caption of the menu bar's highlighted entry, as after Alt with a letter;
// empty when none is.
Text HighlightedMenu();
// No entry of the menu bar stays highlighted.
void LeaveMenuBar();

// The buttons of the toolbar with this title, separators included.
std::vector<CommandItem> ToolbarButtons(const Text& toolbar);
// Clicks the button at `index` (from 0, separators counted) of the toolbar.
void ClickToolbarButton(const Text& toolbar, std::size_t index);

// Clicks the closing box of the dock with this caption.
void CloseDock(const Text& caption);

// The captions of the document windows of the main window's document area,
// in the order they were opened.
std::vector<Text> DocumentWindowCaptions();
// The caption of the active document window; empty when none is active.
Text ActiveDocumentWindowCaption();

} // namespace tnwk::testing
