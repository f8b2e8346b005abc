/*
 * Keeps the picture of the screen in memory and changes it by rectangles and lines of text, cut to
 * the screen's edges. Operations given a rectangle pass it through clip() first, after which at()
 * can index without checks; write() tests its row and columns itself. restore() relies on the
 * clipping that save() did.
 */
#include "screen/display.h"

#include <algorithm>

namespace screen {

void Canvas::clear() {
    cells_.fill(platform::Cell{' ', 0x07});
    cursor_ = platform::Cursor{};
    changed_ = true;
    moves_.clear();
}

Rect Canvas::clip(Rect area) {
    int top = std::max(area.row, 1);
    int left = std::max(area.col, 1);
    int bottom = std::min(area.row + area.rows - 1, platform::ROWS);
    int right = std::min(area.col + area.cols - 1, platform::COLS);
    // An area wholly off the screen comes back with no rows and no columns, so loops over it do
    // nothing; one at row 24 with 5 rows keeps 2.
    if (bottom < top || right < left) return Rect{top, left, 0, 0};
    return Rect{top, left, bottom - top + 1, right - left + 1};
}

void Canvas::write(int row, int col, std::string_view text, std::optional<Attr> attr, bool see_through_zero) {
    if (row < 1 || row > platform::ROWS) return;
    changed_ = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        int c = col + static_cast<int>(i);
        // Text may start left of the screen: "ABCD" at column -1 shows C in column 1.
        if (c < 1) continue;
        if (c > platform::COLS) break;
        if (see_through_zero && text[i] == '\0') continue;
        platform::Cell& cell = at(row, c);
        cell.ch = static_cast<std::uint8_t>(text[i]);
        if (attr) cell.attr = *attr;
    }
}

void Canvas::fill(Rect area, char ch, std::optional<Attr> attr) {
    area = clip(area);
    changed_ = true;
    for (int r = area.row; r < area.row + area.rows; ++r)
        for (int c = area.col; c < area.col + area.cols; ++c) {
            platform::Cell& cell = at(r, c);
            cell.ch = static_cast<std::uint8_t>(ch);
            if (attr) cell.attr = *attr;
        }
}

void Canvas::recolour(Rect area, Attr attr) {
    area = clip(area);
    changed_ = true;
    for (int r = area.row; r < area.row + area.rows; ++r)
        for (int c = area.col; c < area.col + area.cols; ++c) at(r, c).attr = attr;
}

void Canvas::scroll(Rect area, int count, std::optional<Attr> attr) {
    area = clip(area);
    if (area.rows == 0 || count == 0) return;
    int n = std::min(std::abs(count), area.rows);
    // A move as large as the area leaves no line to shift, so the area is just blanked and no move
    // is recorded.
    if (moves_.size() < 16 && n < area.rows)
        moves_.push_back(platform::AreaMove{area.row, area.col, area.rows, area.cols, count > 0 ? n : -n});
    auto copy_row = [&](int to, int from) {
        auto src = cells_.begin() + (from - 1) * platform::COLS + (area.col - 1);
        std::copy(src, src + area.cols, cells_.begin() + (to - 1) * platform::COLS + (area.col - 1));
    };
    int last = area.row + area.rows - 1;
    if (count > 0) {
        // Copying from the top reads each line before it is overwritten: in rows 1 to 5 with count
        // 2, rows 3 to 5 go to 1 to 3, and 4 and 5 are blanked. The fill also marks the display
        // changed, which copy_row does not.
        for (int r = area.row; r + n <= last; ++r) copy_row(r, r + n);
        fill(Rect{last - n + 1, area.col, n, area.cols}, ' ', attr);
    } else {
        // Downwards the copy starts at the bottom for the same reason.
        for (int r = last; r - n >= area.row; --r) copy_row(r, r - n);
        fill(Rect{area.row, area.col, n, area.cols}, ' ', attr);
    }
}

SavedCells Canvas::save(Rect area) const {
    SavedCells saved;
    saved.rect = clip(area);
    saved.cells.reserve(static_cast<std::size_t>(saved.rect.rows * saved.rect.cols));
    for (int r = saved.rect.row; r < saved.rect.row + saved.rect.rows; ++r)
        for (int c = saved.rect.col; c < saved.rect.col + saved.rect.cols; ++c) saved.cells.push_back(at(r, c));
    return saved;
}

void Canvas::restore(const SavedCells& saved) {
    changed_ = true;
    std::size_t i = 0;
    // The running index depends on the same row by row order as in save().
    for (int r = saved.rect.row; r < saved.rect.row + saved.rect.rows; ++r)
        for (int c = saved.rect.col; c < saved.rect.col + saved.rect.cols; ++c) at(r, c) = saved.cells[i++];
}

}  // namespace screen
