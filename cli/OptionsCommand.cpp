// options: the generation options, where each value of a run comes from, or
// read or set one in the user's settings.
#include "cli/CommandSupport.h"
#include "cli/Commands.h"

#include "generator/GenerationOptions.h"
#include "platform/Paths.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>

namespace tnwk {

namespace {

struct OptionsRequest {
    std::string Key, Value;
    CLI::Option* KeyGiven = nullptr;
    CLI::Option* ValueGiven = nullptr;
    std::vector<std::string> Settings;
    // Only the positionals that were given are returned, in order: an empty string given as a key
    // still counts as a word, while an absent one adds nothing.
    std::vector<std::string> Words() const {
        std::vector<std::string> w;
        if (KeyGiven->count() > 0) w.push_back(Key);
        if (ValueGiven->count() > 0) w.push_back(Value);
        return w;
    }
};

// Every option with its value for a run and where that comes from.
int PrintTable(const Text& project, const std::vector<std::string>& settings) {
    // useThem keeps runOptions in effect for the ResolveOption calls below until it goes out of
    // scope.
    const RunOptions runOptions = ReadRunOptions(project, settings);
    const RunOptionsScope useThem(runOptions);
    std::size_t width = 0, valueWidth = 0;
    std::vector<ResolvedOption> values;
    // The whole table or nothing: a settings file that cannot be read fails
    // the command before a row is printed.
    for (const OptionKey& k : kOptionKeys) {
        width = std::max(width, k.Key.size());
        values.push_back(ResolveOption(k));
        valueWidth = std::max(valueWidth, values.back().Value.size());
    }
    Text table;
    for (std::size_t i = 0; i < kOptionKeys.size(); ++i) {
        table += kOptionKeys[i].Key;
        // Each column is padded to its widest entry plus two spaces, so with a widest key of 12
        // characters a 9-character key gets 5 spaces.
        table += Text(width - kOptionKeys[i].Key.size() + 2, ' ');
        table += Printable(values[i].Value);
        table += Text(valueWidth - values[i].Value.size() + 2, ' ');
        table += values[i].Origin;
        table += '\n';
    }
    std::cout << table;
    return 0;
}

int RunOptionsCommand(const OptionsRequest& request) {
    struct {
        std::vector<std::string> Words;
        const std::vector<std::string>& Settings;
    } r{request.Words(), request.Settings};
    // With no word, the table is printed without a project file.
    if (r.Words.empty()) return PrintTable({}, r.Settings);
    const std::optional<OptionKey> key = FindOptionKey(r.Words[0]);
    // A word that is not an option name may be a project: if there is no second word and the path
    // is a regular file, the table includes that file's options. Otherwise the error lists the
    // options and, for a lone word, mentions a project. A path whose status cannot be read counts
    // as no file, because the error_code form does not throw.
    if (!key) {
        std::error_code ec;
        if (r.Words.size() == 1 &&
            std::filesystem::is_regular_file(platform::PathFromUtf8(r.Words[0]), ec))
            return PrintTable(r.Words[0], r.Settings);
        throw InputError("unknown option \"" + r.Words[0] + "\"; the options are " +
                         OptionKeyList() +
                         (r.Words.size() == 1 ? Text(" (or give a project file)") : Text()));
    }
    // A key alone prints its value as resolved from the user's settings, without a project.
    if (r.Words.size() == 1) {
        const RunOptions runOptions = ReadRunOptions({}, r.Settings);
        const RunOptionsScope useThem(runOptions);
        std::cout << ResolveOption(*key).Value << '\n';
        return 0;
    }
    if (Text why = OptionValueError(*key, r.Words[1]); !why.empty()) throw InputError(why);
    // This stores the digit value of the first character, so "2" gives 2; OptionValueError has
    // accepted the word just before.
    SaveOption(key->Key, r.Words[1][0] - '0');
    return 0;
}

} // namespace

void RegisterOptionsCommand(CLI::App& app) {
    auto request = std::make_shared<OptionsRequest>();
    CLI::App* c = app.add_subcommand(
        "options", "Show the generation options and where each value comes from (with PROJECT: "
                   "its options file too), or read or set one in the user's settings");
    // Two positionals rather than one of two words: the usage then reads
    // [KEY|PROJECT] [VALUE].
    request->KeyGiven =
        c->add_option("KEY|PROJECT", request->Key,
                      "An option's name (any letter case): its value; or a project (.vbp, .vbg): "
                      "every option with its options file taken into account")
            ->type_name("");
    // The empty type name leaves only the positional's name in the usage, as for the key.
    request->ValueGiven =
        c->add_option("VALUE", request->Value,
                      "0 or 1 (ErrorMode 0, 1 or 2): stores the option in the user's settings")
            ->type_name("");
    AddRunOptionsOption(*c, request->Settings);
    // The callback copies the shared pointer, which keeps the request alive, and the positionals
    // are filled by the time it runs.
    c->callback([request] { RunCommand([request] { return RunOptionsCommand(*request); }); });
}

} // namespace tnwk
