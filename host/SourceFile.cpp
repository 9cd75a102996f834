/*
 * Splits a component file's bytes into a header, kept as raw lines with their endings, and a code
 * module whose lines are views into the shared bytes, and writes the two back together. One
 * template finds the header's length, either over all lines split up front (Parse) or over lines
 * split only as they are asked for (ParseHeader). The cached whole_ bytes stay valid while the
 * code's version equals wholeVersion_. SetName and RenameSidecarReferences edit the header, so
 * they drop that cache.
 */
#include "host/SourceFile.h"

#include "shell/runtime/AsciiCase.h"
#include "shell/runtime/Err.h"

namespace tnwk::host {

// Leading spaces and tabs are skipped, and the word ends at the first non-identifier character. So
// "Begin VB.Form" gives "Begin", and a line that starts with a symbol gives an empty view.
std::string_view FirstWord(std::string_view line) {
    size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    size_t j = i;
    while (j < line.size() && basic::IsIdentChar(static_cast<unsigned char>(line[j])))
        ++j;
    return line.substr(i, j - i);
}

namespace {

bool StartsWithWord(std::string_view line, std::string_view word) {
    return EqualsNoCase(FirstWord(line), word);
}

bool IsHeaderAttribute(std::string_view line) {
    // There must be at least one character after "attribute ", so a bare "Attribute " line does
    // not count as a header attribute. The comparison ignores case.
    return line.size() > 10 && EqualsNoCase(line.substr(0, 10), "attribute ");
}

// Splits "Begin VB.Form frmMain " into its class and name words.
bool BeginLineParts(std::string_view line, size_t& classAt, size_t& classLen, size_t& nameAt,
                    size_t& nameLen) {
    auto skip = [&](size_t i) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        return i;
    };
    auto word = [&](size_t i) {
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        return i;
    };
    // The first word (Begin) is skipped. Here a word ends only at a blank, unlike in FirstWord, so
    // "VB.Form" stays one word. Example: "Begin VB.Form frmMain " gives classAt 6, classLen 7,
    // nameAt 14 and nameLen 7.
    size_t b = skip(0), e = word(b);
    classAt = skip(e);
    size_t ce = word(classAt);
    classLen = ce - classAt;
    nameAt = skip(ce);
    nameLen = word(nameAt) - nameAt;
    // A line with fewer than three words fails, and the callers then return empty or leave the
    // text as it is.
    return classLen > 0 && nameLen > 0;
}

} // namespace

SourceFile SourceFile::Parse(std::string_view bytes, const std::string& displayName) {
    return Parse(std::make_shared<const std::string>(bytes), displayName);
}

SourceFile SourceFile::Parse(std::shared_ptr<const std::string> bytes,
                             const std::string& displayName) {
    return NamingOutOfMemory(displayName,
                             [&] { return ParseNamed(std::move(bytes), displayName); });
}

