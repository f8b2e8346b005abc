// ASK_NAME: pick a railroad, print its roster, pick again.
#include "kit/procedures.h"
#include "kit/selection_window.h"
#include "kit/window_parts.h"
#include "records/files.h"
#include "screen/window.h"

namespace {

using namespace screen;
using kit::Cols;
using kit::Rows;

// The id is used twice, in the window's display item and in the selection ASK_NAME() builds, and
// must be the same in both.
constexpr DisplayId MARKS{1};
// Fills rows 1 to 4 and columns 1 to 40 of a 5 by 41 window; the row and column left over are for
// the shadow.
constexpr Attr BODY = on(BLACK, GREEN);
constexpr Attr ARROW = on(YELLOW, BLACK);
// The band runs from column 6 to 20 around a 13-letter caption in columns 7 to 19, and the
// sentence resumes at column 21.
constexpr Attr BAND = on(WHITE, BLACK);
// Text in the body's own background colour, so the six characters of the MARKS item in columns 18
// to 23 stay invisible.
constexpr Attr HIDDEN = on(GREEN, GREEN);

// See-through: it sits below the print menu while the railroad table opens
// over it.
const Window& ask_name_window() {
    // clang-format off
    static const Window window{
        .height = 5, .width = 41, .row = 19, .col = 4, .see_through = true,
        .items = kit::items({
            {
                kit::paint(Rows{1, 4}, Cols{1, 40}, BODY),
                Literal{.row = 2, .col = 3, .text = "Use"},
                Literal{.row = 2, .col = 7, .text = u8"↑", .colour = ARROW},
                Literal{.row = 2, .col = 9, .text = "or"},
                Literal{.row = 2, .col = 12, .text = u8"↓", .colour = ARROW},
                Literal{.row = 2, .col = 14, .text = "cursors keys to highlight"},
                Literal{.row = 3, .col = 3, .text = "the"},
                kit::paint(Rows{3, 3}, Cols{6, 20}, BAND),
                Literal{.row = 3, .col = 7, .text = "RAILROAD NAME"},
                Literal{.row = 3, .col = 21, .text = "you wish to print."},
                Display{.row = 4, .col = 18, .id = MARKS, .format = string_of(6), .colour = HIDDEN},
                Placeholder{.row = 3, .col = 39},
                Placeholder{.row = 4, .col = 18},
                Placeholder{.row = 4, .col = 24},
            },
            kit::window_shadow(5, 41),
        }),
    };
    // clang-format on
    return window;
}

}  // namespace

// The key and the field are separate arguments: the table is given ROA_ROADNAME_KEY, while the
// field paired with ROS.MODROAD is ROA.RPTMARK.
void ASK_NAME() {
    kit::run_selection(kit::selection(ask_name_window(), MARKS, records::ROS.MODROAD, records::ROA.RPTMARK,
                                      records::ROA_ROADNAME_KEY, NAMETABLE, RPT_SELNAME));
}
