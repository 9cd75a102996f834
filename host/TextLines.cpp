/*
 * Splits text into physical lines that keep their endings, and writes them back. SplitLineViews
 * drives LineCursor over the bytes, SplitLines copies those views into owned strings, and
 * AppendLine adds each line's own ending through EolBytes, so splitting and appending reproduces
 * the input. SplitInsertedTextViews splits separately and differs at the edges: an empty input, or
 * one ending in a separator, yields an empty last piece. DominantEol counts the endings to pick
 * one for new lines.
 */
#include "host/TextLines.h"

#include <algorithm>
#include <cstring>

namespace tnwk::host {

std::string_view EolBytes(Eol eol) {
    switch (eol) {
    case Eol::LF:
        return "\n";
    case Eol::CRLF:
        return "\r\n";
    case Eol::CR:
        return "\r";
    case Eol::None:
        break;
    }
    return {};
}

namespace {
// The first c in s[from, to), or `to` when there is none.
size_t FindIn(std::string_view s, char c, size_t from, size_t to) {
    const void* at = from < to ? std::memchr(s.data() + from, c, to - from) : nullptr;
    return at ? static_cast<size_t>(static_cast<const char*>(at) - s.data()) : to;
}
} // namespace

std::vector<LineView> SplitLineViews(std::string_view bytes) {
    std::vector<LineView> lines;
    // One slot per LF plus one fits LF and CRLF files exactly; a file with lone CRs has more
    // lines, and the vector grows past this.
    lines.reserve(static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    LineCursor cursor(bytes);
    for (LineView line; cursor.Next(line);)
        lines.push_back(line);
    return lines;
}

std::vector<RawLine> SplitLines(std::string_view bytes) {
    std::vector<RawLine> lines;
    const std::vector<LineView> views = SplitLineViews(bytes);
    lines.reserve(views.size());
    for (const LineView& v : views)
        lines.push_back(RawLine{std::string(v.Text), v.Ending});
    return lines;
}

namespace {

// Example: endings LF, LF, CRLF, None give lf=2 and crlf=1, so LF. CR wins only by beating both
// other counts strictly, and an LF/CRLF tie goes to CRLF, as does a list whose only ending is
// None.
template <class Line> Eol DominantOf(const std::vector<Line>& lines) {
    size_t lf = 0, crlf = 0, cr = 0;
    for (const Line& l : lines) {
        if (l.Ending == Eol::LF) ++lf;
        if (l.Ending == Eol::CRLF) ++crlf;
        if (l.Ending == Eol::CR) ++cr;
    }
    if (cr > lf && cr > crlf) return Eol::CR;
    return lf > crlf ? Eol::LF : Eol::CRLF;
}

} // namespace

Eol DominantEol(const std::vector<RawLine>& lines) {
    return DominantOf(lines);
}

Eol DominantEol(const std::vector<LineView>& lines) {
    return DominantOf(lines);
}

std::vector<std::string> SplitInsertedText(std::string_view text) {
    std::vector<std::string> out;
    for (std::string_view piece : SplitInsertedTextViews(text))
        out.emplace_back(piece);
    return out;
}

std::vector<std::string_view> SplitInsertedTextViews(std::string_view text) {
    std::vector<std::string_view> out;
    SplitInsertedTextViews(text, out);
    return out;
}

void SplitInsertedTextViews(std::string_view text, std::vector<std::string_view>& out) {
    out.clear();
    const size_t n = text.size();
    // The next CR and the next LF at or after a position (n for none), each
    // searched again only once the scan has passed it.
    size_t start = 0, cr = FindIn(text, '\r', 0, n), lf = FindIn(text, '\n', 0, n);
    // Each pass cuts at the nearer separator. cr and lf are searched again only once start has
    // passed them, so the text is scanned once overall.
    for (size_t i; (i = std::min(cr, lf)) < n;) {
        out.emplace_back(text.substr(start, i - start));
        // A CR directly followed by LF is one separator. Example "a\r\nb": cr=1 and lf=2 give the
        // piece "a", i moves to 2, start becomes 3, and the last piece is "b".
        if (i == cr && i + 1 < n && lf == i + 1) ++i;
        start = i + 1;
        if (cr < start) cr = FindIn(text, '\r', start, n);
        if (lf < start) lf = FindIn(text, '\n', start, n);
    }
    // The text after the last separator is always pushed, so "" gives one empty piece and "a\n"
    // gives "a" and "".
    out.emplace_back(text.substr(start));
}

void AppendLine(std::string& out, const RawLine& line) {
    out += line.Text;
    out += EolBytes(line.Ending);
}

std::string Unquote(std::string_view s) {
    std::string t(Trim(s));
    // The quotes are checked after trimming, and the size test keeps a lone `"` unchanged.
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"') return t.substr(1, t.size() - 2);
    return t;
}

} // namespace tnwk::host
