/*
 * Builds the window and the table definition for a roster table limited to one category-type. The
 * caller's CategoryTable supplies the title, key, fields and row index; the rest is fixed here.
 * When the table runs, CategoryRange takes the category-type from ROS.CATEGORY, so that field must
 * be set before the call.
 */
#include "roster/category_table.h"

#include "kit/procedures.h"
#include "kit/window_parts.h"
#include "records/record_file.h"
#include "roster/roster_tables.h"
#include "roster/roster_window.h"

namespace roster {

using namespace screen;

namespace {

// Uses the caller's index for the ten page rows, 7 to 16, so t.row must point to an int that lives
// as long as the window. CategoryRange fills CATEGORY_LINE before each accept.
Window category_window(const CategoryTable& t) {
    // clang-format off
    return Window{
        .height = 21, .width = 74, .colour = TEXT,
        .items = kit::items({
            table_frame(21, 74, {5, 17}),
            title(74, t.title_col, t.title),
            {
                Literal{.row = 4, .col = 7, .text = "Equipment Category-Type is...[", .colour = TEXT},
                Display{.row = 4, .col = 37, .id = CATEGORY_LINE, .format = string_of(30), .colour = LOCATOR},
                Literal{.row = 4, .col = 67, .text = "]", .colour = TEXT},
                Literal{.row = 6, .col = 3, .text = "Manufacturer            Model                   Road           Number", .colour = HEADINGS},
                Paint{.row = 7, .col = 2, .height = 10, .width = 71, .colour = ROWS},
            },
            usage_line(18, 9),
            key_line({.row = 19, .ins = "INS key = add", .esc_col = 29, .del_col = 56}),
            {
                Placeholder{.row = 4, .col = 68},
                Placeholder{.row = 4, .col = 68},
                Repeat{.down = 10, .index = t.row, .items = {
                    Display{.row = 7, .col = 3, .id = COL_1, .format = string_of(20)},
                    Display{.row = 7, .col = 27, .id = COL_2, .format = string_of(20)},
                    Display{.row = 7, .col = 51, .id = COL_3, .format = string_of(6)},
                    Display{.row = 7, .col = 60, .id = COL_4, .format = SHAPE_ROAD},
                    Point{.row = 7, .col = 2, .height = 1, .width = 71},
                }},
            },
        }),
    };
    // clang-format on
}

}  // namespace

// The definition points to the window member beside it, which is why the object cannot be copied:
// a copy would still point to the first one's window. t.key must keep the records of one
// category-type together, because CategoryRange finds both ends by setting ROS.CATEGORY and
// filling the other fields low or high.
CategoryTableDef::CategoryTableDef(const CategoryTable& t)
    : window(category_window(t)),
      def{
          .table =
              {
                  .window = &window,
                  .row = t.row,
                  .file = &records::ROSTER,
                  .key = t.key,
                  .page_size = 10,
                  .columns = {{.id = COL_1, .var = t.manufacturer},
                              {.id = COL_2, .var = t.model},
                              {.id = COL_3, .var = t.road},
                              {.id = COL_4, .var = t.number}},
                  .form = &RECORDFORM,
              },
          .category_range = true,
          .category = CATEGORY_LINE,
      } {}

}  // namespace roster
