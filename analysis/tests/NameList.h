// The names of an argument or variable list, for comparing in tests.
#pragma once

#include "shell/runtime/Collection.h"

#include <string>
#include <vector>

namespace tnwk::testing {

using Names = std::vector<std::string>;

inline Names ToNames(const Collection& list) {
    Names out;
    for (const Variant& v : list)
        out.push_back(v.ToText());
    return out;
}

} // namespace tnwk::testing
