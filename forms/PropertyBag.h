// The property bag a user control saves its properties into and reads them
// back from. A property equal to its default is not written.
#pragma once

#include "shell/runtime/Variant.h"

#include <vector>

namespace tnwk::forms {

// Whether two values are the same for a property bag: numbers by value, texts
// exactly, fonts by their settings, other objects by identity.
bool SameValue(const Variant& a, const Variant& b);

class PropertyBag {
public:
    struct Entry {
        Text Name;
        Variant Value;
    };

    // The stored value, or the default when the bag lacks the name (names
    // compare without regard to letter case).
    Variant ReadProperty(const Text& name, const Variant& defaultValue = {}) const;
    // Stores the value unless it equals the default; a value stored earlier
    // under the name is replaced (or removed when the new one is the default).
    void WriteProperty(const Text& name, const Variant& value, const Variant& defaultValue = {});

    // In the order written.
    const std::vector<Entry>& Entries() const { return entries_; }
    bool Contains(const Text& name) const;

private:
    std::vector<Entry> entries_;
};

} // namespace tnwk::forms
