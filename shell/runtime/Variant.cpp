#include "shell/runtime/Variant.h"

#include "shell/runtime/AsciiCase.h"
#include "shell/runtime/Err.h"
#include "shell/runtime/NumberText.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace tnwk {

Variant Object::DefaultValue() const {
    RaiseError(438);
}

Variant::Variant(VariantArray a)
    : kind_(Kind::Array), arr_(std::make_shared<const VariantArray>(std::move(a))) {}

Variant Variant::Null() {
    return Variant(Kind::Null, 0, 0);
}
Variant Variant::Single(float v) {
    return Variant(Kind::Single, 0, v);
}
Variant Variant::Currency(std::int64_t scaledBy10000) {
    return Variant(Kind::Currency, scaledBy10000, 0);
}
Variant Variant::Date(double oleDate) {
    return Variant(Kind::Date, 0, oleDate);
}
Variant Variant::Error(long code) {
    return Variant(Kind::Error, code, 0);
}

Variant Variant::Missing() {
    // Missing is error 448 with the flag set; a plain Error(448) still reports IsMissing as false.
    Variant v = Error(448);
    v.missing_ = true;
    return v;
}

bool Variant::IsMissing() const {
    return kind_ == Kind::Error && missing_;
}

bool Variant::IsNumeric() const {
    switch (kind_) {
    case Kind::Empty:
    case Kind::Integer:
    case Kind::Long:
    case Kind::Single:
    case Kind::Double:
    case Kind::Currency:
    case Kind::Boolean:
        return true;
    case Kind::String:
        return ReadNumber(text_).has_value();
    case Kind::Object:
        // An object without a default value gives false here instead of raising error 438.
        return obj_ && obj_->HasDefaultValue() && obj_->DefaultValue().IsNumeric();
    default:
        return false;
    }
}

namespace {

// "%.<digits>G" is the run time's own rule for floating point: the shortest of
// plain and exponent notation at that precision, no trailing zeros.
Text FloatText(double d, int digits) {
    // Zero, NaN and the infinities are handled before snprintf: negative zero prints "0" and the
    // infinities use the "1.#INF" spelling.
    if (d == 0) return "0"; // also -0
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "1.#INF" : "-1.#INF";
    char buf[48];
    // At 15 digits, 1.0/3 prints "0.333333333333333" and 1e20 prints "1E+20".
    std::snprintf(buf, sizeof buf, "%.*G", digits, d);
    return buf;
}

Text CurrencyText(std::int64_t scaled) {
    // Work on the magnitude as unsigned so that the smallest value does not overflow.
    const bool negative = scaled < 0;
    const std::uint64_t mag =
        negative ? std::uint64_t(0) - static_cast<std::uint64_t>(scaled) : std::uint64_t(scaled);
    Text out = negative ? "-" : "";
    out += std::to_string(mag / 10000);
    unsigned frac = static_cast<unsigned>(mag % 10000);
    if (frac != 0) {
        char buf[8];
        // Four fraction digits are written, then trailing zeros are cut: 12500 gives "1.25", 10000
        // gives "1" and -5 gives "-0.0005".
        std::snprintf(buf, sizeof buf, ".%04u", frac);
        Text f = buf;
        while (f.back() == '0')
            f.pop_back();
        out += f;
    }
    return out;
}

// Days since 1899-12-30 to a civil date (proleptic Gregorian).
void CivilFromOleDays(long long oleDays, long long& y, unsigned& m, unsigned& d) {
    // 1899-12-30 is day -25569 relative to 1970-01-01; the algorithm counts from 0000-03-01.
    long long z = oleDays - 25569 + 719468;
    // Floor division by the 146097-day era, so day counts before year 0 still fall into the right
    // era.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    // Months are counted from March, so January and February belong to the next civil year.
    if (m <= 2) ++y;
}

// The short US form: "M/d/yyyy h:mm:ss AM"; the date alone at midnight, the
// time alone on day 0, as the run time writes them.
Text DateText(double ole) {
    long long days = static_cast<long long>(std::trunc(ole));
    double frac = std::fabs(ole - static_cast<double>(days));
    // The time is rounded to whole seconds. A fraction that rounds up to 86400 rolls into the next
    // day, away from zero, so 1.9999999 prints "1/1/1900".
    long long secs = std::llround(frac * 86400.0);
    if (secs >= 86400) {
        secs -= 86400;
        days += ole < 0 ? -1 : 1;
    }
    Text out;
    char buf[64];
    // Day 0 prints no date and midnight prints no time, except that 0 itself prints "12:00:00 AM".
    if (days != 0) {
        long long y;
        unsigned m, d;
        CivilFromOleDays(days, y, m, d);
        std::snprintf(buf, sizeof buf, "%u/%u/%04lld", m, d, y);
        out = buf;
    }
    if (secs != 0 || days == 0) {
        const long long h = secs / 3600;
        const long long mi = secs / 60 % 60;
        const long long s = secs % 60;
        // The clock is 12-hour: hour 0 shows as 12 AM and hour 13 as 1 PM.
        const long long h12 = h % 12 == 0 ? 12 : h % 12;
        std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld %s", h12, mi, s, h < 12 ? "AM" : "PM");
        if (!out.empty()) out += ' ';
        out += buf;
    }
    return out;
}

} // namespace

