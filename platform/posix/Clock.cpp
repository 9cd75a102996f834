/*
 * Gives the local wall-clock time via localtime_r, shifting tm's year (counted from 1900) and
 * month (counted from 0) to calendar numbers.
 */
#include "platform/Clock.h"

#include <ctime>

namespace tnwk::platform {

LocalTime LocalNow() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&t, &tm);
    return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                     tm.tm_hour,        tm.tm_min,     tm.tm_sec};
}

} // namespace tnwk::platform