namespace {

// Lines split before the header is read: all of a file's.
struct SplitText {
    const std::vector<LineView>& Lines;
    bool Has(size_t i) const { return i < Lines.size(); }
    std::string_view Text(size_t i) const { return Lines[i].Text; }
};

// Lines split as the header reading asks for them, so that reading a header
// costs the header, not the file.
class LinesOnDemand {
public:
    explicit LinesOnDemand(std::string_view bytes) : cursor_(bytes) {}
    bool Has(size_t i) {
        // Lines are split only until index i exists. Past the end of the bytes it returns false,
        // with every line already split.
        for (LineView line; lines_.size() <= i && cursor_.Next(line);)
            lines_.push_back(line);
        return i < lines_.size();
    }
    std::string_view Text(size_t i) const { return lines_[i].Text; }
    const std::vector<LineView>& Lines() const { return lines_; }

private:
    LineCursor cursor_;
    std::vector<LineView> lines_;
};

// How many lines the header takes: the VERSION line, OBJECT lines, the
// designer block and the Attribute lines; `designerBegin` is set to the index
// of the designer's Begin line, if there is one.
template <class Lines>
size_t HeaderLineCount(Lines& lines, const std::string& displayName, long& designerBegin) {
    size_t i = 0;
    // Only a file that opens with VERSION can have OBJECT lines and a designer block. Otherwise
    // the header is just its leading Attribute lines.
    if (lines.Has(i) && StartsWithWord(lines.Text(i), "version")) {
        ++i;
        while (lines.Has(i) && StartsWithWord(lines.Text(i), "object"))
            ++i;
        if (lines.Has(i) && StartsWithWord(lines.Text(i), "begin")) {
            const size_t begin = i;
            designerBegin = static_cast<long>(i);
            long depth = 0;
            // Begin and BeginProperty nest with End and EndProperty. The loop stops on the line
            // that brings the depth back to zero, so for Begin, Begin, End, End it stops on the
            // fourth line.
            for (; lines.Has(i); ++i) {
                std::string_view w = FirstWord(lines.Text(i));
                if (EqualsNoCase(w, "begin") || EqualsNoCase(w, "beginproperty"))
                    ++depth;
                else if (EqualsNoCase(w, "end") || EqualsNoCase(w, "endproperty"))
                    --depth;
                if (depth == 0) break;
            }
            // If the lines run out before the depth returns to zero, error 321 is raised with the
            // 1-based number of the Begin line.
            if (!lines.Has(i))
                RaiseError(321, {},
                           displayName + "(" + std::to_string(begin + 1) + "): the block \"" +
                               std::string(lines.Text(begin)) + "\" has no matching End");
            // Steps past the matching End, so that line counts as header too.
            ++i;
        }
    }
    while (lines.Has(i) && IsHeaderAttribute(lines.Text(i))) {
        bool atStart = true;
        // An Attribute line can carry on over the physical lines after it. Lines are taken until
        // ScanPhysicalLine returns Carry::None, or until the file ends.
        Carry c = ScanPhysicalLine(lines.Text(i), Carry::None, atStart);
        ++i;
        while (c != Carry::None && lines.Has(i))
            c = ScanPhysicalLine(lines.Text(i++), c, atStart);
    }
    return i;
}

} // namespace

SourceFile SourceFile::ParseNamed(std::shared_ptr<const std::string> bytes,
                                  const std::string& displayName) {
    std::vector<LineView> lines = SplitLineViews(*bytes);
    // The dominant ending is judged over all lines, the header's included, before the header is
    // cut off.
    const Eol dominant = DominantEol(lines);
    SourceFile f;
    SplitText split{lines};
    const size_t i = HeaderLineCount(split, displayName, f.designerBegin_);
    f.header_.reserve(i);
    for (size_t k = 0; k < i; ++k)
        f.header_.push_back(RawLine{std::string(lines[k].Text), lines[k].Ending});
    // The header keeps its own copies of its text, so only the body's views reach the code module.
    lines.erase(lines.begin(), lines.begin() + static_cast<long>(i));
    // The cache is the input itself, at the fresh code's version. Until the code changes,
    // SerializeShared returns this very string.
    f.whole_ = bytes;
    f.code_ = ModuleText::FromBody(std::move(bytes), lines, dominant);
    f.wholeVersion_ = f.code_.Version();
    return f;
}

SourceFile SourceFile::ParseHeader(std::string_view bytes, const std::string& displayName) {
    return NamingOutOfMemory(displayName, [&] {
        LinesOnDemand lines(bytes);
        SourceFile f;
        // No code module is built: code_ stays default and whole_ stays null.
        const size_t n = HeaderLineCount(lines, displayName, f.designerBegin_);
        f.header_.reserve(n);
        for (size_t k = 0; k < n; ++k)
            f.header_.push_back(
                RawLine{std::string(lines.Lines()[k].Text), lines.Lines()[k].Ending});
        return f;
    });
}

Eol SourceFile::HeaderEnding(size_t i) const {
    const Eol e = header_[i].Ending;
    // Code added after a header that ended the file needs a line break first.
    if (e == Eol::None && i + 1 == header_.size() && code_.CountOfLines() > 0)
        return code_.DominantEnding();
    return e;
}

size_t SourceFile::HeaderSize() const {
    size_t size = 0;
    for (size_t i = 0; i < header_.size(); ++i)
        size += header_[i].Text.size() + EolBytes(HeaderEnding(i)).size();
    return size;
}

