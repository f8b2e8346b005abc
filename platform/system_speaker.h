// The speaker as the terminal's bell.
//
// A tone of 100 Hz or more rings the bell of the terminal behind the given
// file descriptor and returns at once, whatever its duration (the terminal
// sounds its bell by itself), so keys typed ahead are not held up; a lower
// tone only waits the duration, as the program's pauses expect.
#pragma once

#include "platform/speaker.h"

namespace platform {

class SystemSpeaker : public Speaker {
public:
    explicit SystemSpeaker(int terminal_fd = 1) : fd_(terminal_fd) {}
    void beep(int hz, int hundredths) override;

private:
    int fd_;
};

}  // namespace platform
