#include "cli/CommandSupport.h"

#include "shell/runtime/Err.h"

#include <CLI/CLI.hpp>

#include <exception>
#include <iostream>

namespace tnwk {

int& ExitStatus() {
    static int status = 0;
    return status;
}

void RunCommand(const std::function<int()>& body) {
    try {
        ExitStatus() = body();
    } catch (const VBError& e) {
        std::cerr << "tnwk: " << e.Description << '\n';
        ExitStatus() = kRunFailed;
    } catch (const std::exception& e) {
        std::cerr << "tnwk: " << e.what() << '\n';
        ExitStatus() = kRunFailed;
    }
}

void AddCodePageOption(CLI::App& command, Text& codePage) {
    // tnwk-ide spells it --code-page; both programs take both spellings.
    command.add_option("--codepage,--code-page", codePage,
                       "The code page of the project's files (default Windows-1252)");
}

} // namespace tnwk
