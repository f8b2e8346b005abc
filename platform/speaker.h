// The speaker. beep() sounds a tone of hz hertz for hundredths of a second;
// a tone below 100 Hz only waits for the duration.
#pragma once

namespace platform {

class Speaker {
public:
    virtual ~Speaker() = default;
    virtual void beep(int hz, int hundredths) = 0;
};

}  // namespace platform
