// The 25 x 80 display: cells of a code-page-437 character and an attribute,
// and the cursor. Every drawing of the screen service goes through it; the
// terminal is shown its cells before each wait for a key.
//
// The display keeps track of whether anything changed since it was last
// presented (changed(), presented()): every operation that can change a
// cell or the cursor, the writable at() and cursor() included, counts as a
// change. It also keeps the areas scroll() moved since then (moves()), at
// most 16, for a terminal that can move them itself.
//
// Rows and columns are screen positions from 1. Operations clip to the
// screen: cells outside it are neither read nor written.
#pragma once

#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/terminal.h"
#include "screen/colour.h"

namespace screen {

struct Rect {
    int row = 1, col = 1, rows = 0, cols = 0;
};

// A saved rectangle of cells, written back by Canvas::restore().
struct SavedCells {
    Rect rect{};
    std::vector<platform::Cell> cells{};
    // The saved cell at a screen position inside rect.
    const platform::Cell& at(int row, int col) const {
        return cells[static_cast<std::size_t>((row - rect.row) * rect.cols + (col - rect.col))];
    }
};

class Canvas {
public:
    Canvas() { clear(); }

    void clear();  // blanks in light grey on black, cursor hidden

    const platform::Cells& cells() const { return cells_; }
    platform::Cursor& cursor() {
        changed_ = true;
        return cursor_;
    }
    const platform::Cursor& cursor() const { return cursor_; }

    bool changed() const { return changed_; }
    const std::vector<platform::AreaMove>& moves() const { return moves_; }
    // The terminal shows the display as it stands.
    void presented() {
        changed_ = false;
        moves_.clear();
    }

    static bool inside(int row, int col) {
        return row >= 1 && row <= platform::ROWS && col >= 1 && col <= platform::COLS;
    }
    platform::Cell& at(int row, int col) {
        changed_ = true;
        return cells_[static_cast<std::size_t>((row - 1) * platform::COLS + (col - 1))];
    }
    const platform::Cell& at(int row, int col) const {
        return cells_[static_cast<std::size_t>((row - 1) * platform::COLS + (col - 1))];
    }

    // Writes characters from (row, col) along the row, in attr when given;
    // code 0 is skipped when see_through_zero is set.
    void write(int row, int col, std::string_view text, std::optional<Attr> attr, bool see_through_zero = false);
    // Fills an area with ch, in attr when given (else keeping colours).
    void fill(Rect area, char ch, std::optional<Attr> attr);
    void recolour(Rect area, Attr attr);
    // Moves the area's lines up by count (down when negative) and blanks the
    // lines that come free, in attr when given.
    void scroll(Rect area, int count, std::optional<Attr> attr);

    SavedCells save(Rect area) const;
    void restore(const SavedCells& saved);

    static Rect clip(Rect area);

private:
    platform::Cells cells_{};
    platform::Cursor cursor_{};
    bool changed_ = true;
    std::vector<platform::AreaMove> moves_;
};

}  // namespace screen
