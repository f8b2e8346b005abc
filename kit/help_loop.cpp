/*
 * Builds the fields of a help window and runs the loop that waits on them. Each turn resets the
 * alerts, accepts once and tests the result in a fixed order: F1, the ways out, F10 and last the
 * field number. Passing the pause leads to field 3, where REQUEST becomes DONE.
 */
#include "kit/help_loop.h"

#include <utility>

#include "screen/keys.h"
#include "screen/screen.h"

namespace kit {

namespace keys = screen::keys;

std::vector<screen::Item> help_pause(int row, Cols band, int col, screen::Chars prompt) {
    return {
        paint(Rows{row, row}, band, HELP_PAUSE),
        screen::Placeholder{.row = row, .col = col},
        screen::Pause{.row = row, .col = col, .prompt = std::move(prompt), .colour = HELP_PAUSE},
        screen::Placeholder{.row = row, .col = col},
    };
}

void run_help(const screen::Window& window, Procedure on_f1) {
    auto open = screen::open(window);
    screen::hide_cursor();
    screen::display_fields();
    KeyLoop loop;
    for (;;) {
        KeyLoop::standard_alerts();
        // Has to come after standard_alerts(), which clears the alerts first.
        if (on_f1 != nullptr) screen::alert(keys::F1);
        const Accepted a = loop.accept();
        if (on_f1 != nullptr && a.key == keys::F1) {
            screen::update_fields(a.field, a.field);
            call_keeping_request(on_f1);
            continue;
        }
        if (leaves(a)) return;
        if (complete_on_f10(a.key)) continue;
        switch (a.field) {
        case 2:
            // Key 0 passes like Enter, because a field completed by F10 reports no key.
            if (a.key != keys::ENTER && a.key != 0) {
                screen::beep();
                screen::select_field(2);
            }
            break;
        case 3: REQUEST = DONE; return;
        default: break;
        }
    }
}

}  // namespace kit
