// ROSTERLISTS: the DELUXE print menu, the entire roster or a selected part.
#include "kit/menu_loop.h"
#include "kit/procedures.h"
#include "kit/window_parts.h"
#include "records/fields.h"
#include "screen/window.h"

namespace {

using namespace screen;
using kit::Cols;
using kit::Rows;

// The Menu entry of the window is bound to this variable. Its 32 characters leave room for the
// longest label, MODEL RAILROAD NAME, which takes 21 with its outer blanks.
records::Text<32> choice_text;

constexpr Attr BODY = on(WHITE, BLUE);
constexpr Attr FRAME = on(CYAN, BLUE);
constexpr Attr HEADING = on(YELLOW, BLUE);
// PANEL and CHOSEN swap the same two colours, so the highlighted item shows as an inverted strip
// within its panel.
constexpr Attr PANEL = on(BLUE, CYAN);
constexpr Attr PANEL_SHADOW = on(BLACK, BLACK);
constexpr Attr CHOSEN = on(CYAN, BLUE);

// Returns one window object, built on the first call and kept for the rest of the run. The box
// ends at row 20 and column 32, which leaves the last row and column of the 21 by 33 window for
// the shadow. The upper panel covers rows 5 to 8 and columns 7 to 27, with shadow strips in column
// 28 and row 9, so moving a panel means moving both strips and its two items too.
const Window& rosterlists_window() {
    // clang-format off
    static const Window window{
        .height = 21, .width = 33, .row = 4, .col = 5, .colour = BODY,
        .items = kit::items({
            kit::box(Rows{1, 20}, Cols{1, 32}, kit::DOUBLE, FRAME),
            {
                Literal{.row = 1, .col = 3, .text = "F-1 = HELP", .colour = FRAME},
                Literal{.row = 3, .col = 1, .text = kit::line(u8"╠", u8"═", u8"╣", 32), .colour = FRAME},
                Literal{.row = 17, .col = 1, .text = kit::line(u8"╠", u8"═", u8"╣", 32), .colour = FRAME},
                Literal{.row = 2, .col = 5, .text = "PRINT EQUIPMENT ROSTERS", .colour = HEADING},

                Literal{.row = 4, .col = 8, .text = "Print", .colour = HEADING},
                Literal{.row = 4, .col = 14, .text = "ENTIRE", .colour = blinking(HEADING)},
                Literal{.row = 4, .col = 21, .text = "roster", .colour = HEADING},
                kit::paint(Rows{5, 8}, Cols{7, 27}, PANEL),
                kit::paint(Rows{6, 9}, Cols{28, 28}, PANEL_SHADOW),
                kit::paint(Rows{9, 9}, Cols{9, 27}, PANEL_SHADOW),

                Literal{.row = 11, .col = 6, .text = "Print list for", .colour = HEADING},
                Literal{.row = 11, .col = 21, .text = "SELECTED", .colour = blinking(HEADING)},
                kit::paint(Rows{12, 15}, Cols{7, 27}, PANEL),
                kit::paint(Rows{13, 16}, Cols{28, 28}, PANEL_SHADOW),
                kit::paint(Rows{16, 16}, Cols{9, 27}, PANEL_SHADOW),

                Literal{.row = 18, .col = 2, .text = "HIGHLIGHT choice & press ENTER", .colour = BODY},
                Literal{.row = 19, .col = 12, .text = "ESC = EXIT", .colour = HEADING},

                Placeholder{.row = 19, .col = 22},
                Placeholder{.row = 19, .col = 22},
                Menu{.row = 19, .col = 22, .var = choice_text},
                MenuItem{.row = 6, .col = 9, .text = " CATEGORY - TYPE ", .colour = PANEL, .highlight = CHOSEN},
                MenuItem{.row = 8, .col = 7, .text = " MODEL RAILROAD NAME ", .colour = PANEL, .highlight = CHOSEN},
                MenuItem{.row = 13, .col = 9, .text = " CATEGORY - TYPE ", .colour = PANEL, .highlight = CHOSEN},
                MenuItem{.row = 15, .col = 7, .text = " MODEL RAILROAD NAME ", .colour = PANEL, .highlight = CHOSEN},
            },
            kit::window_shadow(21, 33),
        }),
    };
    // clang-format on
    return window;
}

}  // namespace

void ROSTERLISTS() {
    // The order matches the MenuItem entries from top to bottom: row 6 goes with RPT_CATTYPE, row
    // 8 with RPT_ROADNAME, row 13 with ASK_CAT and row 15 with ASK_NAME. Both labels occur twice,
    // so the text alone cannot tell the upper pair from the lower; keep the two lists in step.
    static constexpr kit::Procedure choices[] = {RPT_CATTYPE, RPT_ROADNAME, ASK_CAT, ASK_NAME};
    kit::run_menu(rosterlists_window(), choice_text, choices, nullptr, HELPPRINT);
}
