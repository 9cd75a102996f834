// Numbers written as text, read the way the run time reads them.
#pragma once

#include <optional>
#include <string_view>

namespace tnwk {

// The whole text as one number (IsNumeric, CDbl): blanks around it, a sign,
// digits with a decimal point, an exponent (E or D), or &H / &O literals.
// Returns nothing when the text is not a number ("" is not).
std::optional<double> ReadNumber(std::string_view s);

// Val: the number at the start of the text, blanks anywhere ignored; 0 if none.
// Raises error 6 for a number beyond the range of a Double.
double ValPrefix(std::string_view s);

} // namespace tnwk