Text Variant::ToText() const {
    switch (kind_) {
    case Kind::Empty:
    case Kind::Null:
        return {};
    case Kind::Integer:
    case Kind::Long:
        return std::to_string(int_);
    case Kind::Single:
        return FloatText(dbl_, 7);
    case Kind::Double:
        return FloatText(dbl_, 15);
    case Kind::Currency:
        return CurrencyText(int_);
    case Kind::Date:
        return DateText(dbl_);
    case Kind::Boolean:
        return int_ ? "True" : "False";
    case Kind::String:
        return text_;
    case Kind::Object:
        // An object without a default value has no text form and raises error 13.
        if (obj_ && obj_->HasDefaultValue()) return obj_->DefaultValue().ToText();
        RaiseError(13);
    case Kind::Error:
    case Kind::Array:
        RaiseError(13);
    }
    RaiseError(13);
}

double Variant::ToDouble() const {
    switch (kind_) {
    case Kind::Empty:
        return 0;
    case Kind::Null:
        RaiseError(94);
    case Kind::Integer:
    case Kind::Long:
    case Kind::Boolean:
        return static_cast<double>(int_);
    case Kind::Currency:
        // Currency is stored scaled by 10000, so 12500 reads back as 1.25.
        return static_cast<double>(int_) / 10000.0;
    case Kind::Single:
    case Kind::Double:
    case Kind::Date:
        return dbl_;
    case Kind::String:
        // A string that does not read as a number, such as "abc", raises error 13.
        if (auto n = ReadNumber(text_)) return *n;
        RaiseError(13);
    case Kind::Object:
        if (obj_ && obj_->HasDefaultValue()) return obj_->DefaultValue().ToDouble();
        RaiseError(13);
    case Kind::Error:
    case Kind::Array:
        RaiseError(13);
    }
    RaiseError(13);
}

long Variant::ToLong() const {
    // Integer, Long and Boolean return their stored value directly, with no range check; True
    // gives -1.
    if (kind_ == Kind::Integer || kind_ == Kind::Long || kind_ == Kind::Boolean) {
        return static_cast<long>(int_);
    }
    const double d = ToDouble();
    // Banker's rounding, as the run time's conversions round.
    const double r = std::nearbyint(d); // default rounding mode: to nearest, ties to even
    // The range test is written negated, so a NaN also raises error 6.
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) RaiseError(6);
    return static_cast<long>(r);
}

bool Variant::ToBool() const {
    if (kind_ == Kind::String) {
        // Strings match "True" and "False" in any letter case first. Any other string must read as
        // a number, so "yes" raises error 13.
        if (EqualsNoCase(text_, "True")) return true;
        if (EqualsNoCase(text_, "False")) return false;
    }
    return ToDouble() != 0;
}

Text Variant::TypeName() const {
    switch (kind_) {
    case Kind::Empty:
        return "Empty";
    case Kind::Null:
        return "Null";
    case Kind::Integer:
        return "Integer";
    case Kind::Long:
        return "Long";
    case Kind::Single:
        return "Single";
    case Kind::Double:
        return "Double";
    case Kind::Currency:
        return "Currency";
    case Kind::Date:
        return "Date";
    case Kind::Boolean:
        return "Boolean";
    case Kind::String:
        return "String";
    case Kind::Object:
        // A null object reference names itself "Nothing"; a set one reports its own TypeName.
        return obj_ ? obj_->TypeName() : "Nothing";
    case Kind::Error:
        return "Error";
    case Kind::Array:
        return "Variant()";
    }
    return "Variant";
}

} // namespace tnwk
