/*
 * Finds option keys, parses KEY=VALUE settings from the command line or a project's options file,
 * and reads options through a per-thread layer of run values above the settings store.
 * RunOptionsScope installs a RunOptions pointer in thread-local state and restores the previous
 * one when it ends. RunValue searches the command line first, then the project file, so
 * ResolveOption and ReadOptionText see a run's values before the stored text or the default.
 */
#include "generator/GenerationOptions.h"

#include "shell/runtime/App.h"
#include "shell/runtime/AsciiCase.h"
#include "shell/runtime/Settings.h"
#include "shell/runtime/Trim.h"

#include "platform/Paths.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tnwk {

std::optional<OptionKey> FindOptionKey(std::string_view key) {
    // This is a linear search; the copy returned keeps the key's spelling as listed, not as typed.
    for (const OptionKey& k : kOptionKeys)
        if (EqualsNoCase(k.Key, key)) return k;
    return std::nullopt;
}

Text OptionKeyList() {
    Text list;
    for (const OptionKey& k : kOptionKeys)
        list += (list.empty() ? "" : ", ") + Text(k.Key);
    return list;
}

namespace {

// The values of the innermost RunOptionsScope of this thread.
thread_local const RunOptions* runOptions = nullptr;

// Returns null outside any scope, and also for a key that neither layer gives.
const RunOptionValue* RunValue(std::string_view key) {
    if (!runOptions) return nullptr;
    // The command-line layer is searched fully before the project file, so it wins even over a
    // later file line.
    for (const auto* layer : {&runOptions->CommandLine, &runOptions->ProjectFile})
        for (auto it = layer->rbegin(); it != layer->rend(); ++it) // the last one given wins
            if (EqualsNoCase(it->first.Key, key)) return &it->second;
    return nullptr;
}

} // namespace

// Scopes must end in the reverse order of their start, because each one restores the single
// pointer it saved.
RunOptionsScope::RunOptionsScope(const RunOptions& options) : previous_(runOptions) {
    runOptions = &options;
}

RunOptionsScope::~RunOptionsScope() {
    runOptions = previous_;
}

Text ProjectOptionsFile(const Text& project) {
    const auto slash = project.find_last_of("/\\");
    const auto dot = project.rfind('.');
    // A dot counts as an extension only after the last separator and not as the name's first
    // character. For example, "dir/MyApp.vbp" gives "dir/MyApp.tnwk", "a.b/c" gives "a.b/c.tnwk",
    // and "dir/.x" gives "dir/.x.tnwk".
    const bool hasExtension = dot != Text::npos && (slash == Text::npos || dot > slash + 1);
    return (hasExtension ? project.substr(0, dot) : project) + ".tnwk";
}

Text OptionValueError(const OptionKey& key, std::string_view value) {
    // Only a single digit is accepted, so an empty value, "01" and "10" all fail the size check.
    if (value.size() == 1 && value[0] >= '0' && value[0] <= '0' + key.Largest) return {};
    Text range = "0";
    // The list of allowed values is built here: Largest 1 gives "0 or 1", and Largest 2 gives "0,
    // 1 or 2".
    for (int v = 1; v < key.Largest; ++v)
        range.append(", ").append(std::to_string(v));
    range.append(" or ").append(std::to_string(key.Largest));
    Text why = "the value of ";
    why.append(key.Key).append(" must be ").append(range).append(", not \"");
    return why.append(value).append("\"");
}

Text ParseOptionSetting(std::string_view text, OptionKey& key, Text& value) {
    const auto equals = text.find('=');
    if (equals == std::string_view::npos)
        return "expected KEY=VALUE, got \"" + Text(TrimLine(text)) + "\"";
    // The key is trimmed and matched without regard to letter case, so " dumpargument = 1" is
    // accepted.
    const std::string_view name = TrimLine(text.substr(0, equals));
    const std::optional<OptionKey> found = FindOptionKey(name);
    if (!found) return "unknown option \"" + Text(name) + "\"; the options are " + OptionKeyList();
    const std::string_view v = TrimLine(text.substr(equals + 1));
    if (Text why = OptionValueError(*found, v); !why.empty()) return why;
    // The outputs are written only on success, so a failing line leaves them unchanged.
    key = *found;
    value = Text(v);
    return {};
}

std::optional<std::vector<std::pair<OptionKey, RunOptionValue>>>
ReadProjectOptions(const Text& file, Text& error) {
    std::vector<std::pair<OptionKey, RunOptionValue>> values;
    const std::filesystem::path path = platform::PathFromUtf8(file);
    std::error_code ec;
    // A file that is absent, or whose existence cannot be checked, gives an empty list and no
    // error.
    if (!std::filesystem::exists(path, ec)) return values;
    std::ifstream in(path, std::ios::binary);
    std::optional<std::string> bytes;
    // If the stream did not open, bytes stays empty and the read is reported as failed.
    if (in) bytes.emplace(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!bytes || in.bad()) {
        error = file + ": the options file cannot be read";
        return std::nullopt;
    }
    const Text name = platform::Utf8FromPath(path.filename());
    long number = 0;
    // Each pass takes the text up to the next newline, or up to the end for a last line without
    // one. Number counts every physical line, including skipped ones, so error positions match the
    // file.
    for (std::size_t at = 0, end = 0; at < bytes->size(); at = end + 1) {
        end = std::min(bytes->find('\n', at), bytes->size());
        ++number;
        const std::string_view line = TrimLine(std::string_view(*bytes).substr(at, end - at));
        // The section header is matched in any letter case and is otherwise ignored.
        if (line.empty() || line.front() == '#' || line.front() == ';' ||
            EqualsNoCase(line, "[Options]"))
            continue;
        OptionKey key{};
        Text value;
        const Text why = ParseOptionSetting(line, key, value);
        // The first bad line ends the read, and the values gathered so far are dropped.
        if (!why.empty()) {
            error = file + "(" + std::to_string(number) + "): " + why;
            return std::nullopt;
        }
        // Where keeps only the file's name and line number, as in "MyApp.tnwk:3", not its
        // directory.
        values.emplace_back(key, RunOptionValue{value, name + ":" + std::to_string(number)});
    }
    return values;
}

ResolvedOption ResolveOption(const OptionKey& key) {
    if (const RunOptionValue* v = RunValue(key.Key)) return {v->Value, v->Where};
    // A value the store does not hold reads as this, which no stored text is.
    static const Text kMissing("\x01");
    // The marker passed as the default tells an absent value apart from any stored one.
    const Text stored = GetSetting(App().Title, "Options", Text(key.Key), kMissing);
    if (stored == kMissing) return {std::to_string(key.Default), "default"};
    return {stored, "settings"};
}

Text ReadOptionText(std::string_view key, int defaultValue) {
    if (const RunOptionValue* v = RunValue(key)) return v->Value;
    // Unlike ResolveOption, the default goes straight to the store, so a missing value cannot be
    // told from a stored one.
    return GetSetting(App().Title, "Options", Text(key), std::to_string(defaultValue));
}

void SaveOption(std::string_view key, int value) {
    SaveSetting(App().Title, "Options", Text(key), std::to_string(value));
}

bool OptionAsBoolean(const Text& stored) {
    return Variant(stored).ToBool();
}

bool ShowProgressIsOn(const Text& stored) {
    // Only exactly 1 counts, so a stored "2" means off.
    return Variant(stored).ToDouble() == 1.0;
}

} // namespace tnwk
