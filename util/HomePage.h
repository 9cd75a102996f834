// The product's home page, shared by the About box, the support form's logo
// link and the terminal's "about" command.
#pragma once

#include <string_view>

namespace tnwk {

inline constexpr std::string_view kHomePage = "https://tarnwick.example.org";

} // namespace tnwk
