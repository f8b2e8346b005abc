/*
 * Compares the system clock with the C library's local time, and reads what the speaker writes
 * through a pipe in place of the terminal.
 */
#include "platform/system_clock.h"
#include "platform/system_speaker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

TEST(SystemClock, TodayAndTimeOfDayAreLocal) {
    platform::SystemClock clock;
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    std::int32_t tod = clock.time_of_day();
    platform::Date d = clock.today();
    // Time counts in hundredths of a second from 1 at midnight: 01:00:00 gives 360001, and the
    // day's last hundredth 8640000.
    std::int32_t expected = (tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec) * 100 + 1;
    // Across midnight the date and the time could come from different days.
    if (tm.tm_hour == 23 && tm.tm_min == 59 && tm.tm_sec >= 58) GTEST_SKIP() << "too close to midnight";
    EXPECT_EQ(d, (platform::Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday}));
    EXPECT_GE(tod, expected);
    // One second for the fraction that tm lacks, one for a tick between the two readings.
    EXPECT_LT(tod, expected + 200);
    EXPECT_LE(tod, 8640000);
}

namespace {

std::string drain(int fd) {
    std::string s;
    char buf[64];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) s.append(buf, static_cast<std::size_t>(n));
    return s;
}

}  // namespace

TEST(SystemSpeaker, BellForToneLowToneOnlyWaits) {
    int fds[2];
    // Non-blocking, so that drain() stops at an empty pipe although the write end is still open.
    ASSERT_EQ(pipe2(fds, O_NONBLOCK), 0);
    platform::SystemSpeaker speaker(fds[1]);

    speaker.beep(150, 1);
    EXPECT_EQ(drain(fds[0]), "\a");

    // a bell of three seconds does not hold the program up for them
    auto rung = std::chrono::steady_clock::now();
    speaker.beep(150, 300);
    EXPECT_LT(std::chrono::steady_clock::now() - rung, std::chrono::seconds(1));
    EXPECT_EQ(drain(fds[0]), "\a");

    auto start = std::chrono::steady_clock::now();
    // Five hundredths are 50 ms.
    speaker.beep(50, 5);
    auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(drain(fds[0]), "");
    EXPECT_GE(waited, std::chrono::milliseconds(50));
    close(fds[0]);
    close(fds[1]);
}
