#include "cli/CommandSupport.h"

#include "shell/runtime/Err.h"

#include <CLI/CLI.hpp>

#include <algorithm>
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
        for (std::size_t at = 0, end = 0; at < e.Description.size(); at = end + 1) {
            end = std::min(e.Description.find('\n', at), e.Description.size());
            std::cerr << "tnwk: " << std::string_view(e.Description).substr(at, end - at) << '\n';
        }
        ExitStatus() = kRunFailed;
    } catch (const std::exception& e) {
        std::cerr << "tnwk: " << e.what() << '\n';
        ExitStatus() = kRunFailed;
    }
}

std::string NotEmpty(const std::string& value) {
    return value.empty() ? "an empty value names no file or folder" : std::string();
}

void AddCodePageOption(CLI::App& command, Text& codePage) {
    // tnwk-ide spells it --code-page; both programs take both spellings.
    command.add_option("--codepage,--code-page", codePage,
                       "The code page of the project's files (default Windows-1252)");
}

} // namespace tnwk
