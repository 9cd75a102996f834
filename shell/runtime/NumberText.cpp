/*
 * Reads number text in two ways. ReadNumber demands that the whole trimmed text be one literal,
 * while ValPrefix reads the longest leading literal after removing every blank. Both rebuild
 * decimal text into a plain form for std::from_chars through ParseDecimal, and both send &H and &O
 * text to RadixLiteral.
 */
#include "shell/runtime/NumberText.h"

#include "shell/runtime/Err.h"

#include <charconv>
#include <cstdint>
#include <string>

namespace tnwk {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int DigitValue(char c, int radix) {
    int v = -1;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    // Letters count only for radix 16; for radix 8, the digits 8 and 9 and the letters a to f all
    // give -1.
    return v < radix ? v : -1;
}

// &H and &O literals: up to 4 digits' worth is an Integer, more a Long, as the
// run time types them, so "&HFFFF" is -1.
std::optional<double> RadixLiteral(std::string_view digits, int radix) {
    if (digits.empty()) return std::nullopt;
    std::uint64_t v = 0;
    for (char c : digits) {
        const int d = DigitValue(c, radix);
        if (d < 0) return std::nullopt;
        v = v * static_cast<unsigned>(radix) + static_cast<unsigned>(d);
        // More than 32 bits of value is no literal: &H100000000 fails.
        if (v > 0xFFFFFFFFu) return std::nullopt;
    }
    // Example: &HFFFF, four digits, reads as Integer -1, while &H0FFFF, five digits, reads as Long
    // 65535; octal goes by value alone, so &O177777 is -1.
    if (v <= 0xFFFF && (radix == 16 ? digits.size() <= 4 : v <= 0xFFFF)) {
        return static_cast<double>(static_cast<std::int16_t>(static_cast<std::uint16_t>(v)));
    }
    return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
}

// A number too large for a Double is no number at all.
std::optional<double> ParseDecimal(const std::string& s) {
    double d = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), d);
    if (r.ec == std::errc::result_out_of_range) {
        // Underflow reads as 0; overflow has no value.
        const auto e = s.find('e');
        // Example: 1e-400 reads as 0, and 1e400 and -1e400 read as nothing.
        if (e != std::string::npos && s.find('-', e) != std::string::npos) return 0.0;
        return std::nullopt;
    }
    return d;
}

} // namespace

std::optional<double> ReadNumber(std::string_view s) {
    std::size_t i = 0, n = s.size();
    while (i < n && IsBlank(s[i]))
        ++i;
    while (n > i && IsBlank(s[n - 1]))
        --n;
    s = s.substr(i, n - i);
    if (s.size() >= 2 && s[0] == '&') {
        const char r = s[1];
        if (r == 'H' || r == 'h') return RadixLiteral(s.substr(2), 16);
        if (r == 'O' || r == 'o') return RadixLiteral(s.substr(2), 8);
        return std::nullopt;
    }
    std::string plain;
    plain.reserve(s.size());
    std::size_t p = 0;
    // A plus sign is dropped because std::from_chars does not accept one.
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) {
        if (s[p] == '-') plain += '-';
        ++p;
    }
    std::size_t digits = 0;
    while (p < s.size() && IsDigit(s[p]))
        plain += s[p++], ++digits;
    if (p < s.size() && s[p] == '.') {
        plain += s[p++];
        while (p < s.size() && IsDigit(s[p]))
            plain += s[p++], ++digits;
    }
    // At least one digit on either side of the point is required: 5. and .5 pass, a lone point
    // does not.
    if (digits == 0) return std::nullopt;
    if (p < s.size() && (s[p] == 'e' || s[p] == 'E' || s[p] == 'd' || s[p] == 'D')) {
        // D marks an exponent as E does, so 1D3 reads as 1000.
        plain += 'e';
        ++p;
        if (p < s.size() && (s[p] == '+' || s[p] == '-')) plain += s[p++];
        std::size_t expDigits = 0;
        while (p < s.size() && IsDigit(s[p]))
            plain += s[p++], ++expDigits;
        if (expDigits == 0) return std::nullopt;
    }
    // Anything left over, such as 12abc, makes the text no number.
    if (p != s.size()) return std::nullopt;
    return ParseDecimal(plain);
}

double ValPrefix(std::string_view s) {
    // Val drops blanks wherever they stand, then reads as far as it can.
    std::string t;
    t.reserve(s.size());
    for (char c : s) {
        // So 1 2 3 reads as 123.
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') t += c;
    }
    std::size_t p = 0;
    if (t.size() >= 2 && t[0] == '&') {
        const char r = t[1];
        const int radix = (r == 'H' || r == 'h') ? 16 : (r == 'O' || r == 'o') ? 8 : 0;
        // After &, only H or O starts a literal; anything else reads 0.
        if (radix == 0) return 0;
        std::size_t e = 2;
        while (e < t.size() && DigitValue(t[e], radix) >= 0)
            ++e;
        // Digits are read up to the first one the radix refuses, so &H1G reads 1; an empty or
        // too-large literal reads 0.
        return RadixLiteral(std::string_view(t).substr(2, e - 2), radix).value_or(0);
    }
    std::string plain;
    if (p < t.size() && (t[p] == '+' || t[p] == '-')) {
        if (t[p] == '-') plain += '-';
        ++p;
    }
    // The leading zero gives the text a digit even when none follows, so abc reads 0 and -.5 reads
    // -0.5.
    plain += '0';
    while (p < t.size() && IsDigit(t[p]))
        plain += t[p++];
    if (p < t.size() && t[p] == '.') {
        plain += t[p++];
        while (p < t.size() && IsDigit(t[p]))
            plain += t[p++];
    }
    if (p < t.size() && (t[p] == 'e' || t[p] == 'E' || t[p] == 'd' || t[p] == 'D')) {
        std::size_t q = p + 1;
        std::string exp = "e";
        if (q < t.size() && (t[q] == '+' || t[q] == '-')) exp += t[q++];
        const std::size_t start = q;
        while (q < t.size() && IsDigit(t[q]))
            exp += t[q++];
        // The exponent counts only with digits after it: 2e reads 2.
        if (q > start) plain += exp;
    }
    if (auto d = ParseDecimal(plain)) return *d;
    RaiseError(6); // beyond the range of a Double
}

} // namespace tnwk
