// The definitions behind the three lookup tables and their entry forms:
// CATTABLE() is run_table(cat_table()), CATFORM() run_form(cat_form()), and
// so on. The definitions are built on first use and live until the program
// ends.
#pragma once

#include "screen/window.h"
#include "tables/engine/entry_form.h"
#include "tables/engine/scroll_table.h"

namespace tables {

// The display fields of the table rows.
inline constexpr screen::DisplayId CAT_ROW_CATEGORY{1};
inline constexpr screen::DisplayId SCA_ROW_SCALE{1};
inline constexpr screen::DisplayId ROA_ROW_NAME{1};
inline constexpr screen::DisplayId ROA_ROW_MARKS{2};
// The forms' message line.
inline constexpr screen::DisplayId FORM_MESSAGE_LINE{1};

// An entry field of the lookup forms: a required value in capitals,
// left-justified, white on black and edited in black on light grey.
inline screen::Item lookup_entry(int row, int col, int width, screen::Var var) {
    // clang-format off
    return screen::Entry{.row = row, .col = col, .format = screen::string_of(width), .var = var,
                         .colour = screen::on(screen::WHITE, screen::BLACK),
                         .edit = screen::on(screen::BLACK, screen::LIGHT_GREY),
                         .attrs = {.required = true, .upper = true, .left_justify = true}};
    // clang-format on
}

const TableDef& cat_table();
const TableDef& scale_table();
const TableDef& name_table();

const FormDef& cat_form();
const FormDef& scale_form();
const FormDef& name_form();

}  // namespace tables
