#include "tables/entry_form.h"

#include <string>

#include "kit/key_loop.h"
#include "kit/request.h"
#include "records/fields.h"
#include "screen/keys.h"
#include "screen/screen.h"

namespace tables {

namespace keys = screen::keys;

namespace {

std::string_view action_of(int request) {
    switch (request) {
    case kit::ADD: return "Adding to ";
    case kit::CHANGE: return "Changing ";
    default: return "Deleting from ";
    }
}

void set_message_by_request() {
    switch (REQUEST) {
    case kit::ADD: FORM_MESSAGE = "Record will be Added"; break;
    case kit::CHANGE: FORM_MESSAGE = "Record will be Changed"; break;
    case kit::REMOVE: FORM_MESSAGE = "Press Enter to Delete"; break;
    default: break;
    }
}

// The write of the request; true when the form is done (written, or an
// error the user went on from), false after a duplicate key.
bool write(const FormDef& def) {
    records::RecordFile& file = def.file();
    const int request = REQUEST;
    if (request == kit::ADD)
        file.add();
    else if (request == kit::CHANGE)
        file.put();
    else
        file.remove();
    const int code = records::error_code();
    if (code == 40) {
        FORM_MESSAGE = records::error_text();
        // An F10 completion that reached the write would run on through field
        // 2 and write again for ever: let it pass the last field, which ends
        // the run, so that field 2 waits for the user.
        if (screen::key_code() == 0) {
            screen::select_field(def.confirm_field);
            screen::accept();
        }
        screen::select_field(2);
        return false;
    }
    if (code != 0) {
        std::string built = "Error: " + records::error_text() + " ";
        built += action_of(request);
        built += def.file_label;
        records::Text<32> stop_text(built);
        screen::stop(stop_text.view());
    }
    REQUEST = kit::DONE;
    return true;
}

}  // namespace

std::vector<screen::Item> write_and_confirm(int row, int col) {
    return {screen::Placeholder{.row = row, .col = col}, screen::Pause{.row = row, .col = col}};
}

void run_form(const FormDef& def) {
    FormHooks none;
    run_form(def, none);
}

void run_form(const FormDef& def, FormHooks& hooks) {
    auto window = screen::open(*def.window);
    screen::hide_cursor();
    screen::display_fields();

    kit::KeyLoop loop;
    for (;;) {
        FORM_MESSAGE = screen::centre(FORM_MESSAGE.view(), 30);
        const bool completing = screen::current_field() > 1 && screen::key_code() == 0 &&
                                screen::next_field() > screen::current_field();
        if (!completing) {
            screen::assign(def.message, FORM_MESSAGE);
            hooks.show_message_line();
        }
        kit::KeyLoop::standard_alerts();
        hooks.alert_keys();
        const kit::Accepted a = loop.accept();
        const int field = a.field;
        const int key = a.key;

        if (hooks.own_key(key, field)) continue;
        if (key == keys::CTRL_ESC) return;
        set_message_by_request();

        // The placeholders read no key: a key code of F10 there is the one
        // that opened the form from its table, not a request to save.
        if (key == keys::F10 && field != 1 && field != def.write_field) {
            if (field == def.confirm_field) {
                screen::select_field(def.write_field);
            } else {
                kit::complete_on_f10(key);
            }
            continue;
        }

        if (field == 1) {
            if (key == keys::ESC) return;
            if (REQUEST == kit::REMOVE) screen::select_field(def.confirm_field);
            continue;
        }
        if (field < def.write_field) {
            hooks.field_completed(field);
            continue;
        }
        if (field == def.write_field) {
            // Esc or Up at the delete confirmation moves back onto the write
            // placeholder, which passes them on: leave without deleting.
            if (key == keys::ESC || key == keys::UP) return;
            if (write(def)) return;
            continue;
        }
        if (field == def.confirm_field) {
            if (key == keys::ENTER) {
                screen::select_field(def.write_field);
            } else if (key == keys::ESC || key == keys::UP) {
                return;
            } else {
                screen::beep();
                screen::select_field(def.confirm_field);
            }
        }
    }
}

}  // namespace tables
