// The one reader and writer of INI text, for the settings store and for the
// profile files of the environment (vbaddin.ini).
//
// The text is kept line by line as it was read, so a change rewrites only the
// line it must and every comment, blank line, odd spacing and line ending of
// the rest stays as the user left it. Section and key names compare without
// regard to ASCII letter case.
#pragma once

#include "shell/runtime/Trim.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tnwk {

// The two INI forms the programs write. They differ only where a difference
// is someone's expectation: the settings store refuses what it cannot read
// back exactly, while a profile file is read as the Windows profile functions
// read it, by whoever else writes to it.
struct IniDialect {
    // Every line must be blank, a comment, "[section]" or "key=value" inside
    // a section, and holds no NUL byte; a value may be written in double
    // quotes with \\ \" \n \r \0 escapes (and is, when it needs them).
    // Otherwise lines that are none of these are kept and ignored.
    bool Strict = false;
    std::string_view CommentStarts; // a trimmed line starting with one of these is a comment
    const char* NewFileEol;         // the line break of a file that has none yet
    // A section appended at the end gets a blank line before it.
    bool BlankLineBeforeNewSection = false;
    // Writing a key that exists keeps the letter case it was first written in
    // (else the line takes the spelling of the write).
    bool KeepKeySpelling = false;
};

inline constexpr IniDialect kSettingsDialect{true, ";#", "\n", true, true};
inline constexpr IniDialect kProfileDialect{false, ";", "\r\n", false, false};

// A line of a strict file that cannot be read: its number (from 1) and why.
struct IniSyntaxError {
    std::size_t Line = 0;
    std::string What;
};

class IniText {
public:
    // nullopt, with `error` filled in, only for a strict dialect's bad line.
    static std::optional<IniText> Parse(std::string_view bytes, const IniDialect& dialect,
                                        IniSyntaxError& error);

    // The value of the first such key in any section of that name.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    // The key=value entries of every section of that name, in file order.
    std::vector<std::pair<std::string, std::string>> Section(std::string_view section) const;

    // Sets the key, where it stands when it exists; a new key goes after the
    // last non-blank line of the first section of that name, a new section at
    // the end. Returns false when the value was already that (nothing changed).
    bool Set(std::string_view section, std::string_view key, std::string_view value);

    // The whole text, each line ended with the file's line break.
    std::string Text() const;

private:
    struct Line {
        enum Type { Other, Head, Entry } Kind = Other; // Head: "[section]"; Entry: "key=value"
        std::string Raw;                               // as read, without its line break
        std::string Name;                              // of the section or key
        std::string Value;                             // of a key, decoded
    };
    explicit IniText(const IniDialect& dialect) : dialect_(&dialect) {}
    std::size_t FindKey(std::string_view section, std::string_view key) const;
    std::string KeyLine(std::string_view key, std::string_view value) const;

    const IniDialect* dialect_;
    std::vector<Line> lines_;
    const char* eol_ = "\n";
};

} // namespace tnwk
