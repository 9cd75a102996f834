/*
 * Talks to the person at the controlling terminal and manages signals around that talk.
 * Console::Open gives a Tty on /dev/tty when standard input or standard error is a terminal.
 * WatchInterrupts installs a SIGINT handler without restart so that a waiting ReadLine returns
 * false, and TakeInterrupt consumes the flag that handler sets. SignalHold objects nest through a
 * shared count under a lock: the first routes four termination signals to a recorder, and the last
 * to go restores the earlier handlers and raises what arrived meanwhile.
 */
#include "platform/Console.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace tnwk::platform {

bool StandardErrorIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

bool HasTerminal() {
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

namespace {

// The controlling terminal, /dev/tty: it reaches the person even when the
// standard streams are redirected.
class Tty final : public Console {
public:
    explicit Tty(int fd) : fd_(fd) {}
    ~Tty() override { ::close(fd_); }
    Tty(const Tty&) = delete;
    Tty& operator=(const Tty&) = delete;

    void Write(std::string_view s) override {
        while (!s.empty()) {
            const ssize_t n = ::write(fd_, s.data(), s.size());
            if (n < 0 && errno == EINTR) continue;
            // A write of zero bytes, or a failure other than EINTR, drops the rest of the text
            // without a report.
            if (n <= 0) return;
            s.remove_prefix(static_cast<std::size_t>(n));
        }
    }

    bool ReadLine(std::string& line) override {
        line.clear();
        char c;
        for (;;) {
            const ssize_t n = ::read(fd_, &c, 1);
            if (n < 0 && errno == EINTR) return false; // Ctrl+C while asking
            // At end of input a last line without a newline still counts; an empty one reports no
            // line.
            if (n <= 0) return !line.empty();
            if (c == '\n') return true;
            line += c;
        }
    }

private:
    int fd_;
};

volatile std::sig_atomic_t gInterruptPending = 0;

extern "C" void OnSigint(int) {
    gInterruptPending = 1;
}

} // namespace

std::unique_ptr<Console> Console::Open() {
    // With neither stream a terminal no one is taken to be there, even if /dev/tty could be
    // opened.
    if (!::isatty(STDIN_FILENO) && !::isatty(STDERR_FILENO)) return nullptr;
    const int fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return nullptr;
    return std::make_unique<Tty>(fd);
}

void WatchInterrupts(bool on) {
    // Turning watching on or off both drop any interrupt left from before.
    gInterruptPending = 0;
    struct sigaction sa {};
    sa.sa_handler = on ? OnSigint : SIG_DFL;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0; // no SA_RESTART: a prompt waiting for input returns at once
    ::sigaction(SIGINT, &sa, nullptr);
}

bool TakeInterrupt() {
    if (!gInterruptPending) return false;
    gInterruptPending = 0;
    return true;
}

namespace {

constexpr int kHeldSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::size_t kHeldCount = sizeof kHeldSignals / sizeof kHeldSignals[0];
std::mutex gHoldLock;
int gHolds = 0;
struct sigaction gBefore[kHeldCount];
volatile std::sig_atomic_t gNoted[kHeldCount];

extern "C" void NoteHeldSignal(int signal) {
    for (std::size_t i = 0; i < kHeldCount; ++i)
        if (kHeldSignals[i] == signal) gNoted[i] = 1;
}

} // namespace

SignalHold::SignalHold() {
    const std::lock_guard<std::mutex> hold(gHoldLock);
    // Only the outermost hold installs handlers; inner ones just count, so gBefore keeps the
    // handlers from before the first hold.
    if (gHolds++ > 0) return;
    struct sigaction sa {};
    sa.sa_handler = NoteHeldSignal;
    sigemptyset(&sa.sa_mask);
    for (int signal : kHeldSignals)
        sigaddset(&sa.sa_mask, signal);
    sa.sa_flags = SA_RESTART; // the work goes on as if nothing came
    for (std::size_t i = 0; i < kHeldCount; ++i) {
        gNoted[i] = 0;
        ::sigaction(kHeldSignals[i], &sa, &gBefore[i]);
    }
}

SignalHold::~SignalHold() {
    const std::lock_guard<std::mutex> hold(gHoldLock);
    if (--gHolds > 0) return;
    // Handlers are restored before raising, so each noted signal meets its earlier disposition,
    // for instance default termination.
    for (std::size_t i = 0; i < kHeldCount; ++i)
        ::sigaction(kHeldSignals[i], &gBefore[i], nullptr);
    for (std::size_t i = 0; i < kHeldCount; ++i)
        if (gNoted[i]) {
            gNoted[i] = 0;
            ::raise(kHeldSignals[i]);
        }
}

bool SignalHold::Noted() const {
    for (std::size_t i = 0; i < kHeldCount; ++i)
        if (gNoted[i]) return true;
    return false;
}

} // namespace tnwk::platform
