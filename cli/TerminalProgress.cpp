#include "cli/TerminalProgress.h"

#include "generator/GenerationOptions.h"
#include "shell/runtime/App.h"
#include "shell/runtime/StringTable.h"
#include "shell/runtime/UiServices.h"

#include "platform/Console.h"

#include <memory>

namespace tnwk {

namespace {

constexpr int kBarWidth = 24;
constexpr auto kRedrawEvery = std::chrono::milliseconds(80);

} // namespace

TerminalProgress::TerminalProgress(std::FILE* out, bool interactive)
    : out_(out), interactive_(interactive) {}

TerminalProgress::~TerminalProgress() {
    Clear();
}

std::shared_ptr<TerminalProgress> TerminalProgress::ForStandardError() {
    return std::make_shared<TerminalProgress>(stderr, platform::StandardErrorIsTerminal());
}

void TerminalProgress::Progressing(bool& bOn) {
    // Read at every switch, as the option may change between runs.
    showProgress_ = ShowProgressIsOn(ReadOptionText("ShowProgress", 1));
    if (bOn && !busy_ && interactive_ && !showProgress_) {
        const Text text = LoadResString(20006);
        std::fprintf(out_, "%s\n", text.c_str());
        std::fflush(out_);
    }
    busy_ = bOn;
    if (!bOn)
        Clear();
    else
        Draw(true);
}

void TerminalProgress::SetText(std::int16_t, const Variant& value) {
    if (!showProgress_) return;
    caption_ = value.ToText();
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
    if (value_ < max_) ++value_;
    Draw(false);
}

bool TerminalProgress::Cancel() {
    if (cancelled_) return true;
    if (platform::HasTerminal()) {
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
    if (!interactive_ || !showProgress_ || !busy_) return;
    const int percent = max_ > 0 ? static_cast<int>(value_ * 100 / max_) : 0;
    const auto now = std::chrono::steady_clock::now();
    if (!force && percent == lastPercent_ && now - lastDraw_ < kRedrawEvery) return;
    lastPercent_ = percent;
    lastDraw_ = now;
    const int filled = max_ > 0 ? static_cast<int>(value_ * kBarWidth / max_) : 0;
    Text bar(static_cast<std::size_t>(filled), '#');
    bar.resize(kBarWidth, '-');
    Text caption = caption_;
    if (caption.size() > 40) caption = caption.substr(0, 37) + "...";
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
