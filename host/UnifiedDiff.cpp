/*
 * Produces a unified diff of two texts. Lines splits each side into DiffLines that keep their
 * ending for comparison. Differ turns the two lists into equal, delete and insert ops that index
 * into the sides, and UnifiedDiff groups those ops into hunks with three lines of context, then
 * writes the headers and the prefixed lines. In Bytes mode only LF ends a line; otherwise CR, LF
 * and CR LF all do, and the ending is compared but not shown. A new file is compared against empty
 * text, with /dev/null as its old label.
 */
#include "host/UnifiedDiff.h"

#include "host/TextLines.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <vector>

namespace tnwk::host {

namespace {

// A line with its ending, as compared; shown without the ending.
struct DiffLine {
    std::string Whole;
    std::string Shown;
    bool HasNewline;
};

std::vector<DiffLine> Lines(std::string_view text, DiffLines how) {
    std::vector<DiffLine> out;
    if (how == DiffLines::Bytes) {
        // Each line runs through its LF. Example "a\nb" gives ("a\n", "a", true) and ("b", "b",
        // false), and an empty text gives no lines.
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t lf = text.find('\n', at);
            const std::size_t end = lf == std::string_view::npos ? text.size() : lf + 1;
            const std::string_view whole = text.substr(at, end - at);
            const bool newline = lf != std::string_view::npos;
            out.push_back({std::string(whole),
                           std::string(newline ? whole.substr(0, whole.size() - 1) : whole),
                           newline});
            at = end;
        }
        return out;
    }
    for (RawLine& l : SplitLines(text)) {
        std::string whole = l.Text;
        whole += EolBytes(l.Ending);
        // Whole includes the ending, so a line whose only change is its ending shows as a delete
        // and an insert of the same visible text.
        out.push_back({std::move(whole), std::move(l.Text), l.Ending != Eol::None});
    }
    return out;
}

enum class Op { Equal, Delete, Insert };

// Diff of a[alo, ahi) against b[blo, bhi): anchored on lines that occur once
// on both sides (in increasing order on both), recursing between anchors; a
// gap without anchors gets an exact LCS when it is small and is replaced
// whole otherwise. Edits in this system are local, so gaps stay small.
class Differ {
public:
    Differ(const std::vector<DiffLine>& a, const std::vector<DiffLine>& b) : a_(a), b_(b) {}

    std::vector<std::pair<Op, size_t>> Run() {
        Diff(0, a_.size(), 0, b_.size());
        // Within each run of changes, removed lines come before added ones.
        for (size_t i = 0; i < ops_.size();) {
            size_t j = i;
            while (j < ops_.size() && ops_[j].first != Op::Equal)
                ++j;
            std::stable_partition(ops_.begin() + static_cast<long>(i),
                                  ops_.begin() + static_cast<long>(j),
                                  [](const auto& op) { return op.first == Op::Delete; });
            i = j == i ? i + 1 : j;
        }
        return ops_;
    }

private:
    void Emit(Op op, size_t index) { ops_.emplace_back(op, index); }

    void Diff(size_t alo, size_t ahi, size_t blo, size_t bhi) {
        // The common prefix is emitted at once, while the common suffix is only measured and
        // emitted after the middle, so ops stay in file order.
        while (alo < ahi && blo < bhi && a_[alo].Whole == b_[blo].Whole)
            Emit(Op::Equal, alo++), ++blo;
        size_t tailA = ahi, tailB = bhi;
        while (tailA > alo && tailB > blo && a_[tailA - 1].Whole == b_[tailB - 1].Whole)
            --tailA, --tailB;
        Middle(alo, tailA, blo, tailB);
        for (size_t k = tailA; k < ahi; ++k)
            Emit(Op::Equal, k);
    }

