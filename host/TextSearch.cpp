/*
 * Finds a target in one line of bytes, as a literal substring or as a Like-style wildcard pattern.
 * The constructor folds the target once and, for a pattern, compiles it into Elements. Match then
 * either runs a memchr scan (plain target, no lead-byte table) or walks the line character by
 * character, stepping over two-byte characters with a table built by LeadBytesOf. For patterns,
 * PatternEnds simulates the Elements as a set of live positions, and Match keeps the longest end
 * that passes the whole-word check. The target and line bytes are folded by the same Fold, so they
 * compare consistently.
 */
#include "host/TextSearch.h"

#include "shell/basic/Scanner.h"
#include "shell/runtime/AsciiCase.h"

#include <algorithm>
#include <cstring>

namespace tnwk::host {

// The code page is recognised by a substring of its lowered name, so "cp932" counts as "932". The
// Shift-JIS names mark 0x81–0x9F and 0xE0–0xFC, the other listed names mark 0x81–0xFE, and any
// other name leaves every entry false, so each byte is one character.
LeadByteTable LeadBytesOf(std::string_view codePageName) {
    LeadByteTable t{};
    std::string name = LowerAscii(codePageName);
    auto mark = [&](int lo, int hi) {
        for (int b = lo; b <= hi; ++b)
            t[static_cast<size_t>(b)] = true;
    };
    auto has = [&](std::string_view s) { return name.find(s) != std::string::npos; };
    if (has("932") || has("shift_jis") || has("sjis") || has("shift-jis")) {
        mark(0x81, 0x9F);
        mark(0xE0, 0xFC);
    } else if (has("936") || has("gbk") || has("gb2312") || has("949") || has("950") ||
               has("big5") || has("euc-kr") || has("uhc")) {
        mark(0x81, 0xFE);
    }
    return t;
}

LineMatcher::LineMatcher(std::string_view target, bool wholeWord, bool matchCase, bool pattern,
                         const LeadByteTable* leadBytes)
    : wholeWord_(wholeWord), matchCase_(matchCase), isPattern_(pattern), lead_(leadBytes) {
    // The target is folded here once, so Match only has to fold the line's bytes.
    target_.resize(target.size());
    std::transform(target.begin(), target.end(), target_.begin(),
                   [this](char c) { return Fold(c); });
    // A plain target stops here with pattern_ empty; Match compares target_ directly.
    if (!isPattern_) return;
    for (size_t i = 0; i < target_.size(); ++i) {
        char c = target_[i];
        Element e;
        e.kind = Element::Literal;
        if (c == '*') {
            e.kind = Element::Star;
        } else if (c == '?') {
            e.kind = Element::AnyChar;
        } else if (c == '#') {
            e.kind = Element::Digit;
        } else if (c == '[') {
            // target_ is already folded, so without matchCase the set's bounds are lowercase, like
            // the folded line bytes they meet in ElementMatches. Example "[!a-c]x": '!' negates,
            // 'a'-'c' becomes one range, i jumps to the ']', and 'x' becomes a Literal.
            size_t close = target_.find(']', i + 1);
            if (close == std::string::npos) {
                e.ch = c; // an unclosed bracket matches itself
            } else {
                e.kind = Element::Set;
                size_t j = i + 1;
                if (j < close && target_[j] == '!') {
                    e.negated = true;
                    ++j;
                }
                for (; j < close; ++j) {
                    auto lo = static_cast<unsigned char>(target_[j]);
                    // A '-' with no character after it before ']' is a member itself: "[a-]"
                    // yields the single members 'a' and '-'.
                    if (j + 2 < close && target_[j + 1] == '-') {
                        e.ranges.emplace_back(lo, static_cast<unsigned char>(target_[j + 2]));
                        j += 2;
                    } else {
                        e.ranges.emplace_back(lo, lo);
                    }
                }
                i = close;
            }
        } else {
            e.ch = c;
        }
        pattern_.push_back(std::move(e));
    }
}

char LineMatcher::Fold(char c) const {
    return matchCase_ ? c : LowerAscii(c);
}

bool LineMatcher::ElementMatches(const Element& e, unsigned char c) const {
    switch (e.kind) {
    case Element::Literal:
        // e.ch was folded in the constructor, so only the line byte is folded here.
        return Fold(static_cast<char>(c)) == e.ch;
    case Element::AnyChar:
        return true;
    case Element::Digit:
        // Digits are tested on the raw byte; folding cannot change them.
        return c >= '0' && c <= '9';
    case Element::Set: {
        auto f = static_cast<unsigned char>(Fold(static_cast<char>(c)));
        bool in = std::any_of(e.ranges.begin(), e.ranges.end(),
                              [&](const auto& r) { return f >= r.first && f <= r.second; });
        // Comparing with negated inverts the result for a "[!...]" set.
        return in != e.negated;
    }
    case Element::Star:
        // PatternEnds handles stars itself and never passes one here.
        return true;
    }
    return false;
}

// A simulation of the pattern as a set of positions, one character at a time:
// linear in the line times the pattern, without backtracking.
void LineMatcher::PatternEnds(std::string_view line, size_t start, size_t limit,
                              std::vector<size_t>& ends) const {
    const size_t m = pattern_.size();
    // states[k] is set when the first k elements can match the text consumed so far, so states[m]
    // marks a complete match ending at pos.
    std::vector<char> states(m + 1, 0), next(m + 1, 0);
    // A star may match nothing, so a live position before a star also makes the one after it live.
    // Scanning k upward carries this across consecutive stars.
    auto close = [&](std::vector<char>& s) {
        for (size_t k = 0; k < m; ++k)
            if (s[k] && pattern_[k].kind == Element::Star) s[k + 1] = 1;
    };
    states[0] = 1;
    close(states);
    // An empty or all-star pattern already matches the empty text at start; Match discards such
    // empty ends.
    if (states[m]) ends.push_back(start);
    size_t pos = start;
    while (pos < limit) {
        // A lead byte counts as two bytes only when a trail byte follows it in the line; a lead
        // byte at the line's end is a single character.
        size_t width =
            (lead_ && (*lead_)[static_cast<unsigned char>(line[pos])] && pos + 1 < line.size()) ? 2
                                                                                                : 1;
        // A character that would straddle limit ends the scan, so no end falls inside a character.
        if (pos + width > limit) break;
        std::fill(next.begin(), next.end(), 0);
        bool any = false;
        for (size_t k = 0; k < m; ++k) {
            if (!states[k]) continue;
            const Element& e = pattern_[k];
            // A star consumes the character and stays live at the same position.
            if (e.kind == Element::Star) {
                next[k] = 1;
                any = true;
            } else if (width == 1 ? ElementMatches(e, static_cast<unsigned char>(line[pos]))
                                  : (e.kind == Element::AnyChar ||
                                     (e.kind == Element::Set && e.negated))) {
                next[k + 1] = 1;
                any = true;
            }
        }
        // With no live position left, no later end is possible.
        if (!any) break;
        close(next);
        states.swap(next);
        pos += width;
        // pos only grows, so ends are recorded in ascending order.
        if (states[m]) ends.push_back(pos);
    }
}

bool LineMatcher::IsBoundary(std::string_view line, size_t pos) const {
    // Either edge of the line is a boundary. Inside, a position counts unless identifier
    // characters lie on both sides of it.
    if (pos == 0 || pos >= line.size()) return true;
    return !basic::IsIdentChar(static_cast<unsigned char>(line[pos - 1])) ||
           !basic::IsIdentChar(static_cast<unsigned char>(line[pos]));
}

bool LineMatcher::WordBoundaryOk(std::string_view line, size_t start, size_t end) const {
    if (!wholeWord_) return true;
    return IsBoundary(line, start) && IsBoundary(line, end);
}

bool LineMatcher::Match(std::string_view line, size_t from, size_t limit, size_t& start,
                        size_t& end) const {
    // Clamping lets callers pass any larger limit to mean the end of the line.
    limit = std::min(limit, line.size());
    if (!isPattern_ && !lead_) {
        // Every byte is a character: look for the first one (in either case)
        // and compare the rest only there. Most lines hold no candidate.
        const size_t m = target_.size();
        if (m == 0 || m > limit) return false;
        const char first = target_[0];
        // other is the uppercase twin of a lowercase first byte when case is ignored; target_ is
        // already lowered, so watching both bytes finds every candidate start. Example: target
        // "dim" watches 'd' and 'D'.
        const char other =
            matchCase_ || first < 'a' || first > 'z' ? first : static_cast<char>(first - 'a' + 'A');
        if (from + m > limit) return false;
        const size_t last = limit - m; // the last place a match can start
        // The next place at or after `at` that holds c (npos for none).
        const auto next = [&](char c, size_t at) {
            if (at > last) return std::string_view::npos;
            // The search stops at last, so every candidate has m bytes before limit and the
            // compare loop below stays inside the line.
            const void* p = std::memchr(line.data() + at, c, last - at + 1);
            return p ? static_cast<size_t>(static_cast<const char*>(p) - line.data())
                     : std::string_view::npos;
        };
        size_t nextFirst = next(first, from);
        size_t nextOther = other == first ? std::string_view::npos : next(other, from);
        for (;;) {
            const size_t pos = std::min(nextFirst, nextOther);
            if (pos == std::string_view::npos) return false;
            size_t k = 1;
            while (k < m && Fold(line[pos + k]) == target_[k])
                ++k;
            if (k == m && WordBoundaryOk(line, pos, pos + m)) {
                start = pos;
                end = pos + m;
                return true;
            }
            // Only the stream that supplied pos advances, so candidates come in position order and
            // the first full match is the leftmost.
            if (pos == nextFirst)
                nextFirst = next(first, pos + 1);
            else
                nextOther = next(other, pos + 1);
        }
    }
    std::vector<size_t> ends;
    // pos walks character starts from the line's beginning, not from `from`, so the two-byte grid
    // stays aligned; only starts at or after `from` are tried.
    for (size_t pos = 0; pos < limit;) {
        size_t width = (lead_ && (*lead_)[static_cast<unsigned char>(line[pos])]) ? 2 : 1;
        if (pos >= from) {
            if (isPattern_) {
                ends.clear();
                PatternEnds(line, pos, limit, ends);
                // Ends are tried longest first. An empty match is skipped, and a shorter end is
                // tried when a longer one fails the whole-word check.
                for (auto it = ends.rbegin(); it != ends.rend(); ++it) {
                    if (*it == pos) continue; // an empty match is no match
                    if (WordBoundaryOk(line, pos, *it)) {
                        start = pos;
                        end = *it;
                        return true;
                    }
                }
            } else if (!target_.empty() && pos + target_.size() <= limit) {
                bool same = true;
                for (size_t k = 0; k < target_.size() && same; ++k)
                    same = Fold(line[pos + k]) == target_[k];
                size_t e = pos + target_.size();
                bool splitsChar = false;
                // The walk steps over whole characters from pos; q passes e only if the match's
                // last byte is a lead byte whose trail byte lies outside it.
                if (same && lead_) {
                    // the match must not end between a lead byte and its trail byte
                    for (size_t q = pos; q < e;)
                        q += ((*lead_)[static_cast<unsigned char>(line[q])] ? 2 : 1),
                            splitsChar = q > e;
                }
                if (same && !splitsChar && WordBoundaryOk(line, pos, e)) {
                    start = pos;
                    end = e;
                    return true;
                }
            }
        }
        pos += width;
    }
    return false;
}

} // namespace tnwk::host
