/*
 * Keeps a user control's properties as name-value pairs in write order. Names match without regard
 * to ASCII letter case, and a value equal to its default is dropped, with SameValue deciding
 * equality.
 */
#include "forms/PropertyBag.h"

#include "forms/Types.h"

#include <cctype>

namespace tnwk::forms {

namespace {

bool SameName(const Text& a, const Text& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool IsNumberKind(Variant::Kind k) {
    using K = Variant::Kind;
    return k == K::Integer || k == K::Long || k == K::Single || k == K::Double ||
           k == K::Currency || k == K::Boolean || k == K::Date;
}

} // namespace

bool SameValue(const Variant& a, const Variant& b) {
    if (IsNumberKind(a.kind()) && IsNumberKind(b.kind())) return a.ToDouble() == b.ToDouble();
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
    case Variant::Kind::Empty:
    case Variant::Kind::Null:
        return true;
    case Variant::Kind::String:
        return a.AsText() == b.AsText();
    case Variant::Kind::Object: {
        // Two fonts are equal when their Font settings are; any other pair of objects only when
        // the pointers are the same.
        auto* fa = dynamic_cast<FontObject*>(a.AsObject().get());
        auto* fb = dynamic_cast<FontObject*>(b.AsObject().get());
        if (fa && fb) return fa->Font == fb->Font;
        return a.AsObject() == b.AsObject();
    }
    default:
        return false;
    }
}

Variant PropertyBag::ReadProperty(const Text& name, const Variant& defaultValue) const {
    for (const Entry& e : entries_)
        if (SameName(e.Name, name)) return e.Value;
    return defaultValue;
}

void PropertyBag::WriteProperty(const Text& name, const Variant& value,
                                const Variant& defaultValue) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (!SameName(it->Name, name)) continue;
        // The old entry goes first, so a rewritten name moves to the end of the order, and writing
        // the default removes it.
        entries_.erase(it);
        break;
    }
    // An Empty default never matches, so without a default every value is stored, Empty included.
    if (!defaultValue.IsEmpty() && SameValue(value, defaultValue)) return;
    entries_.push_back({name, value});
}

bool PropertyBag::Contains(const Text& name) const {
    for (const Entry& e : entries_)
        if (SameName(e.Name, name)) return true;
    return false;
}

} // namespace tnwk::forms
