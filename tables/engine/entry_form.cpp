#include "tables/engine/entry_form.h"

#include <stdexcept>
#include <string>

#include "kit/key_loop.h"
#include "kit/request.h"
#include "records/fields.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/window_fields.h"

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

// Sends the next accept to field, ending an F10 completion that is running
// through the form: it passes the window's last field, which ends the run,
// so that the field waits for the user instead of completing again.
void stay_at(const FormFields& fields, int field, bool completing) {
    if (completing) {
        screen::select_field(fields.confirm);
        screen::accept();
    }
    screen::select_field(field);
}

// The write of the request; true when the form is done, false when it stays
// open: after a duplicate key, and after any other error the user went on
// from in the stop window (REQUEST unchanged, the typed record still in the
// buffer and on the screen, the error on the message line).
bool write(const FormDef& def, const FormFields& fields) {
    records::RecordFile& file = def.file();
    const int request = REQUEST;
    const bool completing = screen::key_code() == 0;
    if (request == kit::ADD)
        file.add();
    else if (request == kit::CHANGE)
        file.put();
    else
        file.remove();
    const int code = records::error_code();
    if (code == 0) {
        REQUEST = kit::DONE;
        return true;
    }
    const std::string text = records::error_text();
    if (code != records::CREATES_DUPLICATE_KEY) {
        std::string built = "Error: " + text + " ";
        built += action_of(request);
        built += def.file_label;
        records::Text<32> stop_text(built);
        screen::stop(stop_text.view());
    }
    FORM_MESSAGE = text;
    stay_at(fields, request == kit::REMOVE ? fields.confirm : 2, completing);
    return false;
}

}  // namespace

FormFields form_fields(const FormDef& def) {
    const screen::Window& w = *def.window;
    const int count = screen::field_count(w);
    const screen::Item* write = screen::field_item(w, count - 1);
    const screen::Item* confirm = screen::field_item(w, count);
    if (count < 4 || !std::holds_alternative<screen::Placeholder>(*write) ||
        !std::holds_alternative<screen::Pause>(*confirm))
        throw std::logic_error("a form window must end in its write placeholder and delete confirmation");
    if (!screen::has_display(w, def.message)) throw std::logic_error("a form window needs its message line");
    return {.write = count - 1, .confirm = count};
}

std::vector<screen::Item> write_and_confirm(int row, int col) {
    return {screen::Placeholder{.row = row, .col = col}, screen::Pause{.row = row, .col = col}};
}

void run_form(const FormDef& def) {
    FormHooks none;
    run_form(def, none);
}

void run_form(const FormDef& def, FormHooks& hooks) {
    const FormFields fields = form_fields(def);
    auto window = screen::open(*def.window);
    screen::hide_cursor();
    screen::display_fields();

    kit::KeyLoop loop;
    for (;;) {
        FORM_MESSAGE = screen::centre(FORM_MESSAGE.view(), 30);
        const bool completing =
            screen::current_field() > 1 && screen::key_code() == 0 && screen::next_field() > screen::current_field();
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
        if (key == keys::F10 && field != 1 && field != fields.write) {
            if (field == fields.confirm) {
                screen::select_field(fields.write);
            } else {
                kit::complete_on_f10(key);
            }
            continue;
        }

        if (field == 1) {
            if (key == keys::ESC) return;
            if (REQUEST == kit::REMOVE) screen::select_field(fields.confirm);
            continue;
        }
        if (field < fields.write) {
            hooks.field_completed(field);
            // A hook that sends the form back to this field or an earlier one
            // (a lookup left without a pick) stops an F10 completion there.
            if (key == 0 && screen::next_field() <= field) stay_at(fields, screen::next_field(), true);
            continue;
        }
        if (field == fields.write) {
            // Esc or Up at the delete confirmation moves back onto the write
            // placeholder, which passes them on: leave without deleting.
            if (key == keys::ESC || key == keys::UP) return;
            if (write(def, fields)) return;
            continue;
        }
        if (field == fields.confirm) {
            if (key == keys::ENTER) {
                screen::select_field(fields.write);
            } else if (key == keys::ESC || key == keys::UP) {
                return;
            } else {
                screen::beep();
                screen::select_field(fields.confirm);
            }
        }
    }
}

}  // namespace tables
