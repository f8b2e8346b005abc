/*
 * Reads the real-time clock and breaks it into local time, from which both the date and the time
 * of day are taken.
 */
#include "platform/system_clock.h"

#include <ctime>

namespace platform {

namespace {

std::tm local_now(long* nanoseconds) {
    std::timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm{};
    localtime_r(&ts.tv_sec, &tm);
    if (nanoseconds) *nanoseconds = ts.tv_nsec;
    return tm;
}

}  // namespace

Date SystemClock::today() {
    std::tm tm = local_now(nullptr);
    return Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

std::int32_t SystemClock::time_of_day() {
    long ns = 0;
    std::tm tm = local_now(&ns);
    int seconds = tm.tm_sec > 59 ? 59 : tm.tm_sec;  // a leap second stays in the day
    // Hundredths counted from 1: midnight gives 1, and 23:59:59.99 gives 8639900 + 99 + 1 =
    // 8640000.
    return (tm.tm_hour * 3600 + tm.tm_min * 60 + seconds) * 100 + static_cast<std::int32_t>(ns / 10000000) + 1;
}

}  // namespace platform
