#include "host/TextLines.h"

#include <algorithm>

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

std::vector<LineView> SplitLineViews(std::string_view bytes) {
    std::vector<LineView> lines;
    lines.reserve(static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    const char* const data = bytes.data();
    const size_t n = bytes.size();
    size_t pos = 0;
    while (pos < n) {
        size_t end = pos;
        while (end < n && data[end] != '\n' && data[end] != '\r')
            ++end;
        if (end == n) {
            lines.push_back(LineView{bytes.substr(pos), Eol::None});
            break;
        }
        Eol eol = Eol::LF;
        size_t next = end + 1;
        if (data[end] == '\r') {
            eol = next < n && data[next] == '\n' ? Eol::CRLF : Eol::CR;
            if (eol == Eol::CRLF) ++next;
        }
        lines.push_back(LineView{bytes.substr(pos, end - pos), eol});
        pos = next;
    }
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
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        out.emplace_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    out.emplace_back(text.substr(start));
    return out;
}

void AppendLine(std::string& out, const RawLine& line) {
    out += line.Text;
    out += EolBytes(line.Ending);
}

std::string Unquote(std::string_view s) {
    std::string t(Trim(s));
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"') return t.substr(1, t.size() - 2);
    return t;
}

} // namespace tnwk::host
