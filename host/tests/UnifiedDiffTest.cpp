// The diff a dry run prints is applied by tools that read a file's bytes:
// applied to the old text it must give the new one, byte for byte.
#include "host/UnifiedDiff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace tnwk::host {
namespace {

// Applies a unified diff of one file as patch does, checking every context
// and removed line and every hunk's counts; fails the test on a mismatch.
std::string Apply(const std::string& old, const std::string& diff) {
    std::vector<std::string> from; // old's lines, each with its LF
    for (std::size_t at = 0; at < old.size();) {
        const std::size_t lf = old.find('\n', at);
        const std::size_t end = lf == std::string::npos ? old.size() : lf + 1;
        from.push_back(old.substr(at, end - at));
        at = end;
    }
    std::vector<std::string> lines; // the diff's lines, without their LF
    for (std::size_t at = 0; at < diff.size();) {
        const std::size_t lf = diff.find('\n', at);
        EXPECT_NE(lf, std::string::npos) << "a diff line without its LF";
        if (lf == std::string::npos) return {};
        lines.push_back(diff.substr(at, lf - at));
        at = lf + 1;
    }
    std::string out;
    std::size_t next = 0;
    long oldLeft = 0, newLeft = 0;
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        const bool lastOfFile = i + 1 < lines.size() && lines[i + 1].starts_with("\\ ");
        const std::string whole = l.substr(l.empty() ? 0 : 1) + (lastOfFile ? "" : "\n");
        if (l.starts_with("@@ -")) {
            EXPECT_EQ(oldLeft, 0);
            EXPECT_EQ(newLeft, 0);
            long a = 0, b = 0, c = 0, d = 0;
            EXPECT_EQ(std::sscanf(l.c_str(), "@@ -%ld,%ld +%ld,%ld @@", &a, &b, &c, &d), 4) << l;
            const std::size_t start = static_cast<std::size_t>(b == 0 ? a : a - 1);
            EXPECT_GE(start, next) << l;
            while (next < start && next < from.size())
                out += from[next++];
            oldLeft = b;
            newLeft = d;
        } else if (l.starts_with(' ') || l.starts_with('-')) {
            EXPECT_LT(next, from.size()) << l;
            if (next >= from.size()) return {};
            EXPECT_EQ(from[next], whole) << "line " << next + 1;
            if (l.starts_with(' ')) out += from[next], --newLeft;
            ++next, --oldLeft;
        } else if (l.starts_with('+')) {
            out += whole;
            --newLeft;
        } else {
            EXPECT_TRUE(l.starts_with("\\ No newline at end of file")) << l;
        }
    }
    EXPECT_EQ(oldLeft, 0);
    EXPECT_EQ(newLeft, 0);
    while (next < from.size())
        out += from[next++];
    return out;
}

TEST(UnifiedDiff, AppliedToTheOldBytesGivesTheNewOnes) {
    // Few distinct lines, so that repeated lines and moved blocks occur;
    // endings of every kind, a CR alone inside a line, no ending at the end.
    const std::vector<std::string> pool = {"a", "b", "Sub A()", "", "  x = 1", "End Sub", "\xe9"};
    const std::vector<std::string> endings = {"\r\n", "\n", "\r", ""};
    std::mt19937 random(24);
    const auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    const auto text = [&](std::size_t lines) {
        std::string t;
        for (std::size_t i = 0; i < lines; ++i)
            t += pool[pick(pool.size())] + endings[pick(i + 1 == lines ? 4 : 3)];
        return t;
    };
    for (int round = 0; round < 2000; ++round) {
        const std::string before = text(pick(30));
        std::string after = before;
        for (std::size_t edits = pick(4); edits > 0; --edits) {
            const std::size_t at = after.empty() ? 0 : pick(after.size() + 1);
            const std::size_t cut =
                after.empty() ? 0 : pick(std::min<std::size_t>(20, after.size() - at) + 1);
            after.replace(at, cut, text(pick(5)));
        }
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string diff =
            UnifiedDiff("a/m.bas", "b/m.bas", before, after, false, DiffLines::Bytes);
        if (before == after) {
            EXPECT_EQ(diff, "");
            continue;
        }
        ASSERT_EQ(Apply(before, diff), after) << diff;
        EXPECT_EQ(Apply("", UnifiedDiff("a/m.bas", "b/m.bas", "", after, true, DiffLines::Bytes)),
                  after);
    }
}