std::shared_ptr<const std::string>
SourceFile::SerializeShared(const std::shared_ptr<const std::string>& unchanged) {
    // Rebuilt when nothing is cached or the code changed since. Rebase, given the header's byte
    // length, moves the code's lines into the new bytes.
    if (!whole_ || code_.Version() != wholeVersion_) {
        whole_ = std::make_shared<const std::string>(Serialize());
        code_.Rebase(whole_, HeaderSize());
        wholeVersion_ = code_.Version();
    }
    // The pointer check comes first, which skips the byte comparison when that string is already
    // the one held.
    if (unchanged && unchanged != whole_ && *unchanged == *whole_) {
        // The same bytes as the file's: the code moves into those, held once.
        whole_ = unchanged;
        code_.Rebase(whole_, HeaderSize());
    }
    return whole_;
}

std::string SourceFile::Serialize() const {
    std::string out;
    for (size_t i = 0; i < header_.size(); ++i) {
        out += header_[i].Text;
        out += EolBytes(HeaderEnding(i));
    }
    code_.AppendTo(out);
    return out;
}

std::string SourceFile::AttributeName() const {
    // The first VB_Name attribute that has two quotes wins. Its value runs from the first quote to
    // the last one on the line, so quotes inside it stay.
    for (const RawLine& l : header_) {
        std::string_view t = l.Text;
        if (!IsHeaderAttribute(t)) continue;
        std::string_view rest = t.substr(10);
        size_t k = rest.find_first_not_of(" \t");
        if (k == std::string_view::npos || !EqualsNoCase(FirstWord(rest.substr(k)), "vb_name"))
            continue;
        size_t q1 = t.find('"'), q2 = t.rfind('"');
        if (q1 != std::string_view::npos && q2 > q1)
            return std::string(t.substr(q1 + 1, q2 - q1 - 1));
    }
    return {};
}

std::string SourceFile::DesignerClass() const {
    // A negative index means parsing found no designer block.
    if (designerBegin_ < 0) return {};
    size_t ca, cl, na, nl;
    const std::string& t = header_[static_cast<size_t>(designerBegin_)].Text;
    return BeginLineParts(t, ca, cl, na, nl) ? t.substr(ca, cl) : std::string();
}

std::string SourceFile::DesignerName() const {
    if (designerBegin_ < 0) return {};
    size_t ca, cl, na, nl;
    const std::string& t = header_[static_cast<size_t>(designerBegin_)].Text;
    return BeginLineParts(t, ca, cl, na, nl) ? t.substr(na, nl) : std::string();
}

void SourceFile::SetName(std::string_view name) {
    // Header edits do not change the code's version, so without this reset SerializeShared would
    // still return the bytes with the old name.
    whole_.reset();
    for (RawLine& l : header_) {
        std::string& t = l.Text;
        if (!IsHeaderAttribute(t)) continue;
        std::string_view rest = std::string_view(t).substr(10);
        size_t k = rest.find_first_not_of(" \t");
        if (k == std::string_view::npos || !EqualsNoCase(FirstWord(rest.substr(k)), "vb_name"))
            continue;
        size_t q1 = t.find('"'), q2 = t.rfind('"');
        // Every VB_Name attribute is renamed, not only the first.
        if (q1 != std::string::npos && q2 > q1) t.replace(q1 + 1, q2 - q1 - 1, name);
    }
    if (designerBegin_ >= 0) {
        std::string& t = header_[static_cast<size_t>(designerBegin_)].Text;
        size_t ca, cl, na, nl;
        // Only the name word of the Begin line is replaced; the class word stays.
        if (BeginLineParts(t, ca, cl, na, nl)) t.replace(na, nl, name);
    }
}

void SourceFile::RenameSidecarReferences(std::string_view oldName, std::string_view newName) {
    // Files without a designer block are left untouched and keep their cache.
    if (designerBegin_ < 0) return;
    whole_.reset();
    std::string quoted = "\"";
    quoted += LowerAscii(oldName);
    quoted += '"';
    for (RawLine& l : header_) {
        std::string folded = LowerAscii(l.Text);
        size_t at = 0;
        // Matching works on a lowercased copy, so it ignores case and hits only the whole quoted
        // name. The copy is folded again after each replace because the lengths may differ. The
        // search then resumes past the new name and its two quotes.
        while ((at = folded.find(quoted, at)) != std::string::npos) {
            l.Text.replace(at + 1, oldName.size(), newName);
            folded = LowerAscii(l.Text);
            at += newName.size() + 2;
        }
    }
}

} // namespace tnwk::host
