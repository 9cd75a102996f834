#include "host/ModuleText.h"

#include "shell/runtime/AsciiCase.h"
#include "shell/runtime/Err.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <stdexcept>
#include <unordered_set>

namespace tnwk::host {

using vbide::vbext_ProcKind;

struct ModuleText::Region {
    std::vector<CodeLine> Lines;
    std::string Name; // as spelled in the header; empty for the declarations
    std::string Key;  // Name folded
    vbext_ProcKind Kind = vbide::vbext_pk_Proc;
    long Header = -1;         // index of the header's first line; -1 for the declarations
    long DeclEnd = -1;        // index of the declaration's last line
    long End = -1;            // index of the End statement's first line; -1 when there is none
    bool Conditional = false; // an #If branch line stands above the header, or alternatives
    size_t Pos = 0;           // index in regions_

    bool IsProc() const { return Header >= 0; }
};

struct ModuleText::DeclScan {
    struct Declare {
        long Line;  // first line of the statement
        long Count; // its physical lines
    };
    std::unordered_map<std::string, Declare> Declares; // by folded name; the first one wins
    std::vector<MemberInfo> Members;
    unsigned long long Version = 0;
};

namespace {

// Where the declarations section ends (R2), in one place: the statements that
// count as declarative. Comments, blank lines and directives do not.
bool EndsDeclarations(StmtClass c) {
    return c == StmtClass::Code || c == StmtClass::End;
}

std::string IndexKey(std::string_view foldedName, vbext_ProcKind kind) {
    std::string k(foldedName);
    k += '\x01';
    k += static_cast<char>('0' + kind);
    return k;
}

bool IsAttributeLine(std::string_view text) {
    return text.size() > 10 && EqualsNoCase(text.substr(0, 9), "attribute") &&
           (text[9] == ' ' || text[9] == '\t');
}

// The code text of the statement that starts at `head` (continued lines
// joined by a space); sets `next` to one past its last line.
std::string StatementCode(const std::vector<CodeLine>& lines, size_t head, Carry in, size_t& next) {
    std::string code;
    bool atStart = true;
    Carry carry = in;
    size_t i = head;
    do {
        carry = ScanPhysicalLine(lines[i].Text(), carry, atStart, &code);
        if (carry == Carry::Code) code += ' ';
        ++i;
    } while (carry != Carry::None && i < lines.size());
    next = i;
    return code;
}

// Conditional-compilation lines decide whether two headers are one procedure.
bool IsBranchDirective(const CodeLine& l) {
    return l.Class == StmtClass::Directive && l.Directive != DirectiveKind::Other;
}

// Re-derives the lexical state of the statement that starts at `head`, given
// what the line above carries into it; returns one past its last line. Sets
// `structural` when a header, End or branch directive is involved, before or after.
// `scratch` is passed in so that a run of statements shares its buffers.
size_t ClassifyStatement(std::vector<CodeLine>& lines, size_t head, Carry in, bool& structural,
                         StatementScratch& scratch) {
    std::string& code = scratch.Code;
    code.clear();
    bool atStart = true;
    Carry carry = in;
    size_t i = head;
    do {
        CodeLine& l = lines[i];
        l.In = carry;
        carry = ScanPhysicalLine(l.Text(), carry, atStart, &code);
        l.Out = carry;
        if (carry == Carry::Code) code += ' ';
        if (i != head) {
            if (IsStructural(l.Class) || IsBranchDirective(l)) structural = true;
            l.Class = StmtClass::Cont;
            l.Directive = DirectiveKind::None;
        }
        ++i;
    } while (carry != Carry::None && i < lines.size());
    CodeLine& h = lines[head];
    DirectiveKind d = DirectiveKind::None;
    StmtClass c = ClassifyCode(code, &d, nullptr, &scratch.Tokens);
    if (IsStructural(c) || IsStructural(h.Class) || IsBranchDirective(h)) structural = true;
    h.Class = c;
    h.Directive = d;
    if (IsBranchDirective(h)) structural = true;
    return i;
}

void ClassifyAll(std::vector<CodeLine>& lines, size_t from, Carry in, StatementScratch& scratch) {
    bool ignored = false;
    size_t i = from;
    while (i < lines.size()) {
        size_t next = ClassifyStatement(lines, i, in, ignored, scratch);
        in = lines[next - 1].Out;
        i = next;
    }
}

size_t NextHead(const std::vector<CodeLine>& lines, size_t head) {
    size_t i = head + 1;
    while (i < lines.size() && lines[i].Class == StmtClass::Cont)
        ++i;
    return i;
}

bool IsHeaderClass(StmtClass c) {
    return c == StmtClass::Header || c == StmtClass::HeaderEnd;
}

HeaderInfo HeaderOf(const std::vector<CodeLine>& lines, size_t head, StatementScratch& scratch) {
    size_t next = 0;
    const std::string code = StatementCode(lines, head, lines[head].In, next);
    HeaderInfo info;
    ClassifyCode(code, nullptr, &info, &scratch.Tokens);
    return info;
}

// The regions that a run of lines parses into (indices into the run).
struct RegionPlan {
    size_t Begin = 0, EndExcl = 0;
    long Header = -1, DeclEnd = -1, End = -1; // relative to Begin
    bool Conditional = false;
    HeaderInfo Info;
};

struct WindowPlan {
    std::vector<RegionPlan> Regions;
    bool OpenEnd = false; // the last region's extent depends on lines after the run
    bool HasProc = false;
};

// Parses a run of classified lines into regions (R2, R3). When `startsModule`
// the first region is the declarations section.
WindowPlan ParseWindow(const std::vector<CodeLine>& lines, bool startsModule,
                       StatementScratch& scratch) {
    WindowPlan plan;
    const size_t n = lines.size();
    size_t i = 0;
    if (startsModule) {
        size_t declEnd = 0, s = 0;
        for (; s < n; s = NextHead(lines, s)) {
            if (IsHeaderClass(lines[s].Class)) break;
            if (EndsDeclarations(lines[s].Class)) declEnd = NextHead(lines, s);
        }
        if (s == n) declEnd = n;
        RegionPlan decl;
        decl.EndExcl = declEnd;
        plan.Regions.push_back(std::move(decl));
        i = declEnd;
        if (s == n) {
            plan.OpenEnd = true;
            return plan;
        }
    }
    while (i < n) {
        size_t s = i;
        while (s < n && !IsHeaderClass(lines[s].Class))
            s = NextHead(lines, s);
        if (s == n) {
            // Lines after the last End of the run: trailing lines of the last procedure.
            if (plan.HasProc)
                plan.Regions.back().EndExcl = n;
            else {
                RegionPlan rest;
                rest.Begin = i;
                rest.EndExcl = n;
                plan.Regions.push_back(std::move(rest));
            }
            plan.OpenEnd = true;
            return plan;
        }
        RegionPlan r;
        r.Begin = i;
        r.Header = static_cast<long>(s - i);
        r.Info = HeaderOf(lines, s, scratch);
        for (size_t k = i; k < s; ++k)
            r.Conditional = r.Conditional || IsBranchDirective(lines[k]);
        size_t e = NextHead(lines, s);
        size_t declEnd = e - 1;
        plan.HasProc = true;
        if (lines[s].Class == StmtClass::HeaderEnd) {
            r.End = r.Header;
            r.DeclEnd = static_cast<long>(declEnd - i);
            r.EndExcl = e;
            plan.Regions.push_back(std::move(r));
            i = e;
            continue;
        }
        // Alternative headers of one procedure under #If/#Else share its body.
        std::string key = LowerAscii(r.Info.Name);
        bool sawElse = false, alternative = false;
        size_t t = e;
        for (;;) {
            bool closed = false;
            while (t < n && IsTrivia(lines[t].Class)) {
                DirectiveKind d = lines[t].Directive;
                if (d == DirectiveKind::Else || d == DirectiveKind::ElseIf) sawElse = true;
                if (d == DirectiveKind::EndIf) {
                    if (alternative) declEnd = NextHead(lines, t) - 1;
                    closed = true;
                    break;
                }
                t = NextHead(lines, t);
            }
            if (closed || t >= n || lines[t].Class != StmtClass::Header || !sawElse) break;
            HeaderInfo other = HeaderOf(lines, t, scratch);
            if (other.Kind != r.Info.Kind || LowerAscii(other.Name) != key) break;
            alternative = true;
            sawElse = false;
            t = NextHead(lines, t);
            declEnd = t - 1;
        }
        r.DeclEnd = static_cast<long>(declEnd - i);
        r.Conditional = r.Conditional || alternative;
        size_t u = declEnd + 1, lastCodeEnd = declEnd + 1, regionEnd = n;
        bool terminated = false;
        while (u < n) {
            StmtClass c = lines[u].Class;
            if (c == StmtClass::End) {
                r.End = static_cast<long>(u - i);
                regionEnd = NextHead(lines, u);
                terminated = true;
                break;
            }
            if (IsHeaderClass(c)) {
                regionEnd = lastCodeEnd;
                break;
            }
            u = NextHead(lines, u);
            if (!IsTrivia(c)) lastCodeEnd = u;
        }
        if (u >= n) plan.OpenEnd = true;
        r.EndExcl = regionEnd;
        plan.Regions.push_back(std::move(r));
        i = regionEnd;
        if (terminated && i == n) plan.OpenEnd = false;
    }
    return plan;
}

} // namespace

unsigned long long ModuleText::NewVersion() {
    static std::atomic<unsigned long long> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

ModuleText::ModuleText() {
    regions_.push_back(std::make_unique<Region>());
    counts_.Build({0});
}
ModuleText::~ModuleText() = default;
ModuleText::ModuleText(ModuleText&&) noexcept = default;
ModuleText& ModuleText::operator=(ModuleText&&) noexcept = default;

ModuleText ModuleText::FromBody(std::shared_ptr<const std::string> bytes,
                                const std::vector<LineView>& body, Eol dominant) {
    ModuleText m;
    m.dominant_ = dominant;
    m.bytes_ = std::move(bytes);
    std::vector<CodeLine>& lines = m.regions_[0]->Lines;
    lines.reserve(body.size());
    // Where statements begin matters only up to the last line that reads as
    // an Attribute line; Rebuild scans every line anyway.
    size_t scanUntil = body.size();
    while (scanUntil > 0 && !IsAttributeLine(body[scanUntil - 1].Text))
        --scanUntil;
    const auto keep = [&](const LineView& view) {
        CodeLine l;
        l.Data = view.Text.data();
        l.Size = static_cast<std::uint32_t>(view.Text.size());
        l.Ending = view.Ending;
        lines.push_back(l);
    };
    Carry carry = Carry::None;
    bool atStart = true;
    size_t head = 0;
    for (size_t i = 0; i < body.size(); ++i) {
        if (i >= scanUntil) {
            keep(body[i]);
            continue;
        }
        if (carry == Carry::None && !lines.empty() && IsAttributeLine(body[i].Text)) {
            // A hidden line (and the lines it continues onto) rides on the
            // statement above it.
            if (lines[head].Hidden == 0) {
                if (m.hidden_.size() == CodeLine::kMaxHidden)
                    RaiseError(6, {},
                               "Overflow: a module can hold at most " +
                                   std::to_string(CodeLine::kMaxHidden) +
                                   " statements with Attribute lines after them");
                m.hidden_.emplace_back();
                lines[head].Hidden = static_cast<std::uint32_t>(m.hidden_.size());
            }
            std::string& hidden = m.hidden_[lines[head].Hidden - 1];
            Carry hc = Carry::None;
            bool hs = true;
            for (;;) {
                hc = ScanPhysicalLine(body[i].Text, hc, hs);
                hidden += body[i].Text;
                hidden += EolBytes(body[i].Ending);
                if (hc == Carry::None || i + 1 >= body.size()) break;
                ++i;
            }
            continue;
        }
        if (carry == Carry::None) head = lines.size();
        carry = ScanPhysicalLine(body[i].Text, carry, atStart);
        keep(body[i]);
    }
    // Rebuild classifies the lines as it parses them into regions.
    m.counts_.Build({static_cast<long>(lines.size())});
    m.Rebuild(0, 0);
    return m;
}

ModuleText::Located ModuleText::At(long line) const {
    long within = 0;
    size_t r = counts_.Find(line - 1, within);
    return Located{regions_[r].get(), static_cast<size_t>(within)};
}

long ModuleText::StartOf(const Region& r) const {
    return counts_.PrefixSum(r.Pos) + 1;
}

Carry ModuleText::CarryBefore(size_t pos) const {
    while (pos-- > 0)
        if (!regions_[pos]->Lines.empty()) return regions_[pos]->Lines.back().Out;
    return Carry::None;
}

const ModuleText::Region* ModuleText::Lookup(std::string_view key, vbext_ProcKind kind) const {
    auto range = byName_.equal_range(IndexKey(key, kind));
    const Region* best = nullptr;
    for (auto it = range.first; it != range.second; ++it)
        if (!best || it->second->Pos < best->Pos) best = it->second;
    return best;
}

void ModuleText::IndexRegion(Region& r) {
    if (r.IsProc()) byName_.emplace(IndexKey(r.Key, r.Kind), &r);
}

void ModuleText::UnindexRegion(const Region& r) {
    if (!r.IsProc()) return;
    auto range = byName_.equal_range(IndexKey(r.Key, r.Kind));
    for (auto it = range.first; it != range.second; ++it)
        if (it->second == &r) {
            byName_.erase(it);
            return;
        }
}

void ModuleText::RebuildPositions(size_t from) {
    for (size_t p = from; p < regions_.size(); ++p)
        regions_[p]->Pos = p;
    std::vector<long> counts(regions_.size());
    for (size_t p = 0; p < regions_.size(); ++p)
        counts[p] = static_cast<long>(regions_[p]->Lines.size());
    counts_.Build(counts);
}

long ModuleText::CountOfDeclarationLines() const {
    return static_cast<long>(regions_[0]->Lines.size());
}

std::string_view ModuleText::Line(long line) const {
    if (line < 1 || line > CountOfLines()) RaiseError(9);
    Located at = At(line);
    return at.region->Lines[at.index].Text();
}

template <class Visit> void ModuleText::VisitLines(long start, long count, Visit&& visit) const {
    const long total = CountOfLines();
    if (start < 1 || start > total + 1 || count < 0) RaiseError(9);
    const long n = std::min(count, total - start + 1);
    if (n <= 0) return;
    Located at = At(start);
    size_t pos = at.region->Pos, idx = at.index;
    for (long k = 0; k < n; ++k) {
        while (idx >= regions_[pos]->Lines.size()) {
            ++pos;
            idx = 0;
        }
        visit(start + k, regions_[pos]->Lines[idx].Text());
        ++idx;
    }
}

std::string ModuleText::Lines(long start, long count) const {
    std::string out;
    VisitLines(start, count, [&](long line, std::string_view text) {
        if (line > start) out += "\r\n";
        out += text;
    });
    return out;
}

void ModuleText::ForEachLine(long start, long count,
                             const std::function<void(long, std::string_view)>& visit) const {
    VisitLines(start, count, visit);
}

void ModuleText::InsertLines(long line, std::string_view text) {
    if (line < 1 || line > CountOfLines() + 1) RaiseError(9);
    SplitInsertedTextViews(text, pieces_);
    Edit(line, 0, pieces_, false);
}

void ModuleText::DeleteLines(long start, long count) {
    const long total = CountOfLines();
    if (start < 1 || start > total || count < 0 || start + count - 1 > total) RaiseError(9);
    if (count == 0) return;
    Edit(start, count, {}, false);
}

void ModuleText::ReplaceLine(long line, std::string_view text) {
    if (line < 1 || line > CountOfLines()) RaiseError(9);
    SplitInsertedTextViews(text, pieces_);
    Edit(line, 1, pieces_, true);
}

void ModuleText::Edit(long line, long deleteCount, const std::vector<std::string_view>& texts,
                      bool replace) {
    editVersion_ = NewVersion();
    const long total = CountOfLines();
    const bool endedWithoutEol =
        total > 0 && regions_[At(total).region->Pos]->Lines.back().Ending == Eol::None;
    Region* r = nullptr;
    size_t idx = 0;
    if (line == total + 1) {
        r = regions_.back().get();
        idx = r->Lines.size();
    } else {
        Located at = At(line);
        r = at.region;
        idx = at.index;
    }
    const size_t del = static_cast<size_t>(deleteCount);
    if (idx + del <= r->Lines.size()) {
        if (!EditInRegion(*r, idx, del, texts, replace, endedWithoutEol)) Rebuild(r->Pos, r->Pos);
    } else {
        // A deletion across regions.
        size_t first = r->Pos, p = first, i = idx, rest = del;
        while (rest > 0) {
            auto& ls = regions_[p]->Lines;
            size_t take = std::min(rest, ls.size() - i);
            ls.erase(ls.begin() + static_cast<long>(i), ls.begin() + static_cast<long>(i + take));
            rest -= take;
            ++p;
            i = 0;
        }
        Rebuild(first, p - 1);
    }
    if (endedWithoutEol && CountOfLines() > 0) {
        Located last = At(CountOfLines());
        last.region->Lines[last.index].Ending = Eol::None;
    }
#ifdef TNWK_CHECK_INVARIANTS
    // Debug builds and the fuzz targets hold edits to a parse from scratch, so
    // that a slip in the incremental update shows where it happens: every
    // edit of a module up to kCheckedLines lines, and of a longer one every
    // so many edits that the checks parse about kCheckedLines lines per edit
    // (numbering a procedure of 100,000 lines stays linear, and the tests of
    // the sanitizer build stay within their time).
    constexpr unsigned long kCheckedLines = 64;
    if (++editsUnchecked_ * kCheckedLines >= static_cast<unsigned long>(CountOfLines())) {
        editsUnchecked_ = 0;
        CheckInvariants();
    }
#endif
}

bool ModuleText::EditInRegion(Region& r, size_t idx, size_t del,
                              const std::vector<std::string_view>& texts, bool replace,
                              bool endedWithoutEol) {
    bool structural = false;
    const size_t n = texts.size();
    const bool appendAtEnd = r.Pos + 1 == regions_.size() && idx == r.Lines.size();
    const long a = static_cast<long>(idx), b = static_cast<long>(idx + del);
    if (r.IsProc() &&
        (del > 0 ? (a <= r.DeclEnd && b > r.Header) : (a > r.Header && a <= r.DeclEnd)))
        structural = true; // the declaration itself changes
    for (size_t k = idx; k < idx + del; ++k)
        if (IsStructural(r.Lines[k].Class) || IsBranchDirective(r.Lines[k])) structural = true;
    if (r.Conditional && !structural) {
        // Under #If, the comment lines after the declaration decide how far
        // alternative headers reach: an edit among them may move DeclEnd.
        size_t k = static_cast<size_t>(r.DeclEnd) + 1;
        while (k < r.Lines.size() &&
               (r.Lines[k].Class == StmtClass::Cont || IsTrivia(r.Lines[k].Class)))
            ++k;
        if (idx <= k) structural = true;
    }

    // The edited lines take the new texts in place: lines that stay keep
    // their slots, new ones are opened in one move of the lines below.
    const Eol oldEnding = replace ? r.Lines[idx].Ending : dominant_;
    const std::uint32_t hidden = replace ? r.Lines[idx].Hidden : 0;
    if (n < del)
        r.Lines.erase(r.Lines.begin() + a + static_cast<long>(n), r.Lines.begin() + b);
    else if (n > del) {
        const size_t oldSize = r.Lines.size();
        // Room for what usually follows in the same procedure (a second block
        // of lines) in the same growth step; still geometric, so a run of
        // single-line inserts stays linear.
        if (oldSize + (n - del) > r.Lines.capacity())
            r.Lines.reserve(oldSize + (n - del) + std::max<size_t>(oldSize / 2, 24));
        r.Lines.resize(oldSize + (n - del));
        std::move_backward(r.Lines.begin() + b, r.Lines.begin() + static_cast<long>(oldSize),
                           r.Lines.end());
    }
    for (size_t k = 0; k < n; ++k) {
        CodeLine& l = r.Lines[idx + k];
        l.Data = Keep(texts[k]);
        l.Size = static_cast<std::uint32_t>(texts[k].size());
        l.Ending = dominant_;
        l.In = l.Out = Carry::None;
        l.Class = StmtClass::Blank;
        l.Directive = DirectiveKind::None;
        l.Hidden = 0;
    }
    if (replace) {
        if (oldEnding == Eol::None)
            r.Lines[idx + n - 1].Ending = Eol::None;
        else
            r.Lines[idx].Ending = oldEnding;
        r.Lines[idx].Hidden = hidden;
    } else if (appendAtEnd && endedWithoutEol && idx > 0) {
        r.Lines[idx - 1].Ending = dominant_;
        r.Lines[idx + n - 1].Ending = Eol::None;
    }
    const long delta = static_cast<long>(n) - static_cast<long>(del);
    auto shift = [&](long& x) {
        if (x >= b)
            x += delta;
        else if (x >= a && del > 0)
            structural = true;
    };
    if (r.IsProc()) {
        shift(r.Header);
        shift(r.DeclEnd);
    }
    if (r.End >= 0) shift(r.End);

    // Re-derive the lexical state from the head of the statement the edit
    // starts in, until it agrees again with what the lines hold.
    size_t s = idx;
    while (s > 0 && r.Lines[s - 1].Out != Carry::None)
        --s;
    Carry carry = s == 0 ? CarryBefore(r.Pos) : r.Lines[s - 1].Out;
    const size_t stop = idx + n;
    // Code above the header belongs to the region above when that is the
    // declarations (R2) or a procedure without an End (R3).
    const bool leadingCodeMoves = r.Pos == 1 || (r.Pos > 1 && regions_[r.Pos - 1]->End < 0);
    size_t i = s;
    while (i < r.Lines.size()) {
        const CodeLine& l = r.Lines[i];
        if (i >= stop && l.Class != StmtClass::Cont && l.In == carry) break;
        size_t next = ClassifyStatement(r.Lines, i, carry, structural, statementScratch_);
        if (leadingCodeMoves && static_cast<long>(i) < r.Header && !IsTrivia(r.Lines[i].Class))
            structural = true;
        carry = r.Lines[next - 1].Out;
        i = next;
    }
    if (i >= r.Lines.size()) {
        for (size_t p = r.Pos + 1; p < regions_.size(); ++p) {
            if (regions_[p]->Lines.empty()) continue;
            if (regions_[p]->Lines.front().In != carry) structural = true;
            break;
        }
    }
    if (r.Pos == 0 && regions_.size() > 1 && !r.Lines.empty()) {
        size_t h = r.Lines.size() - 1;
        while (h > 0 && r.Lines[h].Class == StmtClass::Cont)
            --h;
        if (!EndsDeclarations(r.Lines[h].Class) || r.Lines.back().Out != Carry::None)
            structural = true; // the declarations would end on a comment
    }
    if (!structural && r.IsProc() && r.Lines.empty()) structural = true;
    if (!structural && r.IsProc() && r.End < 0 && r.Pos + 1 < regions_.size()) {
        // A procedure without an End ends on its last statement that is not a
        // comment (R3); with no body at all, a header that follows may be an
        // alternative of its own.
        size_t h = r.Lines.size() - 1;
        while (h > 0 && r.Lines[h].Class == StmtClass::Cont)
            --h;
        if (static_cast<long>(h) <= r.DeclEnd || IsTrivia(r.Lines[h].Class)) structural = true;
    }
    if (structural) return false;
    counts_.Add(r.Pos, delta);
    if (r.Pos == 0) ++declVersion_;
    return true;
}

void ModuleText::Rebuild(size_t lo, size_t hi) {
    lo = lo > 0 ? lo - 1 : 0;
    hi = std::min(hi + 1, regions_.size() - 1);
    if (lo == 1) lo = 0; // the declarations and the first procedure share a boundary (R2)
    std::vector<CodeLine> lines;
    auto take = [&](size_t p, std::vector<CodeLine>& into) {
        auto& from = regions_[p]->Lines;
        if (into.empty())
            into.swap(from);
        else
            std::move(from.begin(), from.end(), std::back_inserter(into));
        from.clear();
    };
    for (size_t p = lo; p <= hi; ++p)
        take(p, lines);
    ClassifyAll(lines, 0, CarryBefore(lo), statementScratch_);
    WindowPlan plan;
    for (;;) {
        plan = ParseWindow(lines, lo == 0, statementScratch_);
        bool tailCarry = !lines.empty() && lines.back().Out != Carry::None;
        if ((plan.OpenEnd || tailCarry) && hi + 1 < regions_.size()) {
            // The window's tail depends on what follows: take in the next region.
            size_t from = lines.size();
            take(++hi, lines);
            if (from < lines.size())
                ClassifyAll(lines, from, from == 0 ? CarryBefore(lo) : lines[from - 1].Out,
                            statementScratch_);
            continue;
        }
        if (!plan.HasProc && lo > 0) {
            // Headerless lines at the end of the module: they join the procedure above.
            size_t oldLo = lo;
            lo = lo - 1 == 1 ? 0 : lo - 1;
            std::vector<CodeLine> before;
            for (size_t p = lo; p < oldLo; ++p)
                take(p, before);
            std::move(lines.begin(), lines.end(), std::back_inserter(before));
            lines = std::move(before);
            ClassifyAll(lines, 0, CarryBefore(lo), statementScratch_);
            continue;
        }
        break;
    }

    // Commit: the window's regions are replaced by the plan's.
    std::vector<long> oldCounts;
    for (size_t p = lo; p <= hi; ++p) {
        UnindexRegion(*regions_[p]);
        oldCounts.push_back(counts_.PrefixSum(p + 1) - counts_.PrefixSum(p));
    }
    std::vector<std::unique_ptr<Region>> fresh;
    for (RegionPlan& rp : plan.Regions) {
        auto reg = std::make_unique<Region>();
        reg->Lines.assign(std::make_move_iterator(lines.begin() + static_cast<long>(rp.Begin)),
                          std::make_move_iterator(lines.begin() + static_cast<long>(rp.EndExcl)));
        reg->Header = rp.Header;
        reg->DeclEnd = rp.DeclEnd;
        reg->End = rp.End;
        reg->Conditional = rp.Conditional;
        if (rp.Header >= 0) {
            reg->Name = std::move(rp.Info.Name);
            reg->Key = LowerAscii(reg->Name);
            reg->Kind = rp.Info.Kind;
        }
        fresh.push_back(std::move(reg));
    }
    const size_t oldN = hi - lo + 1;
    if (fresh.size() == oldN) {
        for (size_t k = 0; k < oldN; ++k) {
            fresh[k]->Pos = lo + k;
            counts_.Add(lo + k, static_cast<long>(fresh[k]->Lines.size()) - oldCounts[k]);
            regions_[lo + k] = std::move(fresh[k]);
        }
    } else {
        regions_.erase(regions_.begin() + static_cast<long>(lo),
                       regions_.begin() + static_cast<long>(hi + 1));
        regions_.insert(regions_.begin() + static_cast<long>(lo),
                        std::make_move_iterator(fresh.begin()),
                        std::make_move_iterator(fresh.end()));
        RebuildPositions(lo);
    }
    for (size_t p = lo; p < lo + plan.Regions.size(); ++p)
        IndexRegion(*regions_[p]);
    ++structureVersion_;
    if (lo == 0) ++declVersion_;
}

std::optional<ProcRange> ModuleText::FindProc(std::string_view name, vbext_ProcKind kind) const {
    // The walks ask about one procedure many times between edits.
    if (lastFound_.Version == editVersion_ && lastFound_.Kind == kind && lastFound_.Name == name)
        return lastFound_.Range;
    lastFound_.Range = LookupProc(name, kind);
    lastFound_.Version = editVersion_;
    lastFound_.Kind = kind;
    lastFound_.Name.assign(name);
    return lastFound_.Range;
}

std::optional<ProcRange> ModuleText::LookupProc(std::string_view name, vbext_ProcKind kind) const {
    std::string key = LowerAscii(name);
    if (const Region* r = Lookup(key, kind)) {
        long s = StartOf(*r);
        return ProcRange{s, s + r->Header, static_cast<long>(r->Lines.size()), s + r->DeclEnd};
    }
    if (kind == vbide::vbext_pk_Proc) {
        const DeclScan& d = Declarations();
        auto it = d.Declares.find(key);
        if (it != d.Declares.end())
            return ProcRange{it->second.Line, it->second.Line, it->second.Count,
                             it->second.Line + it->second.Count - 1};
    }
    return std::nullopt;
}

long ModuleText::CountProcs(std::string_view name, vbext_ProcKind kind) const {
    return static_cast<long>(byName_.count(IndexKey(LowerAscii(name), kind)));
}

std::string ModuleText::ProcOfLine(long line, vbext_ProcKind& kind) const {
    if (line < 1 || line > CountOfLines()) RaiseError(9);
    const Region* r = At(line).region;
    kind = r->Kind;
    return r->IsProc() ? r->Name : std::string();
}

bool ModuleText::Find(std::string_view target, long& startLine, long& startColumn, long& endLine,
                      long& endColumn, bool wholeWord, bool matchCase, bool patternSearch) const {
    if (matchCase && patternSearch) RaiseError(5);
    const long total = CountOfLines();
    const long first = startLine <= 0 ? 1 : startLine;
    const long last = (endLine <= 0 || endLine > total) ? total : endLine;
    if (target.empty() || first > total || first > last) return false;
    bool dbcs = std::any_of(lead_.begin(), lead_.end(), [](bool b) { return b; });
    LineMatcher matcher(target, wholeWord, matchCase, patternSearch, dbcs ? &lead_ : nullptr);
    Located at = At(first);
    size_t pos = at.region->Pos, idx = at.index;
    for (long line = first; line <= last; ++line, ++idx) {
        while (idx >= regions_[pos]->Lines.size()) {
            ++pos;
            idx = 0;
        }
        std::string_view text = regions_[pos]->Lines[idx].Text();
        size_t from = (line == first && startColumn > 0) ? static_cast<size_t>(startColumn - 1) : 0;
        size_t limit = (line == last && endColumn > 0) ? static_cast<size_t>(endColumn)
                                                       : std::string_view::npos;
        size_t s = 0, e = 0;
        if (matcher.Match(text, from, limit, s, e)) {
            startLine = endLine = line;
            startColumn = static_cast<long>(s) + 1;
            endColumn = static_cast<long>(e) + 1;
            return true;
        }
    }
    return false;
}

namespace {

bool IsWordToken(const Token& t, std::string_view w) {
    return t.kind == Token::Word && EqualsNoCase(t.text, w);
}

// The names of a declarator list ("a As Long, b(3) As String"): the first
// word of each comma-separated part at bracket depth 0.
void DeclaratorNames(const std::vector<Token>& s, size_t i, std::vector<std::string_view>& names) {
    bool expectName = true;
    int depth = 0;
    for (; i < s.size(); ++i) {
        const Token& t = s[i];
        if (t.kind == Token::Punct) {
            if (t.text == "(")
                ++depth;
            else if (t.text == ")")
                --depth;
            else if (t.text == "," && depth == 0)
                expectName = true;
            continue;
        }
        if (expectName && t.kind == Token::Word) {
            if (IsWordToken(t, "withevents")) continue;
            names.push_back(StripTypeSuffix(t.text));
        }
        expectName = false;
    }
}

} // namespace

namespace {

// Whether the statement, by its head, declares something whose names the scan
// needs all its tokens for.
bool IsDeclarationHead(const std::vector<Token>& s) {
    for (const Token& t : s)
        if (IsWordToken(t, "public") || IsWordToken(t, "private") || IsWordToken(t, "global") ||
            IsWordToken(t, "dim") || IsWordToken(t, "static") || IsWordToken(t, "friend") ||
            IsWordToken(t, "const") || IsWordToken(t, "declare") || IsWordToken(t, "event"))
            return true;
    return false;
}

} // namespace

const ModuleText::DeclScan& ModuleText::Declarations() const {
    if (decl_ && decl_->Version == declVersion_) return *decl_;
    auto scan = std::make_unique<DeclScan>();
    scan->Version = declVersion_;
    const std::vector<CodeLine>& lines = regions_[0]->Lines;
    std::string block; // "enum" or "type" while inside such a block
    for (size_t h = 0; h < lines.size();) {
        size_t next = 0;
        if (lines[h].Class != StmtClass::Code) {
            h = NextHead(lines, h);
            continue;
        }
        std::string code = StatementCode(lines, h, lines[h].In, next);
        const long line = static_cast<long>(h) + 1;
        // A statement at a time, its head first: only a declaration keeps
        // all its tokens, so a long line of anything else costs no memory.
        std::vector<Token> s;
        for (size_t at = 0, from = 0; at <= code.size(); from = at) {
            at = NextStatementTokens(code, from, s, true);
            if (s.empty()) continue;
            if (block.empty() && IsDeclarationHead(s)) NextStatementTokens(code, from, s, false);
            if (!block.empty()) {
                if (s.size() >= 2 && IsWordToken(s[0], "end") && IsWordToken(s[1], block))
                    block.clear();
                continue;
            }
            size_t i = 0;
            bool scoped = false;
            while (i < s.size() && (IsWordToken(s[i], "public") || IsWordToken(s[i], "private") ||
                                    IsWordToken(s[i], "global") || IsWordToken(s[i], "dim") ||
                                    IsWordToken(s[i], "static") || IsWordToken(s[i], "friend"))) {
                scoped = true;
                ++i;
            }
            if (i >= s.size()) continue;
            auto add = [&](std::string_view name, vbide::vbext_MemberType type) {
                scan->Members.push_back(
                    MemberInfo{std::string(name), type, vbide::vbext_pk_Proc, line});
            };
            if (IsWordToken(s[i], "enum") || IsWordToken(s[i], "type")) {
                if (i + 1 < s.size()) block = LowerAscii(s[i].text);
            } else if (IsWordToken(s[i], "const")) {
                std::vector<std::string_view> names;
                DeclaratorNames(s, i + 1, names);
                for (auto n : names)
                    add(n, vbide::vbext_mt_Const);
            } else if (IsWordToken(s[i], "declare")) {
                ++i;
                if (i < s.size() && IsWordToken(s[i], "ptrsafe")) ++i;
                if (i + 1 < s.size() &&
                    (IsWordToken(s[i], "sub") || IsWordToken(s[i], "function"))) {
                    std::string_view name = StripTypeSuffix(s[i + 1].text);
                    add(name, vbide::vbext_mt_Method);
                    scan->Declares.emplace(LowerAscii(name),
                                           DeclScan::Declare{line, static_cast<long>(next - h)});
                }
            } else if (IsWordToken(s[i], "event")) {
                if (i + 1 < s.size()) add(StripTypeSuffix(s[i + 1].text), vbide::vbext_mt_Event);
            } else if (scoped) {
                std::vector<std::string_view> names;
                DeclaratorNames(s, i, names);
                for (auto n : names)
                    add(n, vbide::vbext_mt_Variable);
            }
        }
        h = next;
    }
    decl_ = std::move(scan);
    return *decl_;
}

std::vector<MemberInfo> ModuleText::Members() const {
    std::vector<MemberInfo> members;
    // One member per name among the declarations (a Declare doubled under
    // #If is one member) and one per name among the procedures (the accessors
    // of a property are one member). A procedure shares its name with a
    // declaration of another kind only where the language allows it (an Event
    // and a Property of one name): both are members. A Declare and a
    // procedure of one name cannot both be: the Declare stands for it.
    std::unordered_set<std::string> seen;
    std::unordered_set<std::string> procs;
    for (const MemberInfo& m : Declarations().Members)
        if (seen.insert(LowerAscii(m.Name)).second) {
            members.push_back(m);
            if (m.Type == vbide::vbext_mt_Method) procs.insert(LowerAscii(m.Name));
        }
    long start = 1 + static_cast<long>(regions_[0]->Lines.size());
    for (size_t p = 1; p < regions_.size(); ++p) {
        const Region& r = *regions_[p];
        if (r.IsProc() && procs.insert(r.Key).second) {
            auto type =
                r.Kind == vbide::vbext_pk_Proc ? vbide::vbext_mt_Method : vbide::vbext_mt_Property;
            members.push_back(MemberInfo{r.Name, type, r.Kind, start + r.Header});
        }
        start += static_cast<long>(r.Lines.size());
    }
    return members;
}

long ModuleText::MemberLocation(const MemberInfo& m) const {
    if (m.Type == vbide::vbext_mt_Method) {
        if (auto p = FindProc(m.Name, vbide::vbext_pk_Proc)) return p->Body;
    } else if (m.Type == vbide::vbext_mt_Property) {
        long best = 0;
        for (auto k : {vbide::vbext_pk_Let, vbide::vbext_pk_Set, vbide::vbext_pk_Get})
            if (const Region* r = Lookup(LowerAscii(m.Name), k)) {
                long body = StartOf(*r) + r->Header;
                if (best == 0 || body < best) best = body;
            }
        if (best > 0) return best;
    }
    return m.Line;
}

void ModuleText::AppendTo(std::string& out) const {
    // One allocation for the whole body: a second pass over the lines costs
    // less than the copies of a string that grows line by line.
    size_t bytes = 0;
    for (const auto& r : regions_)
        for (const CodeLine& l : r->Lines)
            bytes += l.Size + 2 + (l.Hidden ? hidden_[l.Hidden - 1].size() : 0);
    out.reserve(out.size() + bytes);
    std::vector<const std::string*> pending;
    for (const auto& r : regions_) {
        for (const CodeLine& l : r->Lines) {
            out.append(l.Data, l.Size);
            out += EolBytes(l.Ending);
            if (l.Hidden) pending.push_back(&hidden_[l.Hidden - 1]);
            if (l.Out == Carry::None) {
                for (const std::string* h : pending)
                    out += *h;
                pending.clear();
            }
        }
    }
    for (const std::string* h : pending)
        out += *h;
}

const char* ModuleText::Keep(std::string_view text) {
    if (text.empty()) return "";
    if (text.size() > chunkLeft_) {
        // Chunks grow with the module's edits (a quarter of what it holds, 4
        // to 64 KiB): a module with a few edits stays small, one with many
        // makes few allocations, and little is left unused at the end.
        size_t size = std::clamp<size_t>(chunkBytes_ / 4, 4096, 65536);
        size = std::max(size, text.size());
        chunks_.push_back(std::make_unique_for_overwrite<char[]>(size));
        chunkNext_ = chunks_.back().get();
        chunkLeft_ = size;
        chunkBytes_ += size;
    }
    char* at = chunkNext_;
    std::memcpy(at, text.data(), text.size());
    chunkNext_ += text.size();
    chunkLeft_ -= text.size();
    return at;
}

void ModuleText::Rebase(std::shared_ptr<const std::string> bytes, size_t offset) {
    // The walk of AppendTo: each line's text, its ending, and after the last
    // line of a statement the hidden lines that follow it.
    const char* at = bytes->data() + offset;
    const char* const end = bytes->data() + bytes->size();
    size_t pending = 0;
    for (auto& r : regions_) {
        for (CodeLine& l : r->Lines) {
            if (static_cast<size_t>(end - at) < l.Size || std::memcmp(at, l.Data, l.Size) != 0)
                throw std::logic_error("ModuleText: the bytes to rebase on differ from the lines");
            l.Data = at;
            at += l.Size + EolBytes(l.Ending).size();
            if (l.Hidden) pending += hidden_[l.Hidden - 1].size();
            if (l.Out == Carry::None) {
                at += pending;
                pending = 0;
            }
        }
    }
    bytes_ = std::move(bytes);
    chunks_.clear();
    chunkNext_ = nullptr;
    chunkLeft_ = chunkBytes_ = 0;
}

std::vector<long> ModuleText::FileLines(long firstLine) const {
    std::vector<long> at(static_cast<size_t>(CountOfLines()) + 1, 0);
    long file = firstLine;
    long code = 0;
    long pending = 0; // hidden lines that follow the statement being read
    for (const auto& r : regions_) {
        for (const CodeLine& l : r->Lines) {
            at[static_cast<size_t>(++code)] = file++;
            if (l.Hidden) {
                const std::string& h = hidden_[l.Hidden - 1];
                for (size_t i = 0; i < h.size(); ++i)
                    if (h[i] == '\n' || (h[i] == '\r' && (i + 1 == h.size() || h[i + 1] != '\n')))
                        ++pending;
            }
            if (l.Out == Carry::None) {
                file += pending;
                pending = 0;
            }
        }
    }
    return at;
}

void ModuleText::CheckInvariants() const {
    auto fail = [](const std::string& what) { throw std::logic_error("ModuleText: " + what); };
    if (regions_.empty() || regions_[0]->IsProc()) fail("region 0 is not the declarations");
    long total = 0;
    std::vector<CodeLine> all;
    for (size_t p = 0; p < regions_.size(); ++p) {
        const Region& r = *regions_[p];
        if (r.Pos != p) fail("stale position at region " + std::to_string(p));
        long inTree = counts_.PrefixSum(p + 1) - counts_.PrefixSum(p);
        if (inTree != static_cast<long>(r.Lines.size()))
            fail("line count tree disagrees at region " + std::to_string(p));
        if (p > 0 && !r.IsProc()) fail("region without a header at " + std::to_string(p));
        if (r.IsProc() && Lookup(r.Key, r.Kind) == nullptr) fail("region not indexed: " + r.Name);
        total += static_cast<long>(r.Lines.size());
        for (const CodeLine& l : r.Lines) {
            CodeLine c;
            c.Data = l.Data;
            c.Size = l.Size;
            c.In = l.In;
            c.Out = l.Out;
            c.Class = l.Class;
            all.push_back(std::move(c));
        }
    }
    if (total != counts_.Total()) fail("total line count");
    // The incremental state must equal a parse from scratch.
    std::vector<CodeLine> fresh(all.size());
    for (size_t i = 0; i < all.size(); ++i)
        fresh[i].Data = all[i].Data, fresh[i].Size = all[i].Size;
    StatementScratch scratch;
    ClassifyAll(fresh, 0, Carry::None, scratch);
    for (size_t i = 0; i < all.size(); ++i)
        if (fresh[i].Class != all[i].Class || fresh[i].In != all[i].In ||
            fresh[i].Out != all[i].Out)
            fail("stale lexical state at line " + std::to_string(i + 1));
    WindowPlan plan = ParseWindow(fresh, true, scratch);
    if (plan.Regions.size() != regions_.size())
        fail("region count " + std::to_string(regions_.size()) + ", a fresh parse gives " +
             std::to_string(plan.Regions.size()));
    for (size_t p = 0; p < regions_.size(); ++p) {
        const Region& r = *regions_[p];
        const RegionPlan& q = plan.Regions[p];
        if (static_cast<long>(q.EndExcl - q.Begin) != static_cast<long>(r.Lines.size()) ||
            q.Header != r.Header || q.DeclEnd != r.DeclEnd || q.End != r.End ||
            (r.IsProc() && (q.Info.Name != r.Name || q.Info.Kind != r.Kind)))
            fail("region " + std::to_string(p) + " (" + r.Name +
                 ") differs from a fresh parse: lines " + std::to_string(r.Lines.size()) + "/" +
                 std::to_string(q.EndExcl - q.Begin) + " header " + std::to_string(r.Header) + "/" +
                 std::to_string(q.Header) + " declEnd " + std::to_string(r.DeclEnd) + "/" +
                 std::to_string(q.DeclEnd) + " end " + std::to_string(r.End) + "/" +
                 std::to_string(q.End));
    }
}

} // namespace tnwk::host
