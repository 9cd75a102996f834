#include "analysis/clsParser.h"

#include "shell/basic/Scanner.h"
#include "shell/runtime/Err.h"

#include <array>
#include <cstring>
#include <limits>

namespace tnwk {

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr int kNoChar = -1; // "the character at i" past the end of the text

constexpr std::array<bool, 256> MakeSeparatorTable() {
    std::array<bool, 256> t{};
    for (unsigned char c : std::string_view("_, \r\n()'\":"))
        t[c] = true;
    return t;
}
constexpr std::array<bool, 256> kSeparator = MakeSeparatorTable();

// Separators that come back as a token of their own ("_" only when the
// underscore is seen).
bool IsTokenSeparator(char c) {
    return c == ',' || c == '(' || c == ')' || c == '\'' || c == '"' || c == ':';
}

} // namespace

bool clsParser::IsSeparator(char c) {
    return kSeparator[static_cast<unsigned char>(c)];
}

void clsParser::SetData(std::string_view value) {
    Load(value, false);
}

void clsParser::SetDataBlankingTabs(std::string_view value) {
    Load(value, true);
}

void clsParser::SetCode(std::string_view code, bool blankTabs) {
    if (code.data() >= data_.data() && code.data() < data_.data() + data_.size()) {
        SetCode(std::string(code), blankTabs); // the code is the parser's own text
        return;
    }
    CheckSize(code);
    const bool removeComments = removeComments_;
    removeComments_ = false;
    basic::WithoutCommentsInto(code, data_);
    LoadHeld(blankTabs);
    removeComments_ = removeComments;
}

