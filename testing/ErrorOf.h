// The number of the run-time error a call raises; 0 when it raises none.
#pragma once

#include "shell/runtime/Err.h"

#include <functional>

namespace tnwk::testing {

inline long ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const VBError& e) {
        return e.Number;
    }
    return 0;
}

} // namespace tnwk::testing
