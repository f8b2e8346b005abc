// ASK_CAT: pick a category-type, print its roster, pick again.
#include "kit/procedures.h"
#include "kit/selection_window.h"
#include "kit/window_parts.h"
#include "records/files.h"
#include "screen/window.h"

namespace {

using namespace screen;
using kit::Cols;
using kit::Rows;

// Ties the window's display item to the selection: ASK_CAT() passes this same id on, so both uses
// must agree.
constexpr DisplayId CATEGORY{1};
// Painted over rows 1 to 6 and columns 1 to 31 of a 7 by 32 window, which leaves the last row and
// column for the shadow.
constexpr Attr BODY = on(BLACK, GREEN);
constexpr Attr ARROW = on(YELLOW, BLACK);
// The band covers columns 4 to 28 and its 23-letter caption columns 5 to 27, one blank cell each
// side; a longer caption needs a wider band.
constexpr Attr BAND = on(WHITE, BLACK);
// Green on BODY's green: the 30 characters of the CATEGORY item are drawn on row 6 but cannot be
// seen.
constexpr Attr HIDDEN = on(GREEN, GREEN);

// See-through: it sits beside the print menu while the category-type table
// opens over it.
const Window& ask_cat_window() {
    // clang-format off
    static const Window window{
        .height = 7, .width = 32, .row = 12, .col = 46, .see_through = true,
        .items = kit::items({
            {
                kit::paint(Rows{1, 6}, Cols{1, 31}, BODY),
                Literal{.row = 2, .col = 5, .text = "Use"},
                Literal{.row = 2, .col = 9, .text = u8"↑", .colour = ARROW},
                Literal{.row = 2, .col = 11, .text = "or"},
                Literal{.row = 2, .col = 14, .text = u8"↓", .colour = ARROW},
                Literal{.row = 2, .col = 16, .text = "cursors keys"},
                Literal{.row = 3, .col = 9, .text = "to highlight the"},
                kit::paint(Rows{4, 4}, Cols{4, 28}, BAND),
                Literal{.row = 4, .col = 5, .text = "EQUIPMENT CATEGORY/TYPE"},
                Literal{.row = 5, .col = 8, .text = "you wish to print."},
                Display{.row = 6, .col = 1, .id = CATEGORY, .format = string_of(30), .colour = HIDDEN},
                Placeholder{.row = 5, .col = 26},
                Placeholder{.row = 6, .col = 1},
                Placeholder{.row = 6, .col = 31},
            },
            kit::window_shadow(7, 32),
        }),
    };
    // clang-format on
    return window;
}

}  // namespace

// Only binds the window, fields, key, table and report together; the loop itself runs in
// kit::run_selection.
void ASK_CAT() {
    kit::run_selection(kit::selection(ask_cat_window(), CATEGORY, records::ROS.CATEGORY, records::CAT.CATEGORY,
                                      records::CAT_RRCATEGORY, CATTABLE, RPT_SELTYPE));
}
