// The resize signal (SIGWINCH) as a descriptor to poll: while started,
// every resize makes fd() readable until drain().
#pragma once

namespace platform::resize_signal {

// False when no descriptor could be made; the signal is then left as it was.
bool start();
int fd();  // -1 when not started
void drain();
// The signal's former action back, the descriptor closed.
void stop();

}  // namespace platform::resize_signal
