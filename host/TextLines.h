// Physical lines of a text file as bytes, each with the line ending it had,
// so that a file can be written back byte for byte.
#pragma once

#include "shell/runtime/Trim.h" // Trim, which Unquote applies

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tnwk::host {

enum class Eol : std::uint8_t {
    None, // the file's last line, without a line ending
    LF,
    CRLF,
    CR, // a lone CR, as some old editors and Mac tools wrote
};

std::string_view EolBytes(Eol eol);

struct RawLine {
    std::string Text;
    Eol Ending = Eol::CRLF;
};

// A line of a text that the caller keeps alive.
struct LineView {
    std::string_view Text;
    Eol Ending = Eol::CRLF;
};

// Splits at CR LF, LF and a lone CR, each line keeping the ending it had. An
// empty input has no lines; an input that ends in a line ending has no empty
// last line.
std::vector<RawLine> SplitLines(std::string_view bytes);
// The same lines as views into `bytes`.
std::vector<LineView> SplitLineViews(std::string_view bytes);

// The ending most lines use (CR LF on a tie or when there is none).
Eol DominantEol(const std::vector<RawLine>& lines);
Eol DominantEol(const std::vector<LineView>& lines);

// Splits text handed to InsertLines/ReplaceLine: CR LF, LF and a lone CR all
// separate lines. "" is one empty line, and a trailing separator leaves an
// empty last line.
std::vector<std::string> SplitInsertedText(std::string_view text);
// The same pieces as views into `text`.
std::vector<std::string_view> SplitInsertedTextViews(std::string_view text);
// The same into `out` (emptied first), which keeps its storage for the next call.
void SplitInsertedTextViews(std::string_view text, std::vector<std::string_view>& out);

void AppendLine(std::string& out, const RawLine& line);

// Trimmed, and without one pair of enclosing double quotes.
std::string Unquote(std::string_view s);

} // namespace tnwk::host
