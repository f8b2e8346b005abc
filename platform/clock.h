// The system clock: today's date and the time of day.
#pragma once

#include <cstdint>

namespace platform {

struct Date {
    int year = 1970;  // four digits
    int month = 1;    // 1-12
    int day = 1;      // 1-31
    friend bool operator==(const Date&, const Date&) = default;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual Date today() = 0;
    // Hundredths of a second since midnight, plus 1 (1 .. 8,640,000).
    virtual std::int32_t time_of_day() = 0;
};

}  // namespace platform
