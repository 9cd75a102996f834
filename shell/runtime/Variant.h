// A value of any kind, as the Basic run time knows it.
//
// Text is a byte string in the project's code page: keywords and markers are
// ASCII, so everything above works on bytes and never decodes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tnwk {

using Text = std::string;

class Variant;

// An object reference. Objects that have a default value (a text box's Text,
// say) return it; others have no text form.
class Object {
public:
    virtual ~Object() = default;
    virtual bool HasDefaultValue() const { return false; }
    // Raises error 438 unless the object has a default value.
    virtual Variant DefaultValue() const;
    virtual Text TypeName() const { return "Object"; }
};

// A Basic array: elements in row-major order, with a lower and upper bound
// per dimension. A never-dimensioned array has no dimensions.
struct VariantArray {
    std::vector<std::pair<long, long>> Bounds; // (lower, upper) per dimension
    std::vector<Variant> Elements;
    long Dimensions() const { return static_cast<long>(Bounds.size()); }
};

class Variant {
public:
    enum class Kind {
        Empty,
        Null,
        Integer, // 16-bit
        Long,    // 32-bit
        Single,
        Double,
        Currency, // scaled by 10000
        Date,     // OLE date: days since 1899-12-30, fraction = time of day
        Boolean,
        String,
        Object,
        Error, // an error value; 448 with IsMissing() is the omitted-argument marker
        Array,
    };

    Variant() = default;
    Variant(const char* s) : kind_(Kind::String), text_(s) {}
    Variant(Text s) : kind_(Kind::String), text_(std::move(s)) {}
    Variant(std::int16_t v) : kind_(Kind::Integer), int_(v) {}
    Variant(int v) : kind_(Kind::Long), int_(v) {}
    Variant(long v) : kind_(Kind::Long), int_(v) {}
    Variant(double v) : kind_(Kind::Double), dbl_(v) {}
    Variant(bool v) : kind_(Kind::Boolean), int_(v ? -1 : 0) {}
    Variant(std::shared_ptr<Object> o) : kind_(Kind::Object), obj_(std::move(o)) {}
    Variant(VariantArray a);

    static Variant Null();
    static Variant Single(float v);
    static Variant Currency(std::int64_t scaledBy10000);
    static Variant Date(double oleDate);
    static Variant Error(long code);
    static Variant Missing(); // the marker of an omitted Optional argument

    Kind kind() const { return kind_; }
    bool IsEmpty() const { return kind_ == Kind::Empty; }
    bool IsNull() const { return kind_ == Kind::Null; }
    bool IsMissing() const;
    bool IsArray() const { return kind_ == Kind::Array; }
    bool IsObject() const { return kind_ == Kind::Object; }
    bool IsNumeric() const; // Empty, a number, a Boolean, or a text that reads as one

    // The standard conversion to text: plain decimal numbers, "True"/"False",
    // dates in the short locale form, Null and Empty as "". Raises error 13
    // (Type mismatch) for values without a text form.
    Text ToText() const;
    // Conversion to a number; raises error 13 when there is none, 94 for Null.
    double ToDouble() const;
    long ToLong() const; // rounds halves to even, raises 6 on overflow
    bool ToBool() const; // a number other than 0 is True; "True"/"False" read as such

    const Text& AsText() const { return text_; } // valid for String
    const std::shared_ptr<Object>& AsObject() const { return obj_; }
    const VariantArray& AsArray() const { return *arr_; } // valid for Array
    std::int64_t RawInteger() const { return int_; }      // Integer, Long, Boolean, Currency, Error
    double RawDouble() const { return dbl_; }             // Single, Double, Date

    Text TypeName() const;

private:
    Variant(Kind k, std::int64_t i, double d) : kind_(k), int_(i), dbl_(d) {}

    bool missing_ = false; // set only on the omitted-argument marker
    Kind kind_ = Kind::Empty;
    std::int64_t int_ = 0;
    double dbl_ = 0;
    Text text_;
    std::shared_ptr<Object> obj_;
    // Arrays are values: copying a Variant copies the array whole.
    std::shared_ptr<const VariantArray> arr_;
};

} // namespace tnwk
