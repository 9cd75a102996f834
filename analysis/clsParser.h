// The tokenizer of Basic source text.
//
// It knows no grammar: words are separated at ten separator characters
// (underscore, comma, space, CR, LF, "(", ")", apostrophe, double quote and
// colon); "," "(" ")" "'" the double quote and ":" come back as one-character
// tokens, the others are skipped. Everything else, tab and "." "=" "&" "#"
// included, is a word character. It works on the bytes of the project's code
// page, one byte per character.
//
// Options:
//  - RemoveComments (default on): assigning Data first strips apostrophe
//    comments with UpdateUncommentedData. Assign it before Data.
//  - DontSeeUnderscore (default on): "_" belongs to the word it follows, and
//    an "_" that follows no word is skipped, so a continuation " _" CR LF
//    vanishes. Off: "_" is a separator returned as a token of its own.
//  - Increment (default 1): 1 scans forward, -1 backward from the last
//    character. Assigning Data puts it back to 1, so assign it after Data.
//    A backward word comes out reversed; callers only ask whether a line's
//    last token is "_".
//
// Invariants: 1 <= Pos <= LenData while !EOT; Pos is 0 only before Data is
// first assigned. NextToken allocates nothing once the buffers have grown to
// the longest text seen: with Increment 1 a token is a view into Data and stays
// valid until Data is assigned again (so a state machine may keep a look-ahead
// token); otherwise it is a view into a reused buffer, valid until the next
// NextToken.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tnwk {

class clsParser {
public:
    void SetData(std::string_view value);
    // SetData with every tab taken for a blank, as the scans of statements
    // read lines (SetData(BlanksForTabs(value)) without the second copy).
    void SetDataBlankingTabs(std::string_view value);
    // Data = `code` with its comments taken out as Basic reads them (an
    // apostrophe outside strings, Rem where a statement begins, the lines a
    // comment continues onto; shell/basic), whatever RemoveComments says.
    // The analyses of procedures read source through this; the comment
    // remover of RemoveComments is the tokenizer's own, kept as documented.
    void SetCode(std::string_view code, bool blankTabs = false);
    const std::string& Data() const { return data_; }

    std::string_view NextToken();
    // Moves a forward scan on to the token that holds the character at
    // `index` (from 0; at or past the end: to the end), as if every token
    // before it had been read. For a scan that knows those tokens cannot
    // matter to it; nothing happens for an index the scan has passed.
    void SkipToTokenHolding(std::size_t index);

    bool EOT() const { return eot_; }
    std::int32_t Pos() const { return pos_; }
    std::int32_t LenData() const { return lenData_; }

    bool RemoveComments() const { return removeComments_; }
    void SetRemoveComments(bool on) { removeComments_ = on; }
    bool DontSeeUnderscore() const { return dontSeeUnderscore_; }
    void SetDontSeeUnderscore(bool on) { dontSeeUnderscore_ = on; }
    std::int32_t Increment() const { return increment_; }
    // Raises error 5 for 0, which would never move the scan.
    void SetIncrement(std::int32_t step);

    // Computes the comment-free copy of Data (kept privately; assigning Data
    // with RemoveComments on makes it the new Data).
    void UpdateUncommentedData();

    // True for the ten separator characters.
    static bool IsSeparator(char c);

private:
    void Load(std::string_view value, bool blankTabs);
    // Load's work on the text already in data_.
    void LoadHeld(bool blankTabs);
    static void CheckSize(std::string_view value);
    void Advance();
    std::string_view NextForward();

    std::string data_;
    std::string uncommentedData_;
    std::string collected_; // the token when Increment is not 1
    std::int32_t lenData_ = 0;
    std::int32_t pos_ = 0;
    std::int32_t increment_ = 1;
    bool eot_ = false;
    bool removeComments_ = true;
    bool dontSeeUnderscore_ = true;
};

} // namespace tnwk
