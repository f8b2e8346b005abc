/*
 * Writes one bell byte for tones from 100 Hz up and sleeps through lower ones, resuming after
 * signals.
 */
#include "platform/system_speaker.h"

#include <cerrno>
#include <ctime>
#include <unistd.h>

namespace platform {

void SystemSpeaker::beep(int hz, int hundredths) {
    if (hz >= 100) {
        while (write(fd_, "\a", 1) < 0 && errno == EINTR) {
        }
        return;
    }
    if (hundredths <= 0) return;
    // 250 hundredths become 2 s and 500000000 ns.
    std::timespec left{hundredths / 100, (hundredths % 100) * 10000000L};
    while (nanosleep(&left, &left) < 0 && errno == EINTR) {
    }
}

}  // namespace platform