    void Middle(size_t alo, size_t ahi, size_t blo, size_t bhi) {
        // With one side empty, every remaining line is a pure delete or a pure insert.
        if (alo == ahi || blo == bhi) {
            for (size_t k = alo; k < ahi; ++k)
                Emit(Op::Delete, k);
            for (size_t k = blo; k < bhi; ++k)
                Emit(Op::Insert, k);
            return;
        }
        // Lines unique on both sides.
        std::unordered_map<std::string_view, std::pair<int, size_t>> countA, countB;
        for (size_t k = alo; k < ahi; ++k) {
            auto& c = countA[a_[k].Whole];
            ++c.first;
            c.second = k;
        }
        for (size_t k = blo; k < bhi; ++k) {
            auto& c = countB[b_[k].Whole];
            ++c.first;
            c.second = k;
        }
        std::vector<std::pair<size_t, size_t>> pairs; // (a, b) in b order
        for (size_t k = blo; k < bhi; ++k) {
            auto cb = countB.find(b_[k].Whole);
            if (cb->second.first != 1) continue;
            auto ca = countA.find(b_[k].Whole);
            if (ca != countA.end() && ca->second.first == 1)
                pairs.emplace_back(ca->second.second, k);
        }
        if (!pairs.empty()) {
            // Longest run increasing in a (patience sorting).
            std::vector<size_t> tails, prev(pairs.size(), SIZE_MAX), tailIdx;
            for (size_t i = 0; i < pairs.size(); ++i) {
                size_t pos = static_cast<size_t>(
                    std::lower_bound(tails.begin(), tails.end(), pairs[i].first) - tails.begin());
                if (pos == tails.size()) {
                    tails.push_back(pairs[i].first);
                    tailIdx.push_back(i);
                } else {
                    tails[pos] = pairs[i].first;
                    tailIdx[pos] = i;
                }
                if (pos > 0) prev[i] = tailIdx[pos - 1];
            }
            std::vector<std::pair<size_t, size_t>> chain;
            for (size_t i = tailIdx.back(); i != SIZE_MAX; i = prev[i])
                chain.push_back(pairs[i]);
            std::reverse(chain.begin(), chain.end());
            size_t pa = alo, pb = blo;
            // Each gap between anchors goes back through Diff, which trims its common ends and
            // looks for lines unique within that gap.
            for (auto [ia, ib] : chain) {
                Diff(pa, ia, pb, ib);
                Emit(Op::Equal, ia);
                pa = ia + 1;
                pb = ib + 1;
            }
            Diff(pa, ahi, pb, bhi);
            return;
        }
        const size_t n = ahi - alo, m = bhi - blo;
        // Above 4,000,000 cells no table is built: a 2001-by-2000 gap is replaced whole, while
        // 2000 by 2000 still gets an exact LCS.
        if (n * m > 4'000'000) {
            for (size_t k = alo; k < ahi; ++k)
                Emit(Op::Delete, k);
            for (size_t k = blo; k < bhi; ++k)
                Emit(Op::Insert, k);
            return;
        }
        // lcs[i][j] is the LCS length of the suffixes from alo+i and blo+j, filled from the back.
        std::vector<std::vector<unsigned>> lcs(n + 1, std::vector<unsigned>(m + 1, 0));
        for (size_t i = n; i-- > 0;)
            for (size_t j = m; j-- > 0;)
                lcs[i][j] = a_[alo + i].Whole == b_[blo + j].Whole
                                ? lcs[i + 1][j + 1] + 1
                                : std::max(lcs[i + 1][j], lcs[i][j + 1]);
        size_t i = 0, j = 0;
        while (i < n || j < m) {
            if (i < n && j < m && a_[alo + i].Whole == b_[blo + j].Whole) {
                Emit(Op::Equal, alo + i);
                ++i, ++j;
            } else if (j < m && (i == n || lcs[i][j + 1] >= lcs[i + 1][j])) {
                Emit(Op::Insert, blo + j++);
            } else {
                Emit(Op::Delete, alo + i++);
            }
        }
    }

    const std::vector<DiffLine>& a_;
    const std::vector<DiffLine>& b_;
    std::vector<std::pair<Op, size_t>> ops_;
};

} // namespace

std::string UnifiedDiff(std::string_view oldLabel, std::string_view newLabel,
                        std::string_view before, std::string_view after, bool isNew,
                        DiffLines how) {
    // Identical existing texts give an empty string with no headers; a new file always gets
    // headers, even when it is empty.
    if (!isNew && before == after) return {};
    const auto a = Lines(isNew ? std::string_view() : before, how);
    const auto b = Lines(after, how);
    const auto ops = Differ(a, b).Run();
    std::string out = "--- " + std::string(isNew ? std::string_view("/dev/null") : oldLabel) +
                      "\n+++ " + std::string(newLabel) + "\n";
    const size_t context = 3;
    // Positions (in ops) of changes, grouped into hunks.
    size_t k = 0;
    // aLine[i] and bLine[i] count the old and new lines before op i: inserts do not advance the
    // old count and deletes do not advance the new one, so a hunk's counts are differences of
    // these.
    std::vector<size_t> aLine(ops.size() + 1), bLine(ops.size() + 1);
    for (size_t i = 0, la = 0, lb = 0; i <= ops.size(); ++i) {
        aLine[i] = la;
        bLine[i] = lb;
        if (i == ops.size()) break;
        if (ops[i].first != Op::Insert) ++la;
        if (ops[i].first != Op::Delete) ++lb;
    }
    while (k < ops.size()) {
        while (k < ops.size() && ops[k].first == Op::Equal)
            ++k;
        if (k == ops.size()) break;
        // A hunk opens up to three ops before its first change, or at the start.
        size_t start = k >= context ? k - context : 0;
        size_t end = k;
        // Extend over changes closer than 2 * context lines.
        for (;;) {
            while (end < ops.size() && ops[end].first != Op::Equal)
                ++end;
            size_t eq = end;
            while (eq < ops.size() && ops[eq].first == Op::Equal && eq - end < 2 * context + 1)
                ++eq;
            // Changes separated by at most 2 * context equal lines join one hunk, since their
            // context would touch. With context 3, six equal lines merge two changes and seven
            // keep them in separate hunks.
            if (eq < ops.size() && ops[eq].first != Op::Equal && eq - end <= 2 * context) {
                end = eq;
                continue;
            }
            end = std::min(ops.size(), end + context);
            break;
        }
        size_t aCount = aLine[end] - aLine[start], bCount = bLine[end] - bLine[start];
        // Start lines are 1-based. A side with no lines in the hunk shows the count of lines
        // before it, so a new file's hunk reads "-0,0".
        out += "@@ -" + std::to_string(aLine[start] + (aCount ? 1 : 0)) + "," +
               std::to_string(aCount) + " +" + std::to_string(bLine[start] + (bCount ? 1 : 0)) +
               "," + std::to_string(bCount) + " @@\n";
        for (size_t i = start; i < end; ++i) {
            // Equal ops carry the old side's index, so only inserts index b.
            const DiffLine& l = ops[i].first == Op::Insert ? b[ops[i].second] : a[ops[i].second];
            out += ops[i].first == Op::Equal ? ' ' : ops[i].first == Op::Delete ? '-' : '+';
            out += l.Shown;
            out += '\n';
            // The marker follows a last line that had no ending, on either side.
            if (!l.HasNewline) out += "\\ No newline at end of file\n";
        }
        k = end;
    }
    return out;
}

} // namespace tnwk::host
