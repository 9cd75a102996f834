// options: the seven generation options, read or set one at a time.
#include "cli/CommandSupport.h"
#include "cli/Commands.h"

#include "generator/GenerationOptions.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace tnwk {

namespace {

struct OptionsRequest {
    std::vector<std::string> Words; // KEY [VALUE]
};

int RunOptions(const OptionsRequest& r) {
    if (r.Words.empty()) {
        std::size_t width = 0;
        for (const OptionKey& k : kOptionKeys)
            width = std::max(width, k.Key.size());
        // The whole table or nothing: a settings file that cannot be read
        // fails the command before a row is printed.
        Text table;
        for (const OptionKey& k : kOptionKeys) {
            table += k.Key;
            table += Text(width - k.Key.size() + 2, ' ');
            table += ReadOptionText(k.Key, k.Default);
            table += '\n';
        }
        std::cout << table;
        return 0;
    }
    const std::optional<OptionKey> key = FindOptionKey(r.Words[0]);
    if (r.Words.size() == 1) {
        std::cout << ReadOptionText(key->Key, key->Default) << '\n';
        return 0;
    }
    SaveOption(key->Key, r.Words[1][0] - '0');
    return 0;
}

} // namespace

void RegisterOptionsCommand(CLI::App& app) {
    auto request = std::make_shared<OptionsRequest>();
    CLI::App* c = app.add_subcommand("options", "Show the generation options, or read or set one");
    c->add_option("KEY VALUE", request->Words,
                  "An option's name (any letter case) and its value (0 or 1; ErrorMode 0, 1 or 2)")
        ->expected(0, 2);
    c->callback([request] {
        const auto& w = request->Words;
        if (!w.empty() && !FindOptionKey(w[0]))
            throw CLI::ValidationError("KEY", "unknown option '" + w[0] + "'");
        if (w.size() == 2) {
            const int largest = FindOptionKey(w[0])->Largest;
            if (w[1].size() != 1 || w[1][0] < '0' || w[1][0] > '0' + largest)
                throw CLI::ValidationError("VALUE",
                                           "the value must be " +
                                               std::string(largest == 1 ? "0 or 1" : "0, 1 or 2") +
                                               ", not '" + w[1] + "'");
        }
        RunCommand([request] { return RunOptions(*request); });
    });
}

} // namespace tnwk
