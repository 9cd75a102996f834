#include "shell/runtime/UiServices.h"

#include "shell/runtime/AsciiCase.h"
#include "shell/runtime/NumberText.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tnwk {

namespace {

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
    const std::size_t wanted = static_cast<std::size_t>((style >> 8) & 3);
    return wanted < count ? wanted : 0;
}

// The controlling terminal, when the program talks to a person: /dev/tty opens
// and standard input or standard error is a terminal. -1 otherwise.
class Tty {
public:
    Tty() {
        if (!::isatty(STDIN_FILENO) && !::isatty(STDERR_FILENO)) return;
        fd_ = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    }
    ~Tty() {
        if (fd_ >= 0) ::close(fd_);
    }
    Tty(const Tty&) = delete;
    Tty& operator=(const Tty&) = delete;
    bool Ok() const { return fd_ >= 0; }

    void Write(std::string_view s) const {
        while (!s.empty()) {
            const ssize_t n = ::write(fd_, s.data(), s.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return;
            s.remove_prefix(static_cast<std::size_t>(n));
        }
    }
    // One line without its break; false at end of input or on an error.
    bool ReadLine(Text& line) const {
        line.clear();
        char c;
        for (;;) {
            const ssize_t n = ::read(fd_, &c, 1);
            if (n < 0 && errno == EINTR) return false; // Ctrl+C while asking
            if (n <= 0) return !line.empty();
            if (c == '\n') return true;
            line += c;
        }
    }

private:
    int fd_ = -1;
};

volatile std::sig_atomic_t gInterruptPending = 0;

std::function<void()>& InterruptHandler() {
    static std::function<void()> handler;
    return handler;
}

extern "C" void OnSigint(int) {
    gInterruptPending = 1;
}

// Days from 1899-12-30 to a civil date.
long long OleDaysFromCivil(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468 + 25569;
}

bool OpenableAddress(const Text& address) {
    const Text lower = LowerAscii(address);
    const bool scheme = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0 ||
                        lower.rfind("mailto:", 0) == 0;
    if (!scheme) return false;
    for (unsigned char c : address) {
        if (c < 0x20 || c == 0x7f) return false;
    }
    return true;
}

} // namespace

UiServices& Ui() {
    return *UiSlot();
}

std::unique_ptr<UiServices> SetUi(std::unique_ptr<UiServices> ui) {
    std::unique_ptr<UiServices> old = std::move(UiSlot());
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
    Tty tty;
    if (!tty.Ok()) return def.Answer;
    Text question = "\n" + title + "\n" + prompt + "\n";
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        question += i ? ", " : "";
        question += '[';
        question += buttons[i].Caption[0];
        question += ']';
        question += buttons[i].Caption + 1;
    }
    question += Text(" (Enter: ") + def.Caption + ")? ";
    for (;;) {
        tty.Write(question);
        Text line;
        if (!tty.ReadLine(line)) {
            tty.Write("\n");
            return def.Answer;
        }
        std::size_t i = 0;
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i == line.size()) return def.Answer;
        const char key = LowerAscii(line[i]);
        for (const Button& b : buttons) {
            if (b.Key == key) return b.Answer;
        }
    }
}

void TerminalUi::Beep() {
    Tty tty;
    if (tty.Ok()) tty.Write("\a");
}

void TerminalUi::DoEvents() {
    if (gInterruptPending) {
        gInterruptPending = 0;
        if (auto& h = InterruptHandler()) h();
    }
}

bool TerminalUi::ShellOpen(const Text& address) {
    if (!OpenableAddress(address)) return false;
    // xdg-open hands the address to the desktop and returns.
    char prog[] = "xdg-open";
    Text arg = address;
    char* argv[] = {prog, arg.data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, prog, nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool TerminalUi::ShowHelp(const Text& helpFile, long, long) {
    struct stat st {};
    if (helpFile.empty() || ::stat(helpFile.c_str(), &st) != 0) return false;
    Tty tty;
    if (tty.Ok()) tty.Write("Help: " + helpFile + "\n");
    return true;
}

int ScriptedUi::MsgBox(const Text& prompt, long style, const Text& title) {
    Boxes.push_back({prompt, style, title});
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
    HelpShown.push_back(helpFile + "#" + std::to_string(command));
    return true;
}

Variant Now() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&t, &tm);
    const long long days =
        OleDaysFromCivil(tm.tm_year + 1900LL, static_cast<unsigned>(tm.tm_mon + 1),
                         static_cast<unsigned>(tm.tm_mday));
    const double secs = tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec;
    return Variant::Date(static_cast<double>(days) + secs / 86400.0);
}

bool IsNumeric(const Text& s) {
    return ReadNumber(s).has_value();
}

double Val(const Text& s) {
    return ValPrefix(s);
}

void SetInterruptHandler(std::function<void()> handler) {
    const bool on = static_cast<bool>(handler);
    InterruptHandler() = std::move(handler);
    gInterruptPending = 0;
    struct sigaction sa {};
    sa.sa_handler = on ? OnSigint : SIG_DFL;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0; // no SA_RESTART: a prompt waiting for input returns at once
    ::sigaction(SIGINT, &sa, nullptr);
}

} // namespace tnwk
