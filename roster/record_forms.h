// The roster record forms, SHORTFORM and RECORDFORM: the add/change/delete
// form pattern over ROSTER.DAT with what both forms add to it.
//
// run_record_form() runs one call of a form. The caller prepares ROS (its
// notes included) and sets REQUEST to ADD (buffer cleared, record number
// filled in, no current record), CHANGE or REMOVE (record read and current).
// The form returns DONE when it carried the request out, with the record
// added or changed as ROSTER.DAT's current record; with any other value
// nothing was written. On top of the pattern (tables/engine/entry_form.h):
//
// - completing the category-type, scale or model railroad marks field
//   forward (also during an F10 completion) reads the value in its lookup
//   file; a value that is not there opens the lookup table as a pick list at
//   the nearest entry: a pick is taken over as stored and the form goes on,
//   leaving the table without a pick keeps the cursor on the field (and ends
//   an F10 completion there);
// - the prototype marks field, when the form has one, may not be left blank
//   (a beep, the cursor stays) and F2 there picks it from NAMETABLE; F2 in
//   any other field beeps;
// - F1 opens the help window and F5 the print-out, with REQUEST kept; the
//   current field's screen contents are taken into the record first, and
//   afterwards the form's record, its notes and the current field are as
//   they were (the print-out itself puts back the file's current record);
// - the record number shows beside the message line.
#pragma once

#include "kit/pick.h"
#include "screen/window.h"
#include "tables/engine/entry_form.h"

namespace roster {

// The display fields of both forms.
inline constexpr screen::DisplayId FORM_MESSAGE_LINE{1};
inline constexpr screen::DisplayId RECORD_NUMBER{2};

struct RecordFormDef {
    tables::FormDef form;
    kit::Procedure help = nullptr;
    kit::Procedure print = nullptr;
};

// The fields of a record form with a step of their own, found in its window
// by the roster field they edit.
struct RecordFormFields {
    int category = 0;        // ROS.CATEGORY, read in RRCAT.DAT
    int scale = 0;           // ROS.MODSCALE, read in SCALES.DAT
    int road = 0;            // ROS.MODROAD, read in ROADNAME.DAT
    int prototype_road = 0;  // ROS.PROROAD; 0: the form has none
};

// Throws std::logic_error when the window has no field for the
// category-type, the scale or the model railroad marks.
RecordFormFields record_form_fields(const RecordFormDef& def);

void run_record_form(const RecordFormDef& def);

// The two forms.
const RecordFormDef& shortform();
const RecordFormDef& recordform();

}  // namespace roster
