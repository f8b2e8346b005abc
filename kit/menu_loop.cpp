/*
 * Runs a menu as repeated accepts over three fields and turns the chosen item number into an index
 * in the caller's array of procedures. F1, the ways out and F10 are handled before the field is
 * looked at, so the switch sees only ordinary moves and choices.
 */
#include "kit/menu_loop.h"

#include "screen/keys.h"
#include "screen/screen.h"

namespace kit {

namespace keys = screen::keys;

namespace {

constexpr int MENU_FIELD = 3;

}  // namespace

std::vector<screen::Item> menu_fields(int row, int col, values::Text<32>& choice) {
    return {
        screen::Placeholder{.row = row, .col = col},
        screen::Placeholder{.row = row, .col = col},
        screen::Menu{.row = row, .col = col, .var = choice},
    };
}

void run_menu(const screen::Window& window, values::Text<32>& choice, std::span<const Procedure> calls,
              Procedure before_accept, Procedure help) {
    auto open = screen::open(window);
    screen::hide_cursor();
    choice.fill(' ');
    KeyLoop loop;
    for (;;) {
        if (before_accept != nullptr) before_accept();
        KeyLoop::standard_alerts();
        if (help != nullptr) screen::alert(keys::F1);
        const Accepted a = loop.accept();
        if (help != nullptr && a.key == keys::F1) {
            screen::update_fields(a.field, a.field);
            call_keeping_request(help);
            continue;
        }
        if (leaves(a)) return;
        if (complete_on_f10(a.key)) continue;
        switch (a.field) {
        // Esc goes on to field 1, where leaves() takes it as the way out; other keys go to the
        // menu.
        case 2: screen::select_field(a.key == keys::ESC ? 1 : MENU_FIELD); break;
        case MENU_FIELD: {
            const int n = screen::choice();
            // Choices count from 1, so choice 2 calls calls[1]; 0 or a number past the array calls
            // nothing.
            call(n >= 1 && n <= static_cast<int>(calls.size()) ? calls[n - 1] : nullptr, MENU_FIELD);
            break;
        }
        default: break;
        }
    }
}

}  // namespace kit
