/*
 * Holds the process-wide UiServices slot, a terminal and a scripted implementation, and the Basic
 * helpers Now, IsNumeric, Val and the interrupt hook. ButtonsOf and DefaultIndex turn a message
 * box style into a button list and a default button. The terminal box, the scripted box and
 * DefaultAnswer all use them, so they agree on the default answer. The terminal falls back to that
 * answer when there is no console, no input or a blank reply. DoEvents passes a pending interrupt
 * to the handler that SetInterruptHandler stores.
 */
#include "shell/runtime/UiServices.h"

#include "shell/runtime/AsciiCase.h"
#include "shell/runtime/NumberText.h"

#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Process.h"

#include <filesystem>

namespace tnwk {

namespace {

// The function-local static builds the default TerminalUi on first use, not during static
// initialisation.
std::unique_ptr<UiServices>& UiSlot() {
    static std::unique_ptr<UiServices> ui = std::make_unique<TerminalUi>();
    return ui;
}

struct Button {
    const char* Caption;
    char Key;
    int Answer;
};

// The buttons of a message box style, left to right.
std::vector<Button> ButtonsOf(long style) {
    // The low three bits choose the button set; icon bits (16 to 64) and default-button bits (256,
    // 512) do not affect it. Values 6 and 7 fall to the OK-only set.
    switch (style & 7) {
    case vbOKCancel:
        return {{"OK", 'o', vbOK}, {"Cancel", 'c', vbCancel}};
    case vbAbortRetryIgnore:
        return {{"Abort", 'a', vbAbort}, {"Retry", 'r', vbRetry}, {"Ignore", 'i', vbIgnore}};
    case vbYesNoCancel:
        return {{"Yes", 'y', vbYes}, {"No", 'n', vbNo}, {"Cancel", 'c', vbCancel}};
    case vbYesNo:
        return {{"Yes", 'y', vbYes}, {"No", 'n', vbNo}};
    case vbRetryCancel:
        return {{"Retry", 'r', vbRetry}, {"Cancel", 'c', vbCancel}};
    default:
        return {{"OK", 'o', vbOK}};
    }
}

std::size_t DefaultIndex(long style, std::size_t count) {
    // Bits 8 and 9 pick the default button: vbDefaultButton2 (256) gives index 1. An index past
    // the set, such as 512 with vbYesNo's two buttons, falls back to the first button.
    const std::size_t wanted = static_cast<std::size_t>((style >> 8) & 3);
    return wanted < count ? wanted : 0;
}

std::function<void()>& InterruptHandler() {
    static std::function<void()> handler;
    return handler;
}

// Days from 1899-12-30 to a civil date.
long long OleDaysFromCivil(long long y, unsigned m, unsigned d) {
    // The year is shifted to start in March so that a leap day ends it. The last two offsets move
    // the origin to 1970-01-01 and then to 1899-12-30, so 1899-12-30 itself gives 0.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468 + 25569;
}

} // namespace

UiServices& Ui() {
    return *UiSlot();
}

std::unique_ptr<UiServices> SetUi(std::unique_ptr<UiServices> ui) {
    std::unique_ptr<UiServices> old = std::move(UiSlot());
    // A null argument installs a fresh TerminalUi, so Ui() always has an object to return.
    UiSlot() = ui ? std::move(ui) : std::make_unique<TerminalUi>();
    return old;
}

int DefaultAnswer(long style) {
    const auto buttons = ButtonsOf(style);
    return buttons[DefaultIndex(style, buttons.size())].Answer;
}

int TerminalUi::MsgBox(const Text& prompt, long style, const Text& title) {
    const auto buttons = ButtonsOf(style);
    const Button& def = buttons[DefaultIndex(style, buttons.size())];
    const auto console = platform::Console::Open();
    // With no console the box answers at once with its default button.
    if (!console) return def.Answer;
    Text question = "\n" + title + "\n" + prompt + "\n";
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        question += i ? ", " : "";
        question += '[';
        // Each caption shows its key letter in brackets, as in "[Y]es, [N]o". Each Key is the
        // lower-case form of its caption's first letter.
        question += buttons[i].Caption[0];
        question += ']';
        question += buttons[i].Caption + 1;
    }
    question += Text(" (Enter: ") + def.Caption + ")? ";
    for (;;) {
        console->Write(question);
        Text line;
        // End of input closes the box with the default answer.
        if (!console->ReadLine(line)) {
            console->Write("\n");
            return def.Answer;
        }
        std::size_t i = 0;
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        // A blank line takes the default. A first character that matches no key falls out of the
        // button loop and asks the question again.
        if (i == line.size()) return def.Answer;
        // Only the first non-blank character counts, case-folded, so "Yes", "Y" and "y" all answer
        // vbYes.
        const char key = LowerAscii(line[i]);
        for (const Button& b : buttons) {
            if (b.Key == key) return b.Answer;
        }
    }
}

