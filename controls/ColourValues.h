// Colours in property bags travel as the run time's 32-bit Long, so that a
// system colour (top bit set) reads back as the same bits.
#pragma once

#include "forms/Types.h"

namespace tnwk {

inline Variant ColourValue(forms::Colour c) {
    return Variant(static_cast<long>(static_cast<std::int32_t>(c)));
}
inline forms::Colour ColourFrom(const Variant& v) {
    return static_cast<forms::Colour>(static_cast<std::uint32_t>(v.ToLong()));
}

} // namespace tnwk
