#include "platform/Clock.h"

#include <ctime>

namespace tnwk::platform {

LocalTime LocalNow() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    // The reentrant form: localtime's result is shared by every thread.
#ifdef _WIN32
    ::localtime_s(&tm, &t);
#else
    ::localtime_r(&t, &tm);
#endif
    return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                     tm.tm_hour,        tm.tm_min,     tm.tm_sec};
}

} // namespace tnwk::platform
