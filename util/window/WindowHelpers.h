// The helpers the add-in's windows share: texts and fonts from the string
// table, the toolbars' flat look, the progress bar's sunken edge, Alt+letter
// keys handed to the environment's main window, the busy pointer, and the
// sliding of a control.
#pragma once

#include "forms/CommonControls.h"
#include "forms/Form.h"

#include <cstdint>
#include <optional>

namespace tnwk {

// Gives the window its caption (string-table entry number Tag) and, with
// setFont, the dialog font of entries 20 and 21; then loads the texts of every
// control with LoadControlTexts. Every failing step is skipped.
void LoadFormTexts(forms::HostControl& window, bool setFont);

// Gives the control the font (when setFont) and loads its texts by its type
// name: a label's caption from its Tag, a menu's from its caption, a link's
// Text from its Tag, a tab strip's tab captions and tool tips, a toolbar's
// button tool tips, a list view's column titles; any other control takes its
// caption and tool tip from the numbers at the start of its Tag and tool tip.
// Every failing step is skipped.
void LoadControlTexts(forms::Control& control, const forms::StdFont* font, bool setFont);

// Adds the flat, transparent and no-divider styles (and with listStyle the
// list style) to the toolbar's inner window, then refreshes the toolbar.
void TBMakeFlat(forms::Toolbar& toolbar, bool listStyle);

// Draws a 3-D edge of the given edge bits around the whole window.
void DrawEdgeWindow(long hWnd, long edge);

// The top-level window that contains the window (the window itself when it
// has no parent).
long FindHwndMenu(long hWnd);

// Alt (alone) with a letter: hands the key to the top-level window that
// contains the document, sets keyCode to 0 and gives that window the focus.
// Every other key is left alone; errors are ignored.
void ForwardAltKey(const forms::Control& document, int& keyCode, int shift);

// Lets pending events run, then shows the busy pointer: the hourglass when
// withArrow is missing, the arrow with hourglass when it is true, nothing new
// when it is false; busy false puts the default pointer back. A missing busy
// counts as true. Never reports anything.
void SetBusyPointer(std::optional<bool> busy = {}, std::optional<bool> withArrow = {});

// Moves (and resizes) the control to the target in steps equal changes (12
// when missing), letting events run before each step unless noEvents is
// given, and finally puts it exactly on the target. A missing width or height
// keeps the current one. Never reports anything; 0 steps moves nothing.
void SlideControl(forms::Control& control, long left, long top, std::optional<long> steps = {},
                  std::optional<long> width = {}, std::optional<long> height = {},
                  bool noEvents = false);

} // namespace tnwk
