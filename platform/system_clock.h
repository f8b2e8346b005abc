// The system clock: the machine's local date and time of day.
#pragma once

#include "platform/clock.h"

namespace platform {

class SystemClock : public Clock {
public:
    Date today() override;
    std::int32_t time_of_day() override;
};

}  // namespace platform
