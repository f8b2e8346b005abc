// The add/change/delete form that every record form of CARLEDGER follows.
//
// A form is a FormDef over a window whose fields are: field 1 a placeholder,
// then the editable fields of the record, then the write placeholder
// (reaching it writes the record) and the delete confirmation (a pause with
// an empty prompt) as the window's last two fields (write_and_confirm()).
// The form finds them when it opens. run_form() runs one call of it:
//
// - on entry REQUEST is ADD (blank buffer, no current record), CHANGE or
//   REMOVE, the record of CHANGE and REMOVE read and current;
// - on return REQUEST DONE means the request was carried out, and the file's
//   current record is the record added or changed; any other value means
//   nothing was written;
// - a write that fails leaves the form open with the record as typed and
//   REQUEST unchanged: a duplicate key puts its text on the message line and
//   the cursor in field 2; any other error is shown in the stop window first
//   (Esc there ends the program), then its text goes on the message line and
//   the cursor to field 2 (to the delete confirmation for a delete);
// - FORM_MESSAGE is the message line: centred, shown before every accept
//   except while an F10 completion runs through the form, set by the request
//   after every accept, and "CREATES DUPLICATE KEY" after a duplicate key;
//   it keeps its last text after the form returns.
//
// The roster forms add lookups, help and printing through FormHooks.
#pragma once

#include <string_view>
#include <vector>

#include "records/record_file.h"
#include "screen/window.h"

namespace tables {

struct FormDef {
    const screen::Window* window = nullptr;
    records::RecordFile& (*file)() = nullptr;
    std::string_view file_label{};  // "RRCAT": "Adding to RRCAT", "Changing RRCAT", ...
    screen::DisplayId message{};    // the message line, 30 characters
};

// The field numbers of a form's write placeholder and delete confirmation.
struct FormFields {
    int write = 0;
    int confirm = 0;
};

// Finds them in the form's window. Throws std::logic_error when the window
// does not end in the two, has fewer than four fields, or when it
// has no display field for the message line.
FormFields form_fields(const FormDef& def);

// The last two fields of a form window, both at (row, col): the write
// placeholder and the delete confirmation.
std::vector<screen::Item> write_and_confirm(int row, int col);

// Where a form differs from the lookup forms; the defaults do nothing.
class FormHooks {
public:
    virtual ~FormHooks() = default;
    // Shown together with the message line (the roster forms' record number).
    virtual void show_message_line() {}
    // More alerted keys, added after F10 and Ctrl+Esc before every accept.
    virtual void alert_keys() {}
    // Right after every accept, before anything else: true when the hook has
    // dealt with the key (help, printing) and the form goes back to the accept.
    virtual bool own_key(int /*key*/, int /*field*/) { return false; }
    // An editable field completed forward (also during an F10 completion):
    // lookups check the value here and may select another field. Selecting
    // this field or an earlier one stops an F10 completion there.
    virtual void field_completed(int /*field*/) {}
};

// One call of a form.
void run_form(const FormDef& def);
void run_form(const FormDef& def, FormHooks& hooks);

}  // namespace tables
