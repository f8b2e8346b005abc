#include <algorithm>

#include "screen/service.h"

namespace screen {

using detail::state;

// Outside every window the program only writes status lines while it works
// (start-up opening and rebuilding files): they are shown at once, without
// waiting for a key.
void show(int row, int col, std::string_view text) {
    state().display.write(row, col, text, state().override_colour);
    if (state().windows.empty()) detail::present();
}

void blank(int row, int col, int rows, int cols) {
    row = std::clamp(row, 1, platform::ROWS);
    col = std::clamp(col, 1, platform::COLS);
    if (rows <= 0) rows = platform::ROWS - row + 1;
    if (cols <= 0) cols = platform::COLS - col + 1;
    state().display.fill(Rect{row, col, rows, cols}, ' ', state().override_colour);
}

void scroll(int row, int col, int rows, int cols, int count) {
    if (count == 0 || count > platform::ROWS || count < -platform::ROWS) count = 1;
    state().display.scroll(Rect{row, col, rows, cols}, count, state().override_colour);
}

WaitingLine::WaitingLine(std::string_view text) {
    const Rect row{platform::ROWS, 1, 1, platform::COLS};
    under_ = state().display.save(row).cells;
    state().display.write(platform::ROWS, 1, centre(text, platform::COLS), on(BLACK, LIGHT_GREY));
    detail::present();
}

WaitingLine::~WaitingLine() {
    state().display.restore(SavedCells{Rect{platform::ROWS, 1, 1, platform::COLS}, under_});
    detail::present();
}

void set_colour(int fg, int bg) { state().override_colour = on(fg, bg); }
void colour_off() { state().override_colour.reset(); }

}  // namespace screen
