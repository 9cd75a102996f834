/*
 * Checks the bytes of a template file before it joins a project: they must be a VB form or class
 * module carrying the expected name, or error 5 is raised naming the file and, where one applies,
 * the line. Both public checks hand their kind and name to one line-by-line scan. The scan moves
 * through three states: the VERSION line, then for a form its "Begin VB.Form" line, then the
 * VB_Name attribute. It stops at the first VB_Name attribute.
 */
#include "generator/SupportFormTemplate.h"

#include "shell/runtime/AsciiCase.h"
#include "shell/runtime/Err.h"
#include "shell/runtime/Trim.h"

#include <string>
#include <vector>

namespace tnwk {

namespace {

// The blank-separated words of a line.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    for (std::size_t at = 0; at < line.size();) {
        // Runs of blanks and tabs are skipped, so "Begin  VB.Form\tfrmErrMn" gives three words and
        // an all-blank line gives none.
        const std::size_t begin = line.find_first_not_of(" \t", at);
        if (begin == std::string_view::npos) break;
        std::size_t end = line.find_first_of(" \t", begin);
        if (end == std::string_view::npos) end = line.size();
        words.push_back(line.substr(begin, end - begin));
        at = end;
    }
    return words;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    // The size test comes first, so a string shorter than the prefix is false without any
    // comparison.
    return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

} // namespace

namespace {

// The checks both templates share: no NUL byte, the VERSION line first, then
// (for a form) its designer block, and the VB_Name attribute with `name`.
void CheckTemplate(const Text& file, std::string_view bytes, std::string_view name, bool form) {
    const std::string what = form ? "the VB form " : "the VB class module ";
    const auto fail = [&](long line, const std::string& why) {
        // Built by appending: GCC 12's -Wrestrict takes "(" + std::string&&
        // for an overlapping copy in optimised builds.
        Text message = file;
        if (line > 0) {
            message += '(';
            message += std::to_string(line);
            message += ')';
        }
        message += ": the support form's template is not ";
        message += what;
        message += name;
        message += " (";
        message += why;
        message += "); nothing was changed. Install Tarnwick again to restore it.";
        RaiseError(5, {}, message);
    };
    if (bytes.find('\0') != std::string_view::npos) {
        long line = 1;
        for (char c : bytes.substr(0, bytes.find('\0')))
            line += c == '\n';
        fail(line, "it holds a NUL byte");
    }
    const std::string quoted = "\"" + std::string(name) + "\"";
    // A class module has no designer block, so designer starts true and that state is never
    // entered.
    bool version = false, designer = !form, named = false;
    long number = 0;
    // The bound "at <= size" lets a last line without a newline be read; after a final newline one
    // empty line is read.
    for (std::size_t at = 0; at <= bytes.size() && !named;) {
        std::size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos) end = bytes.size();
        const std::string_view line = TrimLine(bytes.substr(at, end - at));
        at = end + 1;
        ++number;
        if (!version) {
            const std::string_view expected = form ? "VERSION 5.00" : "VERSION 1.0 CLASS";
            // The first line, blank or not, must equal the VERSION text exactly once TrimLine has
            // run.
            if (line != expected)
                fail(number, "a " + std::string(form ? "form" : "class") + " file begins with " +
                                 std::string(expected));
            version = true;
        } else if (!designer) {
            // Between the version and the form's block only the controls'
            // libraries ("Object = ...") may stand.
            if (line.empty() || StartsWithNoCase(line, "Object ")) continue;
            const std::vector<std::string_view> words = Words(line);
            if (words.size() != 3 || !EqualsNoCase(words[0], "Begin") ||
                !EqualsNoCase(words[1], "VB.Form") || !EqualsNoCase(words[2], name))
                fail(number, "expected Begin VB.Form " + std::string(name));
            designer = true;
        } else if (StartsWithNoCase(line, "Attribute VB_Name")) {
            const std::vector<std::string_view> words = Words(line);
            // The "=" must stand as its own word, and the value is compared with its quotes:
            // `Attribute VB_Name = "frmErrMn"` gives four words.
            if (words.size() != 4 || words[2] != "=" || !EqualsNoCase(words[3], quoted))
                fail(number, "expected Attribute VB_Name = " + quoted);
            named = true;
        }
    }
    if (!named) fail(0, "it has no Attribute VB_Name = " + quoted + " line");
}

} // namespace

void CheckSupportFormTemplate(const Text& file, std::string_view bytes) {
    CheckTemplate(file, bytes, "frmErrMn", true);
}

void CheckSupportClassTemplate(const Text& file, std::string_view bytes, std::string_view name) {
    CheckTemplate(file, bytes, name, false);
}

} // namespace tnwk
