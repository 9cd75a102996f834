/*
 * Builds the About box's controls in code, fills in its texts on load, and runs the credits.
 * Following the Credits link cancels its navigation, starts a looping tune, hides both links and
 * slides the credits box in; a timer then drops one leading character per tick. When the run
 * passes its last character, the box slides out to the left, comes back in from the right and
 * starts again. credits_, length_ and position_ are shared by Form_Load, the navigation handler
 * and the timer, and length_ is set only in Form_Load.
 */
#include "about/frmAbout.h"

#include "forms/Platform.h"
#include "shell/runtime/App.h"
#include "shell/runtime/ErrorTrap.h"
#include "shell/runtime/UiServices.h"
#include "util/HomePage.h"
#include "util/modUtil.h"
#include "util/window/WindowHelpers.h"

#include <cmath>

namespace tnwk {

using namespace forms;

namespace {

const char* const kModule = "frmAbout";

// The maker's line, kept scrambled so that it is not found as plain text in
// the program: byte i is the character XOR (0xA5 + 7 i).
constexpr unsigned char kMaker[] = {
    0xE8, 0xCD, 0xD7, 0xDF, 0xE1, 0xAA, 0xB6, 0xF6, 0xA9, 0x8C, 0x8E, 0xD2, 0xAD, 0x61, 0x75, 0x60,
    0x62, 0x75, 0x40, 0x41, 0x11, 0x5C, 0x5A, 0x30, 0x28, 0x38, 0x34, 0x12, 0x0C, 0x02, 0x04, 0x5E,
    0xE3, 0xE3, 0xE1, 0xBA, 0xC4, 0xDE, 0xCA, 0xC4, 0xC4, 0xAB, 0xA5, 0xB7, 0xF9, 0x97, 0x8F, 0x81,
    0xD5, 0x97, 0x66, 0x6F, 0x61, 0x6B, 0x3F, 0x70, 0x6F, 0x01, 0x1B, 0x23, 0x27, 0x34, 0x77, 0x08,
    0x27, 0x5A, 0x53, 0x19, 0xEE, 0xEC, 0xEA, 0xB6, 0xFC, 0xC8, 0xC2, 0xC4, 0xDC};

// Returns n characters, each byte XORed with (0xA5 + 7 i) cut to one byte. For i = 0 the key is
// 0xA5 and for i = 1 it is 0xAC; at i = 13 the sum reaches 256 and the cast keeps 0.
Text Unscramble(const unsigned char* bytes, size_t n) {
    Text out(n, '\0');
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<char>(bytes[i] ^ static_cast<unsigned char>(0xA5 + 7 * i));
    return out;
}

const char* const kCredits[] = {
    "Development & Programming - Ada Marsh", "Testing & Bug Reporting - Ben Okafor",
    "German Localization - Clara Vogt",      "English Grammar - Dev Patel",
    "User Interface - Elena Ruiz",           "Help File & Documentation - Finn Larsen",
    "Pictures & Sounds - Grace Liu",         "Support Form Design - Hugo Brandt",
};

} // namespace

frmAbout::frmAbout()
    : cmdCommands(Add<CommandButton>("cmdCommands", nullptr, 6285, 1800, 1215, 375)),
      Credits(Add<ctlLink>("Credits", nullptr, 240, 1800, 2100, 375)),
      lblCredits(Add<TextBox>("lblCredits", nullptr, 240, 1830, 5865, 285)),
      TimerLabel(Add<Timer>("TimerLabel")), Line1(Add<LineControl>("Line1")) {
    SetTag("1105");
    SetCaption("#");
    Move(0, 0, 7740, 2475);
    SetBorderStyle(FormBorder::FixedDialog);
    SetControlBox(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(StartUp::CenterScreen);

    // Index 2 is the bold title and index 0 the maker's line; index 1 of this array is never
    // loaded.
    Label& title = lblLabels.Load(2, nullptr, 240, 240, 7260, 345);
    StdFont bold = title.Font();
    bold.Bold = true;
    bold.Size = 9.75;
    title.SetFont(bold);
    lblLabels.Load(0, nullptr, 240, 660, 7260, 495);

    Line1.SetBorderWidth(2);
    Line1.SetBorderColor(vbButtonShadow);
    Line1.SetEnds(240, 1440, 7500, 1440);

    Credits.SetTag("1517");
    Credits.SetAlignment(vbCenter);
    // Every navigation of the Credits link goes to Credits_OnNavegation, which cancels it and
    // starts the run instead.
    Credits.OnNavegation = [this](Text& url, bool& cancel) { Credits_OnNavegation(url, cancel); };
    ctlLink& home = lnkLinks.Load(1, nullptr, 2520, 1800, 2400, 375);
    home.SetTag("1513");
    home.SetAlignment(vbCenter);

    cmdCommands.SetTag("1104");
    cmdCommands.SetCaption("#");
    // Because the button is both Default and Cancel, Return and Escape both reach
    // cmdCommands_Click.
    cmdCommands.SetDefault(true);
    cmdCommands.SetCancel(true);
    cmdCommands.Click = [this] { cmdCommands_Click(); };

    lblCredits.SetBorderStyle(0);
    lblCredits.SetLocked(true);
    // The credits box is read-only and inert, and stays hidden until the run starts.
    lblCredits.SetEnabled(false);
    lblCredits.SetBackColor(vbButtonFace);
    lblCredits.SetVisible(false);

    // The timer stays off until the link is followed, and its interval is set to 80 then.
    TimerLabel.SetEnabled(false);
    TimerLabel.SetInterval(100);
    TimerLabel.OnTimer = [this] { TimerLabel_Timer(); };
}

void frmAbout::Form_Load() {
    ErrorTrap trap(kModule, "Sub Form_Load");
    trap([&] { LoadFormTexts(*this, false); });
    trap([&] { lblLabels(0).SetCaption(Unscramble(kMaker, sizeof kMaker)); });
    trap([&] {
        lblLabels(2).SetCaption(
            FormatString("%s %s.%s.%s", {Variant(App().Title), Variant(App().Major),
                                         Variant(App().Minor), Variant(App().Revision)}));
    });
    trap([&] { lnkLinks(1).SetURL(Text(kHomePage)); });
    // The two empty items come first, so the joined text opens with two gaps. With the eight
    // credits that makes ten items and nine gaps.
    Collection lines;
    trap([&] {
        lines.Add(Variant(""));
        lines.Add(Variant(""));
        for (const char* line : kCredits)
            lines.Add(Variant(line));
    });
    trap([&] {
        // The gap is half as many blanks as fit across the box. If a blank is 45 wide, then 5865 /
        // 45 / 2 = 65.2, which floors to 65 blanks.
        const long spaces = static_cast<long>(
            std::floor(static_cast<double>(lblCredits.Width()) / TextWidth(" ") / 2));
        credits_ =
            LinesCollecttionToString(lines, Text(static_cast<size_t>(std::max(0L, spaces)), ' '));
        length_ = static_cast<long>(credits_.size());
        // At position 1 the timer's first tick shows the whole text.
        position_ = 1;
    });
    // The box is set to the height of one line of text.
    trap([&] { lblCredits.SetHeight(static_cast<long>(std::lround(TextHeight("Wq")))); });
}

void frmAbout::Form_Activate() {
    ErrorTrap trap(kModule, "Sub Form_Activate");
    trap([&] { api::PlaySound("ABOUT", api::SND_RESOURCE | api::SND_ASYNC); });
}

void frmAbout::Credits_OnNavegation(Text&, bool& cancel) {
    ErrorTrap trap(kModule, "Sub Credits_OnNavegation");
    trap([&] { api::PlaySound("CREDITS", api::SND_RESOURCE | api::SND_ASYNC | api::SND_LOOP); });
    // Cancelling keeps the link from opening anything.
    cancel = true;
    trap([&] { Credits.SetVisible(false); });
    trap([&] { lnkLinks(1).SetVisible(false); });
    // Each time the link is followed, the run starts again from the first character.
    position_ = 1;
    trap([&] { startLabel(); });
    trap([&] { DoEvents(); });
    // The slide lets events run: the box may have been closed meanwhile, and
    // a timer started now would tick on in a box that is gone.
    if (!Loaded()) return;
    trap([&] { TimerLabel.SetInterval(80); });
    trap([&] { TimerLabel.SetEnabled(true); });
}

void frmAbout::startLabel() {
    ErrorTrap trap(kModule, "Sub startLabel");
    // The box is first placed at the right edge, then slides to 240 in 150 steps.
    trap([&] { lblCredits.SetLeft(ScaleWidth()); });
    trap([&] { lblCredits.SetVisible(true); });
    trap([&] { SlideControl(lblCredits, 240, lblCredits.Top(), 150); });
}

void frmAbout::endLabel() {
    ErrorTrap trap(kModule, "Sub endLabel");
    // The box slides left by the full scale width, in 200 steps.
    trap([&] { SlideControl(lblCredits, -ScaleWidth(), lblCredits.Top(), 200); });
}

void frmAbout::TimerLabel_Timer() {
    ErrorTrap trap(kModule, "Sub TimerLabel_Timer");
    trap([&] {
        // position_ is 1-based. At position 1 the text is shown from index 0, which is all of it;
        // at position 3 it is shown from index 2.
        const size_t from = static_cast<size_t>(std::max(1L, position_) - 1);
        lblCredits.SetText(from < credits_.size() ? credits_.substr(from) : Text());
    });
    ++position_;
    // With length_ 100, the tick at position 100 shows the last character and leaves 101. That is
    // past the end, so the box slides out and back in, and the next tick shows the whole text
    // again.
    if (position_ > length_) {
        trap([&] { endLabel(); });
        trap([&] { startLabel(); });
        position_ = 1;
    }
}

void frmAbout::Form_Unload(int&) {
    ErrorTrap trap(kModule, "Sub Form_Unload");
    trap([&] { TimerLabel.SetEnabled(false); });
    // An empty sound with no flags stops the looping credits tune.
    trap([&] { api::PlaySound({}, 0); });
}

void frmAbout::cmdCommands_Click() {
    ErrorTrap trap(kModule, "Sub cmdCommands_Click");
    trap([&] { Unload(); });
}

} // namespace tnwk
