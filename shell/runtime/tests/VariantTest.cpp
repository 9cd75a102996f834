/*
 * Tests Variant's conversions: the text form of each kind, the kinds that have none, Missing as a
 * flagged error value, ToLong's rounding and errors, and numeric-ness by kind. ErrTest checks that
 * out-of-memory errors name the file the thread is working on. Labelled supplies an object whose
 * default value serves as its text.
 */
#include "shell/runtime/Variant.h"
#include "shell/runtime/Err.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace tnwk {
namespace {

// An object with a default value, so ToText goes through DefaultValue instead of raising as a
// plain Object does.
class Labelled : public Object {
public:
    bool HasDefaultValue() const override { return true; }
    Variant DefaultValue() const override { return Variant("caption"); }
};

// One second as a fraction of a day, the unit Date values count in.
constexpr double kSecond = 1.0 / 86400.0;

struct TextCase {
    const char* Label;
    Variant Value;
    const char* Expected;
};

// Dates print the date alone at midnight, the time alone on day 0, and times in 12-hour form; a
// time 0.2 s before midnight rounds up to the next midnight and so prints as a date alone.
TEST(VariantTest, TextForms) {
    // Doubles print with up to 15 significant digits, which hides binary noise such as 0.1 + 0.2,
    // and switch to exponent form from 1E+15 up and below 0.0001. Singles use 7 digits, so
    // 16777216 prints as 1.677722E+07. Currency counts units of 1/10000, so 12345 prints 1.2345.
    const TextCase cases[] = {
        {"empty", Variant(), ""},
        {"null", Variant::Null(), ""},
        {"integer", Variant(std::int16_t(-32768)), "-32768"},
        {"long", Variant(2147483647L), "2147483647"},
        {"double plain", Variant(1.5), "1.5"},
        {"double negative", Variant(-2.25), "-2.25"},
        {"double no binary noise", Variant(0.1 + 0.2), "0.3"},
        {"double 15 digits", Variant(1.0 / 3.0), "0.333333333333333"},
        {"double 1E+15 switches", Variant(1e15), "1E+15"},
        {"double below 1E+15 plain", Variant(1e14), "100000000000000"},
        {"double rounded mantissa", Variant(123456789012345678.0), "1.23456789012346E+17"},
        {"double huge", Variant(1e20), "1E+20"},
        {"double 0.0001 plain", Variant(0.0001), "0.0001"},
        {"double tiny", Variant(0.00001), "1E-05"},
        {"double tiny mantissa", Variant(-1.5e-7), "-1.5E-07"},
        {"double negative zero", Variant(-0.0), "0"},
        {"single 7 digits", Variant::Single(1.0f / 3.0f), "0.3333333"},
        {"single keeps its own precision", Variant::Single(1.1f), "1.1"},
        {"single exponent", Variant::Single(16777216.0f), "1.677722E+07"},
        {"currency four decimals", Variant::Currency(12345), "1.2345"},
        {"currency whole", Variant::Currency(10000), "1"},
        {"currency trailing zeros", Variant::Currency(-5000), "-0.5"},
        {"currency smallest", Variant::Currency(std::numeric_limits<std::int64_t>::min()),
         "-922337203685477.5808"},
        {"true", Variant(true), "True"},
        {"false", Variant(false), "False"},
        {"text unquoted", Variant("say \"hi\""), "say \"hi\""},
        {"date midnight: date alone", Variant::Date(45292), "1/1/2024"},
        {"date and time", Variant::Date(45292 + (13 * 3600 + 5 * 60 + 9) * kSecond),
         "1/1/2024 1:05:09 PM"},
        {"noon", Variant::Date(45292.5), "1/1/2024 12:00:00 PM"},
        {"day 0: time alone", Variant::Date(0.75), "6:00:00 PM"},
        {"day 0 midnight", Variant::Date(0), "12:00:00 AM"},
        {"before 1899-12-30", Variant::Date(-1.25), "12/29/1899 6:00:00 AM"},
        {"last day", Variant::Date(2958465), "12/31/9999"},
        {"seconds round up into the next day", Variant::Date(2 - 0.2 * kSecond), "1/1/1900"},
        {"object with a default value", Variant(std::make_shared<Labelled>()), "caption"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.Value.ToText(), c.Expected) << c.Label;
    }
}

TEST(VariantTest, ValuesWithoutTextFormRaiseTypeMismatch) {
    VariantArray arr;
    arr.Bounds = {{0, 0}};
    arr.Elements = {Variant(1)};
    // A plain Object has no default value, and error, Missing and array values have no text form,
    // so each raises 13.
    const Variant cases[] = {Variant(std::make_shared<Object>()), Variant::Error(5),
                             Variant::Missing(), Variant(arr)};
    for (const auto& v : cases) {
        try {
            (void)v.ToText();
            ADD_FAILURE() << v.TypeName() << " has a text form";
        } catch (const VBError& e) {
            EXPECT_EQ(e.Number, 13) << v.TypeName();
        }
    }
}

TEST(VariantTest, MissingIsAnErrorValueFlaggedMissing) {
    EXPECT_TRUE(Variant::Missing().IsMissing());
    EXPECT_EQ(Variant::Missing().kind(), Variant::Kind::Error);
    // Missing keeps the error kind and the number 448; only its flag makes IsMissing true, as
    // Error(448) shows.
    EXPECT_EQ(Variant::Missing().RawInteger(), 448);
    EXPECT_FALSE(Variant::Error(448).IsMissing());
    EXPECT_FALSE(Variant().IsMissing());
}

TEST(VariantTest, ToLongRoundsHalvesToEven) {
    // Halves round to the even neighbour: 2.5 gives 2 and -3.5 gives -4. Text is parsed as a
    // number first, True is -1, Empty is 0, and Currency 35000 is 3.5, which rounds to 4.
    const struct {
        Variant Value;
        long Expected;
    } cases[] = {
        {Variant(0.5), 0},   {Variant(1.5), 2},     {Variant(2.5), 2},
        {Variant(-2.5), -2}, {Variant(-3.5), -4},   {Variant(2.6), 3},
        {Variant("2.5"), 2}, {Variant(" 34 "), 34}, {Variant("&H22"), 34},
        {Variant(true), -1}, {Variant(), 0},        {Variant::Currency(35000), 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.Value.ToLong(), c.Expected) << c.Value.ToText();
    }
}

TEST(VariantTest, ConversionErrors) {
    // 2147483647.5 rounds to 2147483648, one past the Long range, so it overflows like
    // -2147483649; text that is no number, "" included, and objects without a default value raise
    // 13, and Null raises 94.
    const struct {
        Variant Value;
        long Number;
    } cases[] = {
        {Variant(2147483647.5), 6}, {Variant(-2147483649.0), 6},
        {Variant("abc"), 13},       {Variant(""), 13},
        {Variant::Null(), 94},      {Variant(std::make_shared<Object>()), 13},
    };
    for (const auto& c : cases) {
        try {
            (void)c.Value.ToLong();
            ADD_FAILURE() << c.Value.TypeName() << " converted";
        } catch (const VBError& e) {
            EXPECT_EQ(e.Number, c.Number) << c.Value.TypeName();
        }
    }
}

TEST(VariantTest, IsNumericByKind) {
    // Empty and Boolean count as numeric, and text only when the whole trimmed text parses; Null
    // and Date do not.
    EXPECT_TRUE(Variant().IsNumeric());
    EXPECT_TRUE(Variant(true).IsNumeric());
    EXPECT_TRUE(Variant(" -1.5e3 ").IsNumeric());
    EXPECT_FALSE(Variant("1x").IsNumeric());
    EXPECT_FALSE(Variant::Null().IsNumeric());
    EXPECT_FALSE(Variant::Date(1).IsNumeric());
}

// Running out of memory names what the thread was working on: the innermost
// context alive where the error is caught, none outside every context.
TEST(ErrTest, OutOfMemoryNamesTheFile) {
    // Converts the caught bad_alloc into a VBError as a handler would, and returns its description
    // for comparison.
    const auto caught = [] {
        try {
            throw std::bad_alloc();
        } catch (...) {
            const VBError e = CurrentError(std::current_exception());
            EXPECT_EQ(e.Number, 7);
            return e.Description;
        }
    };
    EXPECT_EQ(caught(), "Out of memory");
    {
        OutOfMemoryContext outer("Module1.bas");
        // Contexts nest: the innermost one alive at the catch names the file, and leaving the
        // scope brings back the plain message.
        OutOfMemoryContext inner("Class1.cls");
        EXPECT_EQ(caught(), "Out of memory while working on Class1.cls");
    }
    EXPECT_EQ(caught(), "Out of memory");
    try {
        // NamingOutOfMemory runs the callable inside a context for the given name, so the error it
        // raises carries that name.
        NamingOutOfMemory("Module1.bas", [] { throw std::bad_alloc(); });
        ADD_FAILURE() << "nothing raised";
    } catch (const VBError& e) {
        EXPECT_EQ(e.Number, 7);
        EXPECT_EQ(e.Description, "Out of memory while working on Module1.bas");
    }
}

} // namespace
} // namespace tnwk
