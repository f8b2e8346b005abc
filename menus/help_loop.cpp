/*
 * Runs a help window over the three fields that help_pause supplies. Field 1 is a placeholder that
 * closes the window on Esc, field 2 is the pause, and field 3 is a placeholder that closes it on
 * the way forward and sets REQUEST to 0.
 */
#include "menus/help_loop.h"

#include <cstdint>
#include <utility>

#include "screen/keys.h"
#include "screen/screen.h"
#include "tables/tables.h"

namespace menus {

namespace keys = screen::keys;

// The order is fixed: run_help knows the pause as field 2 and the placeholders as 1 and 3, so a
// window must not put another field ahead of these.
std::vector<screen::Item> help_pause(int row, Cols band, int col, screen::Chars prompt) {
    return {
        paint(Rows{row, row}, band, HELP_PAUSE),
        screen::Placeholder{.row = row, .col = col},
        screen::Pause{.row = row, .col = col, .prompt = std::move(prompt), .colour = HELP_PAUSE},
        screen::Placeholder{.row = row, .col = col},
    };
}

void run_help(const screen::Window& window, void (*on_f1)()) {
    auto open = screen::open(window);
    screen::hide_cursor();
    screen::display_fields();
    for (;;) {
        screen::clear_alerts();
        screen::alert(keys::F10);
        screen::alert(keys::CTRL_ESC);
        if (on_f1 != nullptr) screen::alert(keys::F1);
        screen::accept();
        const int key = screen::key_code();
        // Only an F1 read at the pause: the first accept passes the leading
        // placeholder with the key code the caller ended with, which is the
        // F1 that opened this window.
        if (on_f1 != nullptr && key == keys::F1 && screen::current_field() == 2) {
            screen::update_fields(screen::current_field(), screen::current_field());
            // A nested page left through its field 3 sets REQUEST to 0, so the value is kept
            // across the call.
            const std::int16_t request = REQUEST;
            on_f1();
            REQUEST = request;
            screen::select_field(screen::current_field());
            continue;
        }
        // Tested before the field switch, so Ctrl-Esc closes the window from any field and leaves
        // REQUEST as it was.
        if (key == keys::CTRL_ESC) return;
        if (key == keys::F10) {
            screen::complete_from_current_field();
            continue;
        }
        switch (screen::current_field()) {
        case 1:
            if (key == keys::ESC) return;
            break;
        case 2:
            if (key != keys::ENTER && key != keys::F10 && key != 0) {
                screen::beep();
                screen::select_field(2);
            }
            break;
        case 3:
            REQUEST = 0;
            return;
        default:
            break;
        }
    }
}

}  // namespace menus