void TerminalUi::Beep() {
    if (const auto console = platform::Console::Open()) console->Write("\a");
}

void TerminalUi::DoEvents() {
    // The handler runs only when an interrupt is pending and a handler is set.
    if (platform::TakeInterrupt()) {
        if (auto& h = InterruptHandler()) h();
    }
}

bool TerminalUi::ShellOpen(const Text& address) {
    // An address that fails the scheme and control-character check never reaches the desktop
    // opener.
    if (!IsOpenableAddress(address)) return false;
    return platform::OpenWithDesktop(address);
}

bool TerminalUi::ShowHelp(const Text& helpFile, long, long) {
    std::error_code ec;
    // The error_code overload of exists keeps a filesystem failure from throwing; an empty or
    // missing file returns false. The command and data arguments are ignored.
    if (helpFile.empty() || !std::filesystem::exists(helpFile, ec)) return false;
    if (const auto console = platform::Console::Open()) console->Write("Help: " + helpFile + "\n");
    return true;
}

int ScriptedUi::MsgBox(const Text& prompt, long style, const Text& title) {
    Boxes.push_back({prompt, style, title});
    // An empty queue answers as the terminal does without a console: the style's default button.
    if (Answers.empty()) return DefaultAnswer(style);
    const int a = Answers.front();
    Answers.pop_front();
    return a;
}

void ScriptedUi::DoEvents() {
    ++DoEventsCalls;
    if (OnDoEvents) OnDoEvents();
}

bool ScriptedUi::ShellOpen(const Text& address) {
    Opened.push_back(address);
    return true;
}

bool ScriptedUi::ShowHelp(const Text& helpFile, long command, long) {
    // File and command are recorded together as "file#command" so that a test can check both in
    // one string.
    HelpShown.push_back(helpFile + "#" + std::to_string(command));
    return true;
}

Variant Now() {
    const platform::LocalTime t = platform::LocalNow();
    const long long days =
        OleDaysFromCivil(t.Year, static_cast<unsigned>(t.Month), static_cast<unsigned>(t.Day));
    // The wall-clock time becomes a fraction of a day; 18:00:00 adds 0.75.
    const double secs = t.Hour * 3600.0 + t.Minute * 60.0 + t.Second;
    return Variant::Date(static_cast<double>(days) + secs / 86400.0);
}

bool IsNumeric(const Text& s) {
    return ReadNumber(s).has_value();
}

double Val(const Text& s) {
    return ValPrefix(s);
}

void SetInterruptHandler(std::function<void()> handler) {
    // The handler is tested before it is moved, because a moved-from std::function has an
    // unspecified state.
    const bool on = static_cast<bool>(handler);
    InterruptHandler() = std::move(handler);
    platform::WatchInterrupts(on);
}

bool IsOpenableAddress(const Text& address) {
    const Text lower = LowerAscii(address);
    const bool scheme = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0 ||
                        lower.rfind("mailto:", 0) == 0;
    if (!scheme) return false;
    // Any byte below 0x20, or DEL, rejects the whole address, for example one with an embedded
    // newline.
    for (unsigned char c : address) {
        if (c < 0x20 || c == 0x7f) return false;
    }
    return true;
}

} // namespace tnwk