// Every ending as LF: the text a diff of shown lines (DiffLines::Shown) is
// applied to, and gives.
std::string LfOnly(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out += text[i];
        } else {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        }
    }
    return out;
}

// Whole lines edited at random places (removed, replaced, added; a whole file
// emptied or written from nothing), the endings of a file changed (all of
// them or the last one dropped), hunks near each other and far apart: the
// diff of the bytes applied to the old bytes gives the new ones, and the
// diff of shown lines applied to the old lines gives the new lines.
TEST(UnifiedDiff, LineEditsOnRandomLineSetsApplyInBothModes) {
    const std::vector<std::string> pool = {"Sub A()", "End Sub", "",          "  x = 1",
                                           "' note",  "  y = x", "\xe9t\xe9", "Dim z"};
    const std::vector<std::string> endings = {"\r\n", "\n", "\r"};
    std::mt19937 random(25);
    const auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    // A file as its lines and the ending of each; `last` is false when the
    // file ends without one.
    struct File {
        std::vector<std::string> lines;
        std::vector<std::string> ends;
        bool last = true;
        std::string Text() const {
            std::string t;
            for (std::size_t i = 0; i < lines.size(); ++i)
                t += lines[i] + (i + 1 == lines.size() && !last ? "" : ends[i]);
            return t;
        }
    };
    const auto make = [&](std::size_t n, bool mixed) {
        File f;
        const std::string& style = endings[pick(endings.size())];
        for (std::size_t i = 0; i < n; ++i) {
            f.lines.push_back(pool[pick(pool.size())]);
            f.ends.push_back(mixed ? endings[pick(endings.size())] : style);
        }
        f.last = pick(4) != 0;
        return f;
    };
    for (int round = 0; round < 3000; ++round) {
        const File old = make(pick(50), pick(3) == 0);
        File now = old;
        switch (pick(8)) {
        case 0: // everything removed, or written from nothing
            now = old.lines.empty() ? make(1 + pick(10), false) : File{};
            break;
        case 1: // the same lines with other endings
            for (std::string& e : now.ends)
                e = endings[pick(endings.size())];
            break;
        case 2: // the last ending added or dropped
            now.last = !now.last;
            break;
        default: // lines removed, replaced and added at random places
            for (std::size_t edits = 1 + pick(6); edits > 0; --edits) {
                const std::size_t at = pick(now.lines.size() + 1);
                const std::size_t kind = at == now.lines.size() ? 2 : pick(3);
                const std::string end = endings[pick(endings.size())];
                if (kind == 0) {
                    now.lines.erase(now.lines.begin() + static_cast<long>(at));
                    now.ends.erase(now.ends.begin() + static_cast<long>(at));
                } else if (kind == 1) {
                    now.lines[at] = pool[pick(pool.size())];
                } else {
                    now.lines.insert(now.lines.begin() + static_cast<long>(at),
                                     pool[pick(pool.size())]);
                    now.ends.insert(now.ends.begin() + static_cast<long>(at), end);
                }
            }
        }
        const std::string before = old.Text(), after = now.Text();
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string bytes =
            UnifiedDiff("a/m.bas", "b/m.bas", before, after, false, DiffLines::Bytes);
        const std::string shown =
            UnifiedDiff("a/m.bas", "b/m.bas", before, after, false, DiffLines::Shown);
        if (before == after) {
            EXPECT_EQ(bytes, "");
            EXPECT_EQ(shown, "");
            continue;
        }
        ASSERT_EQ(Apply(before, bytes), after) << bytes;
        ASSERT_EQ(Apply(LfOnly(before), shown), LfOnly(after)) << shown;
    }
}

} // namespace
} // namespace tnwk::host
