/*
 * Shows a prompt, waits for one key and puts the covered cells back, even when the wait throws,
 * then turns the key into a direction.
 */
#include "screen/service.h"

namespace screen::detail {

Outcome run_pause(WindowState& w, FieldState& f) {
    State& s = state();
    int r = instance_row(w, f), c = instance_col(w, f);
    const std::string& prompt = f.pause->prompt.bytes;
    SavedCells under = s.display.save(Rect{r, c, 1, static_cast<int>(prompt.size())});
    s.display.write(r, c, prompt, f.colour, true);
    s.last_field = {r, c, static_cast<int>(prompt.size())};
    int key = 0;
    try {
        key = wait_key();
    } catch (...) {
        s.display.restore(under);
        throw;
    }
    s.display.restore(under);
    s.key_code = key;
    // Tested before Esc and Up, so either of them moves forward when it is alerted.
    if (alerted(key)) {
        s.choice = 0;
        return Outcome::Forward;
    }
    return key == keys::ESC || key == keys::UP ? Outcome::Backward : Outcome::Forward;
}

}  // namespace screen::detail
