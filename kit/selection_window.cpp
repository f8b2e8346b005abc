/*
 * Drives a selection window through plain character pointers and one width, so the same loop
 * serves text fields of different lengths. Control passes from field 2, which picks, to field 3,
 * which acts, and back to field 2 until the work is done or the user leaves.
 */
#include "kit/selection_window.h"

#include <cstring>
#include <string>
#include <string_view>

#include "kit/key_loop.h"
#include "kit/request.h"
#include "records/record_file.h"
#include "screen/screen.h"

namespace kit {

void run_selection(const Selection& s) {
    auto open = screen::open(*s.window);
    screen::hide_cursor();
    screen::display_fields();
    KeyLoop loop;
    for (;;) {
        screen::assign(s.value_display, std::string_view(s.value, s.width));
        const Accepted a = loop.next();
        if (leaves(a)) return;
        if (complete_on_f10(a.key)) continue;
        switch (a.field) {
        case 2: {
            // Both fields must hold s.width characters; selection() ensures this by taking them
            // with the same N.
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
            // pick() has already restored REQUEST, so this sees the value from before the pick.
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
        default: break;
        }
    }
}

}  // namespace kit
