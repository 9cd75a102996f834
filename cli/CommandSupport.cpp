/*
 * Holds what the command files share. ExitStatus is the status main returns: RunCommand sets it
 * from a command body's return value, or from the exception it catches after printing "tnwk: " and
 * the message. Printable escapes control bytes before names reach the terminal. A --option setting
 * is parsed twice: first by a CLI11 check that only validates it, then by ReadRunOptions, which
 * keeps it and adds the project's options file.
 */
#include "cli/CommandSupport.h"

#include "cli/Commands.h"
#include "generator/GenerationOptions.h"
#include "shell/runtime/Err.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <exception>
#include <iostream>

namespace tnwk {

// A function-local static, so the status is 0 before any command runs and keeps what the last
// callback set.
int& ExitStatus() {
    static int status = 0;
    return status;
}

Text Printable(std::string_view text, bool lineBreaks) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    Text out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // A C0 control or DEL becomes \xHH, e.g. ESC (0x1B) gives "\x1B". A line feed is kept only
        // with lineBreaks.
        if ((c < 0x20 && !(lineBreaks && c == '\n')) || c == 0x7F) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else if (c == 0xC2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            const auto c1 = static_cast<unsigned char>(text[++i]);
            out += "\\u00";
            out += kHex[c1 >> 4];
            out += kHex[c1 & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

void RunCommand(const std::function<int()>& body) {
    try {
        ExitStatus() = body();
    } catch (const InputError& e) {
        std::cerr << "tnwk: " << Printable(e.what(), true) << '\n';
        ExitStatus() = kUsageError;
    } catch (const VBError& e) {
        // Each line of the description gets its own prefix. An empty description prints nothing,
        // and a trailing '\n' adds no empty line.
        for (std::size_t at = 0, end = 0; at < e.Description.size(); at = end + 1) {
            end = std::min(e.Description.find('\n', at), e.Description.size());
            std::cerr << "tnwk: " << Printable(std::string_view(e.Description).substr(at, end - at))
                      << '\n';
        }
        ExitStatus() = kRunFailed;
    } catch (const std::exception& e) {
        std::cerr << "tnwk: " << Printable(e.what(), true) << '\n';
        ExitStatus() = kRunFailed;
    }
}

std::string NotEmpty(const std::string& value) {
    return value.empty() ? "an empty value names no file or folder" : std::string();
}

void AddRunOptionsOption(CLI::App& command, std::vector<std::string>& settings) {
    command
        .add_option("--option", settings,
                    "A generation option for this run, KEY=VALUE (repeatable); above the "
                    "project's options file and the user's settings")
        ->type_name("KEY=VALUE")
        ->check(
            [](const std::string& text) {
                // Parsed only to accept or reject at parse time; the key and value are dropped
                // here.
                OptionKey key{};
                Text value;
                return ParseOptionSetting(text, key, value);
            },
            "");
}

RunOptions ReadRunOptions(const Text& project, const std::vector<std::string>& settings) {
    RunOptions options;
    for (const std::string& text : settings) {
        OptionKey key{};
        Text value;
        const Text why = ParseOptionSetting(text, key, value);
        if (!why.empty()) throw InputError("--option " + text + ": " + why);
        // Command-line settings keep their given order, tagged with "--option" as their source.
        options.CommandLine.emplace_back(key, RunOptionValue{value, "--option"});
    }
    // With an empty project, no options file is read.
    if (!project.empty()) {
        Text error;
        auto fromFile = ReadProjectOptions(ProjectOptionsFile(project), error);
        if (!fromFile) throw InputError(error);
        options.ProjectFile = std::move(*fromFile);
    }
    return options;
}

void AddCodePageOption(CLI::App& command, Text& codePage) {
    // tnwk-ide spells it --code-page; both programs take both spellings.
    command
        .add_option("--codepage,--code-page", codePage,
                    "The code page of the project's files (default Windows-1252)")
        ->type_name("NAME");
}

} // namespace tnwk
