/*
 * Runs a menu window over three fields: Esc at field 1 closes it, field 2 passes control back or
 * on, and field 3 is the menu, whose choice number picks a procedure from calls. The window stays
 * open while that procedure runs, so menus can nest.
 */
#include "menus/menu_loop.h"

#include <cstdint>

#include "kit/request.h"
#include "screen/keys.h"
#include "screen/screen.h"

namespace menus {

namespace keys = screen::keys;

void run_menu(const screen::Window& window, records::Text<32>& choice, std::span<const Procedure> calls,
              Procedure before_accept, Procedure help) {
    auto open = screen::open(window);
    screen::hide_cursor();
    // The caller's object can still hold the text of an earlier run.
    choice.fill(' ');
    for (;;) {
        if (before_accept != nullptr) before_accept();
        screen::clear_alerts();
        screen::alert(keys::CTRL_ESC);
        screen::alert(keys::F10);
        if (help != nullptr) screen::alert(keys::F1);
        screen::accept();
        const int key = screen::key_code();
        if (key == keys::CTRL_ESC) return;
        if (key == keys::F1 && help != nullptr) {
            const int field = screen::current_field();
            screen::update_fields(field, field);
            // A help window can set REQUEST to 0, so the menu's value is put back afterwards.
            const std::int16_t request = REQUEST;
            help();
            REQUEST = request;
            screen::select_field(field);
            continue;
        }
        if (key == keys::F10) {
            screen::complete_from_current_field();
            continue;
        }
        switch (screen::current_field()) {
        case 1:
            if (key == keys::ESC) return;
            break;
        case 2:
            // Esc leads from field 2 to 1, where it closes the menu; other keys lead to 3.
            screen::select_field(key == keys::ESC ? screen::current_field() - 1 : screen::current_field() + 1);
            break;
        case 3: {
            const int n = screen::choice();
            // With two entries, n = 2 runs calls[1], while 0 or 3 runs nothing and the menu stays.
            if (n >= 1 && n <= static_cast<int>(calls.size())) calls[n - 1]();
            // Back to the menu whatever key the called procedure ended with:
            // passing the leading placeholder with its Esc would close this
            // menu too.
            screen::select_field(3);
            break;
        }
        default:
            break;
        }
    }
}

}  // namespace menus
