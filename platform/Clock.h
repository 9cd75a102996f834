// The local wall-clock time.
#pragma once

namespace tnwk::platform {

struct LocalTime {
    int Year = 0;  // e.g. 2026
    int Month = 0; // 1 to 12
    int Day = 0;   // 1 to 31
    int Hour = 0, Minute = 0, Second = 0;
};

// Now, in the time zone the system is set to.
LocalTime LocalNow();

} // namespace tnwk::platform
