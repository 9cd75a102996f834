/*
 * Parses INI text into lines that each keep their raw text and, for section heads and key entries,
 * a name and a decoded value. Text writes them back by joining the raw lines with the file's own
 * line break. Lookups and Set walk the lines in order, tracking whether the latest head names the
 * wanted section, so keys before any head belong to none. In the strict dialect, values pass
 * through EncodeValue on writing and DecodeValue on reading, which undo each other.
 */
#include "shell/runtime/IniText.h"

#include "shell/runtime/AsciiCase.h"

#include <algorithm>
#include <iterator>

namespace tnwk {

namespace {

// The characters a quoted value escapes, each with the letter after its backslash.
constexpr std::pair<char, char> kEscapes[] = {
    {'\\', '\\'}, {'"', '"'}, {'\n', 'n'}, {'\r', 'r'}, {'\0', '0'}};

// Values that would not read back as they are: blanks at either end (trimmed
// away), a leading quote (taken for quoting), line breaks and NULs.
bool NeedsQuotes(std::string_view v) {
    if (v.empty()) return false;
    if (v.front() == ' ' || v.front() == '\t' || v.back() == ' ' || v.back() == '\t') return true;
    if (v.front() == '"') return true;
    // The explicit length of 3 keeps the NUL in the set; a plain literal would end at it.
    return v.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Example: a value of a blank, x and a line feed becomes a quote, the blank, x, a backslash, n and
// a closing quote; the blank is kept because the quotes protect it.
std::string EncodeValue(std::string_view v) {
    if (!NeedsQuotes(v)) return std::string(v);
    std::string out;
    out.reserve(v.size() + 8);
    out += '"';
    for (char c : v) {
        const auto* e = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                     [c](const auto& esc) { return esc.first == c; });
        if (e != std::end(kEscapes))
            out += '\\', out += e->second;
        else
            out += c;
    }
    out += '"';
    return out;
}

std::optional<std::string> DecodeValue(std::string_view v) {
    // Text that does not both open and close with a quote is taken verbatim, so a lone quote
    // character stays a one-character value.
    if (v.size() < 2 || v.front() != '"' || v.back() != '"') return std::string(v);
    v = v.substr(1, v.size() - 2);
    std::string out;
    out.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        // An unescaped quote inside, a backslash at the very end, or an unknown escape letter such
        // as t makes the whole value malformed.
        if (v[i] == '"') return std::nullopt;
        if (v[i] != '\\') {
            out += v[i];
            continue;
        }
        if (++i == v.size()) return std::nullopt;
        const char letter = v[i];
        const auto* e = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                     [letter](const auto& esc) { return esc.second == letter; });
        if (e == std::end(kEscapes)) return std::nullopt;
        out += e->first;
    }
    return out;
}

} // namespace

std::optional<IniText> IniText::Parse(std::string_view bytes, const IniDialect& dialect,
                                      IniSyntaxError& error) {
    IniText ini(dialect);
    const bool strict = dialect.Strict;
    // Any CRLF makes every line CRLF on writing; a text with no LF at all, empty or a single line,
    // gets the dialect's break.
    if (bytes.find("\r\n") != std::string_view::npos)
        ini.eol_ = "\r\n";
    else if (bytes.find('\n') != std::string_view::npos)
        ini.eol_ = "\n";
    else
        ini.eol_ = dialect.NewFileEol;
    auto fail = [&](std::size_t number, const char* what) {
        error = IniSyntaxError{number, what};
        return std::nullopt;
    };
    bool inSection = false;
    std::size_t pos = 0, number = 0;
    // A last line without a break is still read, and a text ending in LF yields no empty extra
    // line; number counts from 1 for error reports.
    while (pos < bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos) end = bytes.size();
        ++number;
        Line line;
        line.Raw = bytes.substr(pos, end - pos);
        if (!line.Raw.empty() && line.Raw.back() == '\r') line.Raw.pop_back();
        pos = end + 1;
        if (strict && line.Raw.find('\0') != std::string::npos)
            return fail(number, "the line holds a NUL byte");
        const std::string_view t = Trim(line.Raw);
        // Strict takes any line starting with [ as a head and then rejects [x or [], while the
        // lenient form needs both brackets, so there [x falls through to the entry test.
        const bool section = strict ? !t.empty() && t.front() == '['
                                    : t.size() >= 2 && t.front() == '[' && t.back() == ']';
        if (section) {
            if (strict && (t.back() != ']' || t.size() < 3))
                return fail(number, "a section line must read \"[name]\"");
            line.Kind = Line::Head;
            line.Name = Trim(t.substr(1, t.size() - 2));
            inSection = true;
        } else if (!t.empty() && dialect.CommentStarts.find(t.front()) == std::string_view::npos) {
            const std::size_t eq = t.find('=');
            // In the lenient form a line like =v is an entry with an empty name; strict sends it
            // to the error below.
            if (eq != std::string_view::npos && (!strict || !Trim(t.substr(0, eq)).empty())) {
                if (strict && !inSection)
                    return fail(number, "a value stands before the first section");
                const std::string_view raw = Trim(t.substr(eq + 1));
                std::string value(raw);
                if (strict) {
                    // Only strict decodes; the lenient form keeps quotes and backslashes as
                    // written.
                    auto decoded = DecodeValue(raw);
                    if (!decoded) return fail(number, "the quoted value is malformed");
                    value = std::move(*decoded);
                }
                line.Kind = Line::Entry;
                line.Name = Trim(t.substr(0, eq));
                line.Value = std::move(value);
            } else if (strict) {
                return fail(number, "expected \"name=value\", \"[section]\" or a comment");
            }
        }
        // Every line is kept, blank, comment and unread ones too, so Text reproduces them.
        ini.lines_.push_back(std::move(line));
    }
    return ini;
}

