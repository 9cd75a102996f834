#include "platform/Process.h"

#include <cerrno>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tnwk::platform {

namespace fs = std::filesystem;

std::optional<std::string> GetEnv(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (!value) return std::nullopt;
    return std::string(value);
}

void SetEnv(const std::string& name, const std::string& value) {
    ::setenv(name.c_str(), value.c_str(), 1);
}

void UnsetEnv(const std::string& name) {
    ::unsetenv(name.c_str());
}

fs::path ExecutablePath() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe;
}

namespace {

// Waits for the child; Exited or Killed, or Lost when it cannot be awaited.
CommandOutcome AwaitChild(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return {CommandOutcome::Lost, 0};
    }
    if (WIFEXITED(status)) return {CommandOutcome::Exited, WEXITSTATUS(status)};
    return {CommandOutcome::Killed, 0};
}

} // namespace

CommandOutcome RunShellCommand(const std::string& commandLine) {
    std::string sh = "sh", dashC = "-c", command = commandLine;
    char* argv[] = {sh.data(), dashC.data(), command.data(), nullptr};
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, 2, 1);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, "/bin/sh", &actions, nullptr, argv, environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return {};
    return AwaitChild(pid);
}

std::string QuoteShellArgument(std::string_view argument) {
    // Inside single quotes nothing is special; a quote itself ends the quoted
    // part, stands escaped, and a new quoted part begins.
    std::string out = "'";
    for (char c : argument) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

std::string SubstituteShellArgument(std::string_view command, std::string_view placeholder,
                                    std::string_view argument) {
    // The argument inside double quotes: there only $, `, " and \ are special,
    // and a backslash makes each of them literal.
    std::string inDouble;
    for (char c : argument) {
        if (c == '$' || c == '`' || c == '"' || c == '\\') inDouble += '\\';
        inDouble += c;
    }
    const std::string bare = QuoteShellArgument(argument);
    // Inside single quotes nothing can be escaped: the quoted part is closed,
    // the argument stands quoted on its own, and a new part opens.
    const std::string inSingle = "'" + bare + "'";

    enum { Bare, Single, Double } quoting = Bare;
    std::string out;
    out.reserve(command.size() + argument.size());
    for (std::size_t i = 0; i < command.size();) {
        if (!placeholder.empty() && command.substr(i, placeholder.size()) == placeholder) {
            out += quoting == Bare ? bare : quoting == Double ? inDouble : inSingle;
            i += placeholder.size();
            continue;
        }
        const char c = command[i];
        out += c;
        ++i;
        if (quoting == Single) {
            if (c == '\'') quoting = Bare;
        } else if (c == '\\') {
            // The next character is escaped (in double quotes, one of the
            // special ones; a placeholder's first character is not).
            if (i < command.size()) out += command[i++];
        } else if (c == '"') {
            quoting = quoting == Double ? Bare : Double;
        } else if (c == '\'' && quoting == Bare) {
            quoting = Single;
        }
    }
    return out;
}

bool OpenWithDesktop(const std::string& address) {
    // xdg-open hands the address to the desktop and returns.
    std::string prog = "xdg-open", arg = address;
    char* argv[] = {prog.data(), arg.data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    const CommandOutcome outcome = AwaitChild(pid);
    return outcome.How == CommandOutcome::Exited && outcome.ExitStatus == 0;
}

} // namespace tnwk::platform
