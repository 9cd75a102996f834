#include "platform/Process.h"

#include "platform/windows/Wide.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include <atomic>
#include <vector>

namespace tnwk::platform {

namespace fs = std::filesystem;
using windows::Utf8;
using windows::Wide;

// The process environment of the system (not the C run time's copy), so that
// what SetEnv sets is what GetEnv reads and what a started program inherits.
std::optional<std::string> GetEnv(const std::string& name) {
    const std::wstring wname = Wide(name);
    std::vector<wchar_t> buffer(256);
    for (;;) {
        ::SetLastError(ERROR_SUCCESS);
        const DWORD n = ::GetEnvironmentVariableW(wname.c_str(), buffer.data(),
                                                  static_cast<DWORD>(buffer.size()));
        if (n == 0) {
            if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
            return std::string();
        }
        if (n < buffer.size()) return Utf8(std::wstring_view(buffer.data(), n));
        buffer.resize(n);
    }
}

void SetEnv(const std::string& name, const std::string& value) {
    ::SetEnvironmentVariableW(Wide(name).c_str(), Wide(value).c_str());
}

void UnsetEnv(const std::string& name) {
    ::SetEnvironmentVariableW(Wide(name).c_str(), nullptr);
}

fs::path ExecutablePath() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n =
            ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        if (n < buffer.size()) return fs::path(std::wstring(buffer.data(), n));
        buffer.resize(buffer.size() * 2);
    }
}

namespace {

// An inheritable copy of one of our standard handles for the child; null when
// the stream is not there (a program started without a console).
HANDLE InheritableCopy(DWORD which) {
    const HANDLE h = ::GetStdHandle(which);
    if (h == nullptr || h == INVALID_HANDLE_VALUE) return nullptr;
    HANDLE copy = nullptr;
    if (!::DuplicateHandle(::GetCurrentProcess(), h, ::GetCurrentProcess(), &copy, 0, TRUE,
                           DUPLICATE_SAME_ACCESS))
        return nullptr;
    return copy;
}

std::wstring CommandInterpreter() {
    if (std::optional<std::string> comspec = GetEnv("ComSpec"); comspec && !comspec->empty())
        return Wide(*comspec);
    return L"cmd.exe";
}

} // namespace

CommandOutcome RunShellCommand(const std::string& commandLine) {
    // /d: no AutoRun commands from the registry; /v:off: no delayed "!"
    // expansion; /s /c "...": cmd takes everything between the outer quotes
    // as the command line, as it stands.
    const std::wstring interpreter = CommandInterpreter();
    std::wstring line = L"\"" + interpreter + L"\" /d /v:off /s /c \"" + Wide(commandLine) + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = InheritableCopy(STD_INPUT_HANDLE);
    si.hStdOutput = InheritableCopy(STD_ERROR_HANDLE); // the build's output goes to stderr
    si.hStdError = InheritableCopy(STD_ERROR_HANDLE);
    PROCESS_INFORMATION pi{};
    const BOOL started = ::CreateProcessW(interpreter.c_str(), line.data(), nullptr, nullptr, TRUE,
                                          0, nullptr, nullptr, &si, &pi);
    for (HANDLE h : {si.hStdInput, si.hStdOutput, si.hStdError})
        if (h) ::CloseHandle(h);
    if (!started) return {};
    ::CloseHandle(pi.hThread);
    CommandOutcome outcome{CommandOutcome::Lost, 0};
    DWORD status = 0;
    if (::WaitForSingleObject(pi.hProcess, INFINITE) == WAIT_OBJECT_0 &&
        ::GetExitCodeProcess(pi.hProcess, &status))
        outcome = {CommandOutcome::Exited, static_cast<int>(status)};
    ::CloseHandle(pi.hProcess);
    return outcome;
}

std::string QuoteShellArgument(std::string_view argument) {
    // Inside double quotes cmd takes every character as it is but "%", which
    // expands variables even there and has no escape on a command line. An
    // argument that holds one therefore reaches cmd through a variable of its
    // own, which cmd expands once, without looking into the value. A Windows
    // file name cannot hold a double quote.
    std::string plain;
    for (char c : argument)
        if (c != '"') plain += c;
    if (plain.find('%') == std::string::npos) return "\"" + plain + "\"";
    static std::atomic<unsigned> next{0};
    const std::string name = "TNWK_ARGUMENT_" + std::to_string(++next);
    SetEnv(name, plain);
    return "\"%" + name + "%\"";
}

std::string SubstituteShellArgument(std::string_view command, std::string_view placeholder,
                                    std::string_view argument) {
    // cmd turns quoting on and off at each double quote and takes "^" for an
    // escape outside quotes. Outside quotes the argument goes in quoted;
    // inside, it goes in as the quoted form's inside, so that the user's
    // quotes enclose it.
    const std::string quoted = QuoteShellArgument(argument);
    const std::string inside = quoted.substr(1, quoted.size() - 2);
    bool inQuotes = false;
    std::string out;
    out.reserve(command.size() + quoted.size());
    for (std::size_t i = 0; i < command.size();) {
        if (!placeholder.empty() && command.substr(i, placeholder.size()) == placeholder) {
            out += inQuotes ? inside : quoted;
            i += placeholder.size();
            continue;
        }
        const char c = command[i];
        out += c;
        ++i;
        if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == '^' && !inQuotes && i < command.size()) {
            out += command[i++];
        }
    }
    return out;
}

bool OpenWithDesktop(const std::string& address) {
    const HINSTANCE h =
        ::ShellExecuteW(nullptr, L"open", Wide(address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(h) > 32;
}

} // namespace tnwk::platform
