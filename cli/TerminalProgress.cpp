/*
 * Shows generation progress on a terminal as one line that is rewritten in place with a carriage
 * return and an erase-to-end-of-line escape. Progressing switches the busy state that Draw needs
 * for the bar, SetMax and Step move the count, and SetText sets a caption converted from the
 * project's code page to the terminal's. Phase shows a caption on its own while no walk is busy.
 * Draw does nothing unless the display is interactive and the ShowProgress option, reread by Phase
 * and Progressing, is on. Clear erases the line only if something was drawn, and the destructor
 * calls it so no partial line is left behind.
 */
#include "cli/TerminalProgress.h"

#include "generator/GenerationOptions.h"
#include "shell/runtime/App.h"
#include "shell/runtime/StringTable.h"
#include "shell/runtime/UiServices.h"

#include "host/CodePage.h"
#include "platform/Console.h"

#include <cctype>
#include <cstdlib>

#include <memory>

namespace tnwk {

namespace {

constexpr int kBarWidth = 24;
constexpr auto kRedrawEvery = std::chrono::milliseconds(80);

// The character set the locale gives the terminal, "" for UTF-8: the
// codeset of the first of LC_ALL, LC_CTYPE and LANG that is set
// ("ja_JP.eucJP": eucJP).
Text TerminalCharset() {
    // Only the first variable that is set and not empty decides. A locale without a dot, such as
    // C, means UTF-8, and so does a codeset that folds to utf8 once case, '-' and '_' are ignored:
    // "en_US.UTF-8@euro" gives "UTF-8" and therefore returns empty.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        Text locale = value;
        const auto dot = locale.find('.');
        if (dot == Text::npos) return {};
        Text charset = locale.substr(dot + 1, locale.find('@', dot) - dot - 1);
        Text folded;
        for (const char c : charset)
            if (c != '-' && c != '_') folded += static_cast<char>(std::tolower(c));
        return folded == "utf8" ? Text() : charset;
    }
    return {};
}

} // namespace

TerminalProgress::TerminalProgress(std::FILE* out, bool interactive)
    : out_(out), interactive_(interactive) {
    // shown_ is set at once, so SetText works before any project code page is known.
    SetNameCodePage({});
}

void TerminalProgress::SetNameCodePage(const Text& codePage) {
    auto from = std::make_shared<host::CodePage>(codePage.empty() ? "windows-1252" : codePage);
    std::shared_ptr<host::CodePage> to;
    if (const Text charset = TerminalCharset(); !charset.empty()) {
        try {
            to = std::make_shared<host::CodePage>(charset);
        } catch (...) {
            to.reset(); // a character set the system cannot convert to: UTF-8
        }
    }
    // A name that fails to convert is shown as its raw bytes, and text that fails to convert to
    // the terminal's set stays in UTF-8.
    shown_ = [from, to](const Text& bytes) {
        Text text = from->ToUtf8(bytes).value_or(bytes);
        if (to) text = to->FromUtf8(text).value_or(text);
        // No control character reaches the terminal from a name.
        for (char& c : text)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
        return text;
    };
}

void TerminalProgress::Phase(const Text& caption) {
    showProgress_ = ShowProgressIsOn(ReadOptionText("ShowProgress", 1));
    phase_ = caption;
    Draw(true);
}

void TerminalProgress::EndPhase() {
    phase_.clear();
    Clear();
}

TerminalProgress::~TerminalProgress() {
    Clear();
}

std::shared_ptr<TerminalProgress> TerminalProgress::ForStandardError() {
    return std::make_shared<TerminalProgress>(stderr, platform::StandardErrorIsTerminal());
}

void TerminalProgress::Progressing(bool& bOn) {
    // Read at every switch, as the option may change between runs.
    showProgress_ = ShowProgressIsOn(ReadOptionText("ShowProgress", 1));
    // Without the bar, an interactive run still gets one line from the string table, printed when
    // work starts but not on a repeated switch-on while already busy.
    if (bOn && !busy_ && interactive_ && !showProgress_) {
        const Text text = LoadResString(20006);
        std::fprintf(out_, "%s\n", text.c_str());
        std::fflush(out_);
    }
    busy_ = bOn;
    // A phase caption gives way once busy work starts, so Draw shows the bar instead.
    if (bOn) phase_.clear();
    if (!bOn)
        Clear();
    else
        Draw(true);
}

void TerminalProgress::SetText(std::int16_t, const Variant& value) {
    if (!showProgress_) return;
    caption_ = shown_(value.ToText());
    Draw(false);
}

void TerminalProgress::SetMax(long value) {
    if (!showProgress_) return;
    max_ = value;
    value_ = 0;
    Draw(true);
}

void TerminalProgress::Step() {
    if (!showProgress_) return;
    // The count never passes max_, so the bar and the percentage stop at full.
    if (value_ < max_) ++value_;
    Draw(false);
}

bool TerminalProgress::Cancel() {
    if (cancelled_) return true;
    if (platform::HasTerminal()) {
        // The line is cleared first so the question starts on an empty line; on No the bar is
        // redrawn and work goes on. Once cancelled, later calls return true without asking.
        Clear();
        const int answer =
            MsgBox(LoadResString(20501), vbYesNo + vbExclamation + vbDefaultButton2, App().Title);
        if (answer != vbYes) {
            Draw(true);
            return false;
        }
    }
    cancelled_ = true;
    RaiseOnCancel();
    return true;
}

void TerminalProgress::Draw(bool force) {
    if (!interactive_ || !showProgress_) return;
    if (!busy_ && !phase_.empty()) {
        std::fprintf(out_, "\r%s\x1b[K", phase_.c_str());
        std::fflush(out_);
        drawn_ = true;
        return;
    }
    if (!busy_) return;
    // With value_ 3 and max_ 8, this gives 37 percent and 9 of the 24 cells filled; a max_ of 0
    // gives 0 for both.
    const int percent = max_ > 0 ? static_cast<int>(value_ * 100 / max_) : 0;
    const auto now = std::chrono::steady_clock::now();
    // An unforced draw is skipped when the percentage is unchanged and less than 80 ms have passed
    // since the last draw.
    if (!force && percent == lastPercent_ && now - lastDraw_ < kRedrawEvery) return;
    lastPercent_ = percent;
    lastDraw_ = now;
    const int filled = max_ > 0 ? static_cast<int>(value_ * kBarWidth / max_) : 0;
    Text bar(static_cast<std::size_t>(filled), '#');
    bar.resize(kBarWidth, '-');
    Text caption = caption_;
    if (caption.size() > 40) {
        // Cut between characters, not inside one of several bytes.
        std::size_t cut = 37;
        while (cut > 0 && (static_cast<unsigned char>(caption[cut]) & 0xC0) == 0x80)
            --cut;
        caption = caption.substr(0, cut) + "...";
    }
    // \r back to the start of the line, \x1b[K clears what an older, longer
    // line left behind.
    std::fprintf(out_, "\r[%s] %-40s %ld/%ld %3d%%\x1b[K", bar.c_str(), caption.c_str(), value_,
                 max_, percent);
    std::fflush(out_);
    drawn_ = true;
}

void TerminalProgress::Clear() {
    if (!drawn_) return;
    std::fprintf(out_, "\r\x1b[K");
    std::fflush(out_);
    drawn_ = false;
}

} // namespace tnwk
