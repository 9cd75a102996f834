// The platform calls the add-in makes, mapped onto the desktop toolkit.
//
// Windows are known by handles: every control and form has one (hWnd), and
// so has every other window of the program once asked for. The calls keep
// the shapes the add-in's code relies on; what each one does here is said
// beside it.
#pragma once

#include "forms/Types.h"
#include "shell/runtime/UiServices.h"

#include <vector>

namespace tnwk::forms {

class Control;
struct Picture;

// The screen: mouse pointer (through the run time's UI services) and size.
int ScreenMousePointer();
void SetScreenMousePointer(int pointer);
long ScreenWidth();  // twips
long ScreenHeight(); // twips

// The add-in's own resources: wave sounds (type "WAVE") and pictures, by
// name. Raises error 326 for a name that is not there.
std::vector<unsigned char> LoadResData(const Text& name, const Text& type);
bool HasResource(const Text& name, const Text& type);

// Replaces whatever the system clipboard holds with the picture; false (and
// the clipboard untouched) for an empty or unreadable picture.
bool ClipboardSetPicture(const Picture& picture);

// Whether the shell may open this address (the run time's rule).
using tnwk::IsOpenableAddress;

// The control whose window has this handle, or null.
Control* ControlFromHandle(long hWnd);

namespace api {

struct Rect {
    long Left = 0, Top = 0, Right = 0, Bottom = 0;
};
struct PointApi {
    long X = 0, Y = 0;
};

inline constexpr long WM_SYSKEYDOWN = 260;
inline constexpr long TB_SETSTYLE = 1080;
inline constexpr long TB_GETSTYLE = 1081;
inline constexpr long SND_ASYNC = 0x1;
inline constexpr long SND_LOOP = 0x8;
inline constexpr long SND_RESOURCE = 0x40004;
inline constexpr long HELP_CONTEXT = 1;
inline constexpr long HELP_TAB = 15;
inline constexpr long BF_RECT = 15;
inline constexpr long SW_SHOWNORMAL = 1;

// The parent of a window (the owner of a dialog); 0 for a top-level window.
long GetParent(long hWnd);
// The first child window of parent after childAfter (0: from the first)
// whose class is className (empty: any) and whose title is windowName
// (empty: any); 0 when there is none. Toolbars have an inner child of class
// "ToolbarWindow32".
long FindWindowEx(long parent, long childAfter, const Text& className, const Text& windowName);
// TB_GETSTYLE and TB_SETSTYLE on a "ToolbarWindow32" window; 0 and nothing
// done for any other message or window.
long SendMessage(long hWnd, long msg, long wParam, long lParam);
// WM_SYSKEYDOWN posts the key (a letter's code) with the Alt key held to the
// window; returns false for other messages or no window.
bool PostMessage(long hWnd, long msg, long wParam, long lParam);
// Gives the window the keyboard focus (and activates its top-level window);
// returns the window that had it.
long SetFocus(long hWnd);
// The window's rectangle on the screen, in pixels (Right and Bottom one past).
bool GetWindowRect(long hWnd, Rect& rect);
bool GetCursorPos(PointApi& point);
// A device context covering the whole window: here, the window's handle.
long GetWindowDC(long hWnd);
long ReleaseDC(long hWnd, long hDC);
// A 3-D edge (edge bits as the system defines them: 1 raised outer, 2 sunken
// outer, 4 raised inner, 8 sunken inner) on the sides of rect (pixels) named by
// flags (15: all four), drawn on the surface whose handle hDC is.
bool DrawEdge(long hDC, const Rect& rect, long edge, long flags);
// The dotted focus frame on the surface.
bool DrawFocusRect(long hDC, const Rect& rect);
// Stops a window from painting until LockWindowUpdate(0); one window at a time.
bool LockWindowUpdate(long hWnd);
// The locked window, 0 when none is.
long LockedWindow();
// The "open" verb: opens a web or mail address through the UI services.
// Returns a value above 32 when it was opened. Raises error 5 for an address
// that is not http, https or mailto (it is refused, never handed on).
long ShellExecute(long hWnd, const Text& verb, const Text& file, const Text& parameters,
                  const Text& directory, long showCommand);
// Plays a wave resource of the add-in (SND_RESOURCE), once or looping
// (SND_LOOP); an empty name stops the sound playing. Never fails.
bool PlaySound(const Text& name, long flags);
// Shows the help file.
bool WinHelp(long hWnd, const Text& helpFile, long command, long data);

} // namespace api
} // namespace tnwk::forms
