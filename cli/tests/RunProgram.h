// Runs the built tnwk program as a user would, through the shell.
#pragma once

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace tnwk::testing {

struct ProgramRun {
    int Status = -1;    // the exit status; -1 when the program did not exit normally
    std::string Output; // what it wrote on standard output
};

// `redirections` are shell redirections appended to the command line.
inline ProgramRun RunTnwkProgram(const std::string& args, const std::string& redirections) {
    ProgramRun r;
    const std::string command = std::string(TNWK_PROGRAM) + " " + args + " " + redirections;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (const std::size_t n = std::fread(buf, 1, sizeof buf, p))
        r.Output.append(buf, n);
    const int status = ::pclose(p);
    r.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

} // namespace tnwk::testing
