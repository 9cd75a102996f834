// Physical lines of a text file as bytes, each with the line ending it had,
// so that a file can be written back byte for byte.
#pragma once

#include "shell/runtime/Trim.h" // Trim, which Unquote applies

#include <cstdint>
#include <cstring>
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

// The lines of a text one at a time, split as SplitLines splits them: for a
// reader that needs only the first lines of a large text.
class LineCursor {
public:
    explicit LineCursor(std::string_view bytes) : bytes_(bytes), lf_(Find('\n', 0, bytes.size())) {}
    // The next line; false after the last.
    bool Next(LineView& line) {
        const size_t n = bytes_.size();
        if (pos_ >= n) return false;
        if (lf_ < pos_) lf_ = Find('\n', pos_, n);
        const size_t end = Find('\r', pos_, lf_);
        if (end == n) {
            line = LineView{bytes_.substr(pos_), Eol::None};
            pos_ = n;
            return true;
        }
        Eol eol = Eol::LF;
        size_t next = end + 1;
        if (bytes_[end] == '\r') {
            eol = next < n && bytes_[next] == '\n' ? Eol::CRLF : Eol::CR;
            if (eol == Eol::CRLF) ++next;
        }
        line = LineView{bytes_.substr(pos_, end - pos_), eol};
        pos_ = next;
        return true;
    }

private:
    // The first c in [from, to), or `to` when there is none.
    size_t Find(char c, size_t from, size_t to) const {
        const void* at = from < to ? std::memchr(bytes_.data() + from, c, to - from) : nullptr;
        return at ? static_cast<size_t>(static_cast<const char*>(at) - bytes_.data()) : to;
    }

    std::string_view bytes_;
    size_t pos_ = 0;
    // The next LF at or after pos_ (the size when there is none), found once
    // for the lines before it that end in a lone CR.
    size_t lf_;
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
