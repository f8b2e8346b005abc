/*
 * Turns a wanted display into terminal bytes by comparing it with an image of what earlier output
 * left on the screen. The constructor works out the colour sequences for all 256 attributes and
 * the glyphs in advance, so drawing a cell is mostly table lookups. render() clears if needed,
 * replays the queued moves through scroll(), draws the cells that still differ and places the
 * cursor last. cup(), pen() and reset_pen() send nothing when the tracked state already matches,
 * so whatever changes the terminal must also update that state or mark it unknown.
 */
#include "platform/frame_renderer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "values/cp437.h"

namespace platform {

namespace {

// Both marks are negative so that pen_ >= 0 means a real attribute that can index attrs_.
constexpr int PEN_UNKNOWN = -1;
constexpr int PEN_DEFAULT = -2;

enum : std::uint8_t { BOLD = 1, BLINK = 2, REVERSE = 4 };

// Digits come out lowest first and are then copied backwards: 25 is stored as '5', '2' and
// appended as "25". The do loop makes 0 give one digit. n must not be negative.
void append_number(std::string& out, int n) {
    char buf[12];
    int len = 0;
    do {
        buf[len++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (len > 0) out += buf[--len];
}

}  // namespace

FrameRenderer::FrameRenderer(TerminalStrings strings) : t_(std::move(strings)) {
    // With the common ANSI form, cup() can write the numbers itself and skip the general
    // formatter.
    ansi_cup_ = t_.cup == "\x1b[%i%p1%d;%p2%dH";
    for (int a = 0; a < 256; ++a) {
        Style s = style_of(static_cast<std::uint8_t>(a), t_.mode, 256);
        AttrSequence& seq = attrs_[static_cast<std::size_t>(a)];
        seq.flags = static_cast<std::uint8_t>((s.bold ? BOLD : 0) | (s.blink ? BLINK : 0) | (s.reverse ? REVERSE : 0));
        seq.hide = s.hide;
        // In mono the colour strings stay empty, so pen() finds no colour difference between
        // attributes.
        if (t_.mode != ColourMode::Mono) {
            seq.fg = t_.setaf[static_cast<std::size_t>(s.fg & 15)];
            seq.bg = t_.setab[static_cast<std::size_t>(s.bg & 7)];
        }
        // "CSI a m" and "CSI b m" go as one "CSI a;b m"
        auto plain = [](const std::string& q) {
            return q.size() > 3 && q.compare(0, 2, "\x1b[") == 0 && q.back() == 'm' &&
                   q.find('\x1b', 1) == std::string::npos;
        };
        // "ESC[31m" and "ESC[44m" become "ESC[31;44m": the first loses its final m, the second its
        // ESC and bracket.
        if (plain(seq.fg) && plain(seq.bg)) seq.both = seq.fg.substr(0, seq.fg.size() - 1) + ";" + seq.bg.substr(2);
        seq.full = t_.sgr0;
        if (s.bold) seq.full += t_.bold;
        if (s.blink) seq.full += t_.blink;
        if (s.reverse) seq.full += t_.rev;
        // The reset can be folded in too, as "ESC[0;31;44m", but only when it is exactly the plain
        // one and no flags are set, because this assignment replaces the bold, blink and reverse
        // strings gathered above.
        if (!seq.both.empty() && t_.sgr0 == "\x1b[m" && seq.flags == 0) {
            seq.full = "\x1b[0;" + seq.both.substr(2);
        } else {
            seq.full += seq.fg;
            seq.full += seq.bg;
        }
    }
    for (int c = 0; c < 256; ++c)
        glyphs_[static_cast<std::size_t>(c)] = values::cp437::to_utf8(static_cast<std::uint8_t>(c));
    // Each glyph must advance the cursor by one column, since render() counts on it; a NUL sent to
    // a terminal would not.
    glyphs_[0] = " ";
    invalidate();
}

void FrameRenderer::resize(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
    invalidate();
}

void FrameRenderer::invalidate() {
    // shown_ keeps its old contents; they count for nothing while known_ is false.
    known_.fill(false);
    cleared_ = false;
    pen_ = PEN_UNKNOWN;
    row_ = col_ = -1;
    cursor_state_ = -1;
    shape_ = -1;
    moves_.clear();
}

void FrameRenderer::moved(const AreaMove& move) {
    // Moves past the sixteenth are dropped. That costs only bytes, because render() still draws
    // whatever differs from the image.
    if (moves_.size() < 16) moves_.push_back(move);
}

void FrameRenderer::cup(int row, int col, std::string& out) {
    if (row == row_ && col == col_) return;
    if (ansi_cup_) {
        out += "\x1b[";
        append_number(out, row + 1);
        out += ';';
        append_number(out, col + 1);
        out += 'H';
    } else {
        out += t_.format(t_.cup, row, col);
    }
    row_ = row;
    col_ = col;
}

void FrameRenderer::pen(std::uint8_t attr, std::string& out) {
    if (pen_ == attr) return;
    const AttrSequence& want = attrs_[attr];
    // Bold, blink and reverse are switched off only by the full sequence, which starts with a
    // reset. Colours alone can be sent when the old pen is a known attribute with the same flags.
    if (pen_ >= 0 && attrs_[static_cast<std::size_t>(pen_)].flags == want.flags) {
        const AttrSequence& now = attrs_[static_cast<std::size_t>(pen_)];
        bool fg = now.fg != want.fg, bg = now.bg != want.bg;
        if (fg && bg && !want.both.empty()) {
            out += want.both;
        } else {
            if (fg) out += want.fg;
            if (bg) out += want.bg;
        }
    } else {
        out += want.full;
    }
    pen_ = attr;
}

void FrameRenderer::reset_pen(std::string& out) {
    if (pen_ == PEN_DEFAULT) return;
    out += t_.sgr0;
    pen_ = PEN_DEFAULT;
}

// Cells of rows top..bottom that the terminal does not show as wanted.
int FrameRenderer::mismatches(int top, int bottom, const Cells& cells) const {
    int n = 0;
    for (std::size_t i = static_cast<std::size_t>(top * COLS); i < static_cast<std::size_t>((bottom + 1) * COLS); ++i)
        n += !known_[i] || !(shown_[i] == cells[i]);
    return n;
}

// Every early return leaves both image and terminal untouched, so the cells are simply drawn
// later.
void FrameRenderer::scroll(const AreaMove& move, const Cells& cells, std::string& out) {
    // Areas count from 1 and are clipped to the display: row 5 with 10 rows gives top 4 and bottom
    // 13.
    int top = std::max(move.row, 1) - 1;
    int bottom = std::min(move.row + move.rows - 1, ROWS) - 1;
    int left = std::max(move.col, 1) - 1;
    int right = std::min(move.col + move.cols - 1, COLS) - 1;
    int n = std::abs(move.count);
    if (t_.csr.empty() || !t_.format || bottom - top + 1 <= n || right < left || n == 0) return;
    if ((move.count > 0 && t_.indn.empty() && t_.ind.empty()) || (move.count < 0 && t_.rin.empty() && t_.ri.empty()))
        return;
    bool margins = margins_ && !t_.smglr.empty() && !t_.mgc.empty() && !(left == 0 && right == COLS - 1);
    int from = margins ? left : 0, to = margins ? right : COLS - 1;

    // What the move saves: cells that differ now, against cells that will
    // differ once the rows have moved (the rows that come free count as new).
    const bool up = move.count > 0;
    // The row whose contents end up in row r, or -1 for a row that comes free. With rows 4 to 13
    // moving up by 2, row 4 comes from 6, while 12 and 13 give -1.
    auto source = [&](int r) {
        int src = up ? r + n : r - n;
        return src >= top && src <= bottom ? src : -1;
    };
    // Both counts cover the full width, so neighbours dragged along without margins weigh against
    // the move. It must save more than 8 cells: from 100 to 91 goes ahead, to 92 does not.
    int before_cost = mismatches(top, bottom, cells);
    int after_cost = 0;
    for (int r = top; r <= bottom; ++r) {
        int src = source(r);
        for (int c = 0; c < COLS; ++c) {
            std::size_t i = static_cast<std::size_t>(r * COLS + c);
            std::size_t j = i;
            if (c >= from && c <= to) {
                if (src < 0) {
                    ++after_cost;
                    continue;
                }
                j = static_cast<std::size_t>(src * COLS + c);
            }
            after_cost += !known_[j] || !(shown_[j] == cells[i]);
        }
    }
    // a move costs about as much as a few cells drawn
    if (after_cost + 8 >= before_cost) return;
    // From here on there is no return: the image is shifted exactly as the bytes below shift the
    // terminal.
    for (int k = 0; k <= bottom - top; ++k) {
        int r = up ? top + k : bottom - k;  // each row is read before it is written
        int src = source(r);
        for (int c = from; c <= to; ++c) {
            std::size_t i = static_cast<std::size_t>(r * COLS + c);
            if (src < 0) {
                known_[i] = false;
                continue;
            }
            std::size_t j = static_cast<std::size_t>(src * COLS + c);
            shown_[i] = shown_[j];
            known_[i] = known_[j];
        }
    }
    // Lines scrolled in may take the pen's background colour, so the pen goes back to default
    // first.
    reset_pen(out);
    if (margins) out += t_.format(t_.smglr, left, right);
    out += t_.format(t_.csr, top, bottom);
    // Setting a scroll region also moves the cursor on common terminals, so its position is no
    // longer relied on.
    row_ = col_ = -1;
    if (move.count > 0) {
        if (!t_.indn.empty()) {
            out += t_.format(t_.indn, n, 0);
        } else {
            // A single-line scroll happens only with the cursor on the region's bottom row, or its
            // top row for ri below.
            cup(bottom, from, out);
            for (int k = 0; k < n; ++k) out += t_.ind;
        }
    } else {
        if (!t_.rin.empty()) {
            out += t_.format(t_.rin, n, 0);
        } else {
            cup(top, from, out);
            for (int k = 0; k < n; ++k) out += t_.ri;
        }
    }
    // The region returns to the terminal's full height, which may exceed the display's.
    out += t_.format(t_.csr, 0, rows_ - 1);
    if (margins) out += t_.mgc;
    row_ = col_ = -1;
}

void FrameRenderer::render(const Cells& cells, const Cursor& cursor, std::string& out) {
    if (!cleared_) {
        reset_pen(out);
        out += t_.clear;
        cleared_ = true;
        // Clearing homes the cursor. Queued moves are discarded because the contents they refer to
        // are gone.
        row_ = col_ = 0;
        moves_.clear();
    }
    for (const AreaMove& m : moves_) scroll(m, cells, out);
    moves_.clear();

    // A cursor about to vanish is hidden before drawing, so it is not seen running across the
    // changes.
    bool hide_first = cursor_state_ != 0 && !cursor.visible;
    if (hide_first) {
        out += t_.civis;
        cursor_state_ = 0;
    }

    for (int r = 0; r < ROWS; ++r) {
        std::size_t base = static_cast<std::size_t>(r * COLS);
        if (std::memcmp(&shown_[base], &cells[base], COLS * sizeof(Cell)) == 0 &&
            std::find(known_.begin() + static_cast<std::ptrdiff_t>(base),
                      known_.begin() + static_cast<std::ptrdiff_t>(base + COLS),
                      false) == known_.begin() + static_cast<std::ptrdiff_t>(base + COLS))
            continue;
        for (int c = 0; c < COLS; ++c) {
            std::size_t i = base + static_cast<std::size_t>(c);
            const Cell& want = cells[i];
            if (known_[i] && shown_[i] == want) continue;
            // This cell is left undrawn and unknown, since writing it would scroll the whole
            // screen.
            if (t_.wraps_at_last_column && r == rows_ - 1 && c == cols_ - 1) continue;
            if (row_ == r && col_ < c && col_ >= 0 && c - col_ <= 3) {
                // rewrite the few cells between rather than move, when the pen draws them as they are
                bool same = true;
                // Every cell in the gap must be known, correct and in the current pen; otherwise
                // rewriting would alter it or need colour bytes.
                for (int k = col_; k < c && same; ++k) {
                    std::size_t g = base + static_cast<std::size_t>(k);
                    same = known_[g] && shown_[g] == cells[g] && pen_ == cells[g].attr;
                }
                if (same) {
                    for (int k = col_; k < c; ++k) {
                        const Cell& g = cells[base + static_cast<std::size_t>(k)];
                        out += attrs_[g.attr].hide ? glyphs_[' '] : glyphs_[g.ch];
                    }
                    col_ = c;
                }
            }
            cup(r, c, out);
            pen(want.attr, out);
            out += attrs_[want.attr].hide ? glyphs_[' '] : glyphs_[want.ch];
            shown_[i] = want;
            known_[i] = true;
            ++col_;
            if (col_ >= cols_) row_ = col_ = -1;  // the terminal may wait to wrap
        }
    }
    draw_cursor(cursor, out);
}

void FrameRenderer::draw_cursor(const Cursor& cursor, std::string& out) {
    if (!cursor.visible) {
        if (cursor_state_ != 0) out += t_.civis;
        cursor_state_ = 0;
        return;
    }
    int shape = static_cast<int>(cursor.shape);
    // Positions count from 1 and are clamped: row 0 gives 0 and row 30 gives 24.
    cup(std::clamp(cursor.row, 1, ROWS) - 1, std::clamp(cursor.col, 1, COLS) - 1, out);
    if (cursor_state_ != 1) out += t_.cnorm;
    // The shape is sent again at each showing, after cnorm, because cnorm can itself reset the
    // shape.
    if (cursor_state_ != 1 || shape != shape_) {
        if (t_.linux_console) {
            // the console's own cursor sizes: underline, lower half, full block
            out += cursor.shape == CursorShape::Underline   ? "\x1b[?2c"
                   : cursor.shape == CursorShape::HalfBlock ? "\x1b[?4c"
                                                            : "\x1b[?6c";
        } else if (!t_.cursor_style.empty() && t_.format) {
            // In the usual cursor-style numbering 3 is an underline, 1 a block and 5 a bar, which
            // stands in for the half block.
            int style = cursor.shape == CursorShape::Underline ? 3 : cursor.shape == CursorShape::HalfBlock ? 5 : 1;
            out += t_.format(t_.cursor_style, style, 0);
        }
    }
    cursor_state_ = 1;
    shape_ = shape;
}

}  // namespace platform