void clsParser::CheckSize(std::string_view value) {
    if (value.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        RaiseError(6); // Overflow: positions are 32-bit
}

void clsParser::Load(std::string_view value, bool blankTabs) {
    CheckSize(value);
    data_.assign(value.data(), value.size());
    LoadHeld(blankTabs);
}

void clsParser::LoadHeld(bool blankTabs) {
    pos_ = 1;
    eot_ = false;
    if (blankTabs)
        for (auto tab = data_.find('\t'); tab != std::string::npos; tab = data_.find('\t', tab + 1))
            data_[tab] = ' ';
    lenData_ = static_cast<std::int32_t>(data_.size());
    increment_ = 1;
    // Without an apostrophe there is no comment: the copy would equal Data.
    if (removeComments_ && data_.find('\'') != std::string::npos) {
        UpdateUncommentedData();
        data_.swap(uncommentedData_);
        lenData_ = static_cast<std::int32_t>(data_.size());
    }
    eot_ = lenData_ == 0;
}

void clsParser::SetIncrement(std::int32_t step) {
    if (step == 0) RaiseError(5);
    increment_ = step;
    if (step < 0) pos_ = lenData_;
}

void clsParser::Advance() {
    pos_ += increment_;
    eot_ = increment_ > 0 ? pos_ > lenData_ : pos_ < 1;
}

std::string_view clsParser::NextToken() {
    if (increment_ == 1) return NextForward();
    // A token read with Increment 1 is the run of Data from its first
    // character to Pos; with any other step it is collected, character by
    // character in scan order, into collected_.
    const bool contiguous = increment_ == 1;
    std::int32_t start = 0;
    std::int32_t length = 0;
    collected_.clear();
    auto token = [&]() -> std::string_view {
        if (length == 0) return {};
        if (contiguous) return std::string_view(data_).substr(start - 1, length);
        return collected_;
    };
    auto append = [&](char c) {
        if (length == 0) start = pos_;
        ++length;
        if (!contiguous) collected_.push_back(c);
    };

    while (!eot_) {
        if (pos_ < 1 || pos_ > lenData_) { // before Data was ever assigned
            eot_ = true;
            break;
        }
        const char c = data_[pos_ - 1];
        if (!IsSeparator(c)) {
            append(c);
            Advance();
            continue;
        }
        if (length > 0) {
            if (dontSeeUnderscore_ && c == '_') {
                append(c);
                Advance();
                continue;
            }
            return token();
        }
        const std::int32_t at = pos_;
        Advance();
        if (IsTokenSeparator(c) || (c == '_' && !dontSeeUnderscore_))
            return std::string_view(data_).substr(at - 1, 1);
    }
    return token();
}

// The forward scan, which nearly every caller uses, in tight loops: the same
// tokens and the same Pos and EOT after each as the general scan below.
std::string_view clsParser::NextForward() {
    if (eot_) return {};
    if (pos_ < 1 || pos_ > lenData_) { // before Data was ever assigned
        eot_ = true;
        return {};
    }
    const char* d = data_.data();
    const std::int32_t n = lenData_;
    std::int32_t i = pos_ - 1; // from 0 here; Pos counts from 1
    // Separators before the token: skipped, or a token of their own.
    for (;; ++i) {
        if (i >= n) {
            pos_ = n + 1;
            eot_ = true;
            return {};
        }
        const char c = d[i];
        if (!kSeparator[static_cast<unsigned char>(c)]) break;
        if (IsTokenSeparator(c) || (c == '_' && !dontSeeUnderscore_)) {
            pos_ = i + 2;
            eot_ = pos_ > n;
            return std::string_view(d + i, 1);
        }
    }
    // A word: up to the next separator (an underscore belongs to the word
    // it follows unless underscores are seen), which stays for the next call.
    const std::int32_t start = i;
    for (++i; i < n; ++i) {
        const char c = d[i];
        if (kSeparator[static_cast<unsigned char>(c)] && !(c == '_' && dontSeeUnderscore_)) break;
    }
    pos_ = i + 1;
    eot_ = pos_ > n;
    return std::string_view(d + start, static_cast<std::size_t>(i - start));
}

void clsParser::SkipToTokenHolding(std::size_t index) {
    if (eot_ || increment_ != 1 || pos_ < 1) return;
    if (index >= static_cast<std::size_t>(lenData_)) {
        pos_ = lenData_ + 1;
        eot_ = true;
        return;
    }
    const std::int32_t from = pos_ - 1;
    auto i = static_cast<std::int32_t>(index);
    // Back to the first character of the word holding it, as NextForward
    // would have started it; never before where the scan stands.
    const auto inWord = [this](char c) {
        return !kSeparator[static_cast<unsigned char>(c)] || (c == '_' && dontSeeUnderscore_);
    };
    while (i > from && inWord(data_[i - 1]))
        --i;
    if (i > from) pos_ = i + 1;
}

void clsParser::UpdateUncommentedData() {
    // A transcription of the comment remover with its quirks kept: a comment
    // runs to the CR of its line (which stays); a comment whose line ends in
    // " _" also swallows the next line; and because a space consumes the
    // character after it, only every second space of a run is tested for a
    // following underscore. An apostrophe inside a string starts a comment too.
    std::string& out = uncommentedData_;
    out.clear();
    const std::int32_t len = lenData_;
    auto at = [&](std::int32_t i) -> int {
        return i >= 1 && i <= len ? static_cast<unsigned char>(data_[i - 1]) : kNoChar;
    };

    std::int32_t i = 1;
    bool continued = false;
    bool finished = false;
    while (!finished) {
        int c = at(i);
        if (c == '\'') {
            while (continued || (c != CR && c != 0 && c != kNoChar && !finished)) {
                ++i;
                if (i > len) finished = true;
                c = at(i);
                if (dontSeeUnderscore_ && continued && c != CR && c != LF) continued = false;
                if (c == ' ') {
                    ++i;
                    c = at(i);
                    if (dontSeeUnderscore_ && c == '_') continued = true;
                }
            }
        } else if (c != kNoChar) {
            // Copy the run up to the next apostrophe at once.
            const char* begin = data_.data() + (i - 1);
            const void* quote = std::memchr(begin, '\'', static_cast<std::size_t>(len - i + 1));
            const std::int32_t run =
                quote ? static_cast<std::int32_t>(static_cast<const char*>(quote) - begin)
                      : len - i + 1;
            out.append(begin, static_cast<std::size_t>(run));
            i += run;
            if (i > len) finished = true;
            continue;
        }
        if (c != kNoChar) out.push_back(static_cast<char>(c));
        ++i;
        if (i > len) finished = true;
    }
}

} // namespace tnwk
