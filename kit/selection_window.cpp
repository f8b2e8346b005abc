#include "kit/selection_window.h"

#include <cstring>
#include <string>
#include <string_view>

#include "kit/request.h"
#include "records/record_file.h"
#include "screen/keys.h"
#include "screen/screen.h"

namespace kit {

namespace keys = screen::keys;

void run_selection(const Selection& s) {
    auto open = screen::open(*s.window);
    screen::hide_cursor();
    screen::display_fields();
    for (;;) {
        screen::assign(s.value_display, std::string_view(s.value, s.width));
        screen::clear_alerts();
        screen::alert(keys::CTRL_ESC);
        screen::alert(keys::F10);
        screen::accept();
        const int key = screen::key_code();
        if (key == keys::CTRL_ESC) return;
        if (key == keys::F10) {
            screen::complete_from_current_field();
            continue;
        }
        switch (screen::current_field()) {
        case 1:
            if (key == keys::ESC) return;
            break;
        case 2: {
            std::memcpy(s.lookup, s.value, s.width);
            records::file(s.lookup_key.file).get(s.lookup_key);
            if (!pick(s.table)) {
                screen::select_field(1);
                break;
            }
            std::memcpy(s.value, s.lookup, s.width);
            break;
        }
        case 3: {
            if (REQUEST == REMOVE) {
                REQUEST = DONE;
                return;
            }
            const std::string picked(s.value, s.width);
            REQUEST = CHANGE;
            s.then();
            std::memcpy(s.value, picked.data(), s.width);
            if (REQUEST == DONE) return;
            screen::select_field(2);
            break;
        }
        default:
            break;
        }
    }
}

}  // namespace kit