std::size_t IniText::FindKey(std::string_view section, std::string_view key) const {
    bool in = false;
    // All sections of that name are searched in file order; the first matching key wins.
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        if (l.Kind == Line::Head)
            in = EqualsNoCase(l.Name, section);
        else if (in && l.Kind == Line::Entry && EqualsNoCase(l.Name, key))
            return i;
    }
    return std::string::npos;
}

std::optional<std::string> IniText::Find(std::string_view section, std::string_view key) const {
    const std::size_t at = FindKey(section, key);
    if (at == std::string::npos) return std::nullopt;
    return lines_[at].Value;
}

std::vector<std::pair<std::string, std::string>> IniText::Section(std::string_view section) const {
    std::vector<std::pair<std::string, std::string>> entries;
    bool in = false;
    for (const Line& l : lines_) {
        if (l.Kind == Line::Head)
            in = EqualsNoCase(l.Name, section);
        else if (in && l.Kind == Line::Entry)
            entries.emplace_back(l.Name, l.Value);
    }
    return entries;
}

std::string IniText::KeyLine(std::string_view key, std::string_view value) const {
    std::string line(key);
    line += '=';
    line += dialect_->Strict ? EncodeValue(value) : std::string(value);
    return line;
}

bool IniText::Set(std::string_view section, std::string_view key, std::string_view value) {
    if (const std::size_t found = FindKey(section, key); found != std::string::npos) {
        Line& l = lines_[found];
        // Without KeepKeySpelling, setting foo over Foo with the same value still rewrites the
        // line as foo and reports a change.
        if (!dialect_->KeepKeySpelling) {
            if (l.Value == value && l.Name == key) return false;
            l.Name = key;
        } else if (l.Value == value) {
            return false;
        }
        // Only this line is rebuilt, losing any spacing it had around the equals sign.
        l.Raw = KeyLine(l.Name, value);
        l.Value = value;
        return true;
    }
    Line fresh;
    fresh.Kind = Line::Entry;
    fresh.Raw = KeyLine(key, value);
    fresh.Name = key;
    fresh.Value = value;
    // After the last non-blank line of the first section of that name.
    std::size_t at = std::string::npos;
    bool in = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        if (l.Kind == Line::Head) {
            // Example: in [A], x=1, a blank line, [B], a new key for A goes at index 2, before the
            // blank line; an empty section takes it right after its head.
            if (in) break; // only the first section of this name grows
            in = EqualsNoCase(l.Name, section);
            if (in) at = i + 1;
        } else if (in && !Trim(l.Raw).empty()) {
            at = i + 1;
        }
    }
    if (at != std::string::npos) {
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(fresh));
        return true;
    }
    if (dialect_->BlankLineBeforeNewSection && !lines_.empty() && !Trim(lines_.back().Raw).empty())
        lines_.push_back({});
    Line head;
    head.Kind = Line::Head;
    head.Raw += '[';
    head.Raw += section;
    head.Raw += ']';
    head.Name = section;
    lines_.push_back(std::move(head));
    lines_.push_back(std::move(fresh));
    return true;
}

std::string IniText::Text() const {
    std::string out;
    for (const Line& l : lines_) {
        // Every line, the last included, is followed by the break, so a text read without a final
        // break gains one.
        out += l.Raw;
        out += eol_;
    }
    return out;
}

} // namespace tnwk
