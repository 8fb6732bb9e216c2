#pragma once
// The game clock: milliseconds since 1970-01-01 00:00 of the device's local wall clock.
#include <chrono>
#include <cstdint>

class MyTimeUtils {
public:
    /// A date-time with no time zone attached, counted from 1970-01-01 00:00.
    using DateTime = std::chrono::time_point<std::chrono::system_clock, std::chrono::milliseconds>;

    /// Local now in whole milliseconds; the running world's clock, which tests can set.
    static int64_t Now();
    static DateTime FromMs(int64_t ms) { return DateTime(std::chrono::milliseconds(ms)); }
    /// Same local calendar date as now.
    static bool IsToday(int64_t ms) { return SameDay(ms, Now()); }
    static bool SameDay(int64_t a, int64_t b);
};
