#include "platform/Console.h"

#include "platform/windows/Wide.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <atomic>
#include <mutex>

namespace tnwk::platform {

namespace {

bool IsConsole(DWORD which) {
    DWORD mode = 0;
    const HANDLE h = ::GetStdHandle(which);
    return h != nullptr && h != INVALID_HANDLE_VALUE && ::GetConsoleMode(h, &mode);
}

} // namespace

bool StandardErrorIsTerminal() {
    const HANDLE h = ::GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (h == nullptr || h == INVALID_HANDLE_VALUE || !::GetConsoleMode(h, &mode)) return false;
    // The progress line redraws itself with "\r" and "ESC [K", which a console
    // of Windows 10 and later understands once asked to.
    ::SetConsoleMode(h, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    return true;
}

bool HasTerminal() {
    const HANDLE h =
        ::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    ::CloseHandle(h);
    return true;
}

namespace {

// The console itself (CONIN$ and CONOUT$): it reaches the person even when
// the standard streams are redirected. Text crosses it as UTF-16.
class WindowsConsole final : public Console {
public:
    WindowsConsole(HANDLE in, HANDLE out) : in_(in), out_(out) {}
    ~WindowsConsole() override {
        ::CloseHandle(in_);
        ::CloseHandle(out_);
    }
    WindowsConsole(const WindowsConsole&) = delete;
    WindowsConsole& operator=(const WindowsConsole&) = delete;

    void Write(std::string_view s) override {
        const std::wstring w = windows::Wide(s);
        DWORD written = 0;
        ::WriteConsoleW(out_, w.data(), static_cast<DWORD>(w.size()), &written, nullptr);
    }

    bool ReadLine(std::string& line) override {
        line.clear();
        std::wstring w;
        wchar_t buffer[256];
        for (;;) {
            DWORD n = 0;
            if (!::ReadConsoleW(in_, buffer, 256, &n, nullptr)) return false; // Ctrl+C
            if (n == 0) return false;
            w.append(buffer, n);
            if (!w.empty() && w.back() == L'\n') break;
        }
        while (!w.empty() && (w.back() == L'\n' || w.back() == L'\r'))
            w.pop_back();
        line = windows::Utf8(w);
        return true;
    }

private:
    HANDLE in_;
    HANDLE out_;
};

std::atomic<bool> gInterruptPending{false};

BOOL WINAPI OnConsoleControl(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    gInterruptPending = true;
    return TRUE;
}

} // namespace

std::unique_ptr<Console> Console::Open() {
    if (!IsConsole(STD_INPUT_HANDLE) && !IsConsole(STD_ERROR_HANDLE)) return nullptr;
    const HANDLE in =
        ::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (in == INVALID_HANDLE_VALUE) return nullptr;
    const HANDLE out =
        ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE) {
        ::CloseHandle(in);
        return nullptr;
    }
    return std::make_unique<WindowsConsole>(in, out);
}

void WatchInterrupts(bool on) {
    gInterruptPending = false;
    // The handler runs on a thread of its own; it only notes the event.
    ::SetConsoleCtrlHandler(OnConsoleControl, on ? TRUE : FALSE);
}

bool TakeInterrupt() {
    return gInterruptPending.exchange(false);
}

namespace {

std::mutex gHoldLock;
int gHolds = 0;
std::atomic<DWORD> gNoted{~DWORD{0}}; // the console event noted, or none
HANDLE gReleased = nullptr;           // set while no hold lives

// Runs on a thread of its own. Ctrl+C and Ctrl+Break are only noted; a
// close, log-off or shutdown ends the process once the handler returns, so it
// waits (within the few seconds the system allows) for the hold to end.
BOOL WINAPI NoteHeldEvent(DWORD event) {
    gNoted = event;
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
    if (gReleased) ::WaitForSingleObject(gReleased, 4000);
    return FALSE;
}

} // namespace

SignalHold::SignalHold() {
    const std::lock_guard<std::mutex> hold(gHoldLock);
    if (gHolds++ > 0) return;
    if (!gReleased) gReleased = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (gReleased) ::ResetEvent(gReleased);
    gNoted = ~DWORD{0};
    ::SetConsoleCtrlHandler(NoteHeldEvent, TRUE);
}

SignalHold::~SignalHold() {
    const std::lock_guard<std::mutex> hold(gHoldLock);
    if (--gHolds > 0) return;
    ::SetConsoleCtrlHandler(NoteHeldEvent, FALSE);
    if (gReleased) ::SetEvent(gReleased);
    const DWORD noted = gNoted.exchange(~DWORD{0});
    // Sent again, to the handlers there were before.
    if (noted == CTRL_C_EVENT || noted == CTRL_BREAK_EVENT) ::GenerateConsoleCtrlEvent(noted, 0);
}

bool SignalHold::Noted() const {
    return gNoted != ~DWORD{0};
}

} // namespace tnwk::platform
