// The code module's Find on one line: a substring or Like-style wildcard
// search, optionally case-sensitive and whole-word, on bytes.
//
// Columns are byte positions. In a double-byte code page the lead-byte table
// keeps a match from starting or ending inside a character, and only
// single-byte characters fold case.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tnwk::host {

using LeadByteTable = std::array<bool, 256>;

// The lead bytes of a double-byte code page (all false for single-byte pages).
LeadByteTable LeadBytesOf(std::string_view codePageName);

class LineMatcher {
public:
    // A pattern target uses the wildcards of the Like operator: * ? # [list] [!list].
    LineMatcher(std::string_view target, bool wholeWord, bool matchCase, bool pattern,
                const LeadByteTable* leadBytes = nullptr);

    // The first match in `line` that starts at or after `from` and ends at or
    // before `limit` (both 0-based byte offsets; the match is [start, end)).
    bool Match(std::string_view line, size_t from, size_t limit, size_t& start, size_t& end) const;

private:
    struct Element {
        enum Kind { Literal, AnyChar, Digit, Star, Set } kind = Literal;
        char ch = 0;
        bool negated = false;
        std::vector<std::pair<unsigned char, unsigned char>> ranges;
    };

    bool ElementMatches(const Element& e, unsigned char c) const;
    // Ends of the pattern matched from `start` (ascending), limited to `limit`.
    void PatternEnds(std::string_view line, size_t start, size_t limit,
                     std::vector<size_t>& ends) const;
    bool WordBoundaryOk(std::string_view line, size_t start, size_t end) const;
    bool IsBoundary(std::string_view line, size_t pos) const;
    char Fold(char c) const;

    std::string target_; // folded unless matchCase
    std::vector<Element> pattern_;
    bool wholeWord_, matchCase_, isPattern_;
    const LeadByteTable* lead_;
};

} // namespace tnwk::host
