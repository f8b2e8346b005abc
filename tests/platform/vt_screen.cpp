/*
 * Plays terminal output into a grid of cells. Bytes pass one at a time through a state machine in
 * feed: characters go to print, while the bytes of a CSI sequence gather in params_ until a final
 * byte hands them to csi, which moves the cursor, erases, scrolls or calls sgr. The pen_ that sgr
 * changes gives print its attributes and blank its background. State, parameters and a half-read
 * UTF-8 character are members, so a sequence may be split between two calls of feed. Cursor and
 * margins are 0-based inside; at, text and pc_attr take 1-based positions.
 */
#include "vt_screen.h"

#include "platform/colour_map.h"
#include "values/utf8.h"

#include <algorithm>
#include <cstdlib>

void VtScreen::resize(int rows, int cols) {
    // A new grid is filled before the old one goes, because a cell's index depends on the width:
    // row 1, column 0 is index 80 at 80 columns but 100 at 100. The top left part common to both
    // sizes is kept.
    std::vector<VtCell> cells(static_cast<std::size_t>(rows * cols));
    for (int r = 0; r < std::min(rows, rows_); ++r)
        for (int c = 0; c < std::min(cols, cols_); ++c)
            cells[static_cast<std::size_t>(r * cols + c)] = cells_[static_cast<std::size_t>(r * cols_ + c)];
    cells_ = std::move(cells);
    rows_ = rows;
    cols_ = cols;
    // The margins go back to the whole screen, since the old ones could lie outside the new size.
    top_ = 0;
    bottom_ = rows - 1;
    left_ = 0;
    right_ = cols - 1;
    row_ = std::min(row_, rows - 1);
    col_ = std::min(col_, cols - 1);
}

VtCell VtScreen::blank() const {
    VtCell b;
    // An erased cell keeps the background the pen would show. Under reverse that is the pen's
    // foreground, stored directly as bg because the blank itself is not reversed.
    b.bg = pen_.reverse ? pen_.fg : pen_.bg;
    return b;
}

std::string VtScreen::text(int row, int col, int length) const {
    std::string s;
    for (int c = col; c < col + length && c <= cols_; ++c) {
        values::utf8::append(s, at(row, c).ch);
    }
    return s;
}

int VtScreen::pc_attr(int row, int col) const {
    const VtCell& c = at(row, col);
    // Default colours count as 7 on 0. The exchange for reverse comes before the bold step, so
    // bold brightens the colour that ends up in front: bold 1 on 4, reversed, becomes 12 on 1.
    int fg = c.fg < 0 ? 7 : c.fg;
    int bg = c.bg < 0 ? 0 : c.bg;
    if (c.reverse) std::swap(fg, bg);
    if (c.bold && fg < 8) fg += 8;
    // the PC and terminal orders differ by the same exchange both ways
    return platform::pc_to_ansi(fg & 15) | (platform::pc_to_ansi(bg & 7) << 4) | (c.blink ? 0x80 : 0);
}

void VtScreen::print(char32_t ch) {
    // A character in the last column leaves the cursor there with the wrap still owed, and the
    // next character pays it. So a full bottom line does not scroll until more text comes. The
    // wrap must precede the insert shift, which has to act on the new row.
    if (wrap_pending_) {
        wrap_pending_ = false;
        col_ = 0;
        line_feed();
    }
    if (insert_) {
        // From the right, so that each cell is copied before it is overwritten; the last cell of
        // the row is lost.
        for (int c = cols_ - 1; c > col_; --c) cell(row_, c) = cell(row_, c - 1);
    }
    VtCell v = pen_;
    v.ch = ch;
    cell(row_, col_) = v;
    last_ = ch;
    if (col_ == cols_ - 1) {
        wrap_pending_ = true;
    } else {
        ++col_;
    }
}

void VtScreen::line_feed() {
    // The region scrolls just when the cursor is on its bottom margin. A cursor below the region
    // moves down and stops at the last screen row without scrolling.
    if (row_ == bottom_) {
        scroll_up(top_, bottom_, 1);
    } else if (row_ < rows_ - 1) {
        ++row_;
    }
}

// Scrolling keeps to the left and right margins.
void VtScreen::scroll_up(int top, int bottom, int n) {
    // One row at a time, so an n larger than the region simply leaves it blank. The top is a
    // parameter because deleting lines scrolls from the cursor row instead of the top margin.
    for (int i = 0; i < n; ++i) {
        for (int r = top; r < bottom; ++r)
            for (int c = left_; c <= right_; ++c) cell(r, c) = cell(r + 1, c);
        erase(bottom, left_, right_);
    }
}

void VtScreen::scroll_down(int top, int bottom, int n) {
    for (int i = 0; i < n; ++i) {
        // Works upwards from the bottom, or the top row would be copied over all the rows below
        // it.
        for (int r = bottom; r > top; --r)
            for (int c = left_; c <= right_; ++c) cell(r, c) = cell(r - 1, c);
        erase(top, left_, right_);
    }
}

void VtScreen::erase(int row, int from, int to) {
    // Both ends are inclusive and are cut to the row, so callers may pass an end beyond the last
    // column, as CSI X does.
    for (int c = std::max(0, from); c <= std::min(to, cols_ - 1); ++c) cell(row, c) = blank();
}

void VtScreen::sgr() {
    std::vector<int> p;
    std::string num;
    // The added semicolon flushes the last number. It also turns an empty parameter string into a
    // single 0, so a bare CSI m resets the pen.
    for (char ch : params_ + ";") {
        if (ch == ';' || ch == ':') {
            p.push_back(num.empty() ? 0 : std::atoi(num.c_str()));
            num.clear();
        } else {
            num += ch;
        }
    }
    for (std::size_t i = 0; i < p.size(); ++i) {
        int v = p[i];
        if (v == 0)
            pen_ = VtCell{};
        else if (v == 1)
            pen_.bold = true;
        else if (v == 22)
            pen_.bold = false;
        else if (v == 5)
            pen_.blink = true;
        else if (v == 25)
            pen_.blink = false;
        else if (v == 7)
            pen_.reverse = true;
        else if (v == 27)
            pen_.reverse = false;
        else if (v >= 30 && v <= 37)
            pen_.fg = v - 30;
        else if (v == 39)
            pen_.fg = -1;
        else if (v >= 40 && v <= 47)
            pen_.bg = v - 40;
        else if (v == 49)
            pen_.bg = -1;
        else if (v >= 90 && v <= 97)
            pen_.fg = v - 90 + 8;
        else if (v >= 100 && v <= 107)
            pen_.bg = v - 100 + 8;
        else if ((v == 38 || v == 48) && i + 2 < p.size() && p[i + 1] == 5) {
            (v == 38 ? pen_.fg : pen_.bg) = p[i + 2];
            // Steps over the 5 and the colour number. In 38;5;208 the foreground becomes 208, and
            // without the skip the 5 would be read again as blink.
            i += 2;
        }
    }
}

void VtScreen::csi(char final) {
    char marker = 0;
    std::string body = params_;
    // A leading marker sets private sequences apart, so that for instance CSI > m never reaches
    // sgr.
    if (!body.empty() && (body[0] == '?' || body[0] == '>' || body[0] == '<' || body[0] == '=')) {
        marker = body[0];
        body.erase(0, 1);
    }
    bool space = !body.empty() && body.back() == ' ';
    if (space) body.pop_back();
    std::vector<int> p;
    std::string num;
    for (char ch : body + ";") {
        if (ch == ';') {
            p.push_back(num.empty() ? 0 : std::atoi(num.c_str()));
            num.clear();
        } else {
            num += ch;
        }
    }
    // A parameter of 0 counts as absent, so CSI 0 A moves up one row just as CSI A does.
    auto arg = [&](std::size_t i, int absent) { return i < p.size() && p[i] != 0 ? p[i] : absent; };
    if (marker == '?') {
        for (int v : p) {
            if (v == 25) cursor_visible_ = final == 'h';
            if (v == 69) {
                margins_mode_ = final == 'h';
                // Switching the margin mode on or off puts the left and right margins back to the
                // full width.
                left_ = 0;
                right_ = cols_ - 1;
            }
        }
        return;
    }
    if (marker != 0) return;
    if (space) {
        if (final == 'q') cursor_style_ = arg(0, 0);
        return;
    }
    // From here on any sequence drops an owed wrap, otherwise the next character would jump to a
    // new line despite a cursor move.
    wrap_pending_ = false;
    int n = arg(0, 1);
    switch (final) {
    case 'H':
    case 'f':
        // Parameters are 1-based and cut to the screen: 5;10 gives row_ 4 and col_ 9, and a bare
        // CSI H gives the top left corner.
        row_ = std::clamp(arg(0, 1) - 1, 0, rows_ - 1);
        col_ = std::clamp(arg(1, 1) - 1, 0, cols_ - 1);
        break;
    case 'A': row_ = std::max(0, row_ - n); break;
    case 'B': row_ = std::min(rows_ - 1, row_ + n); break;
    case 'C': col_ = std::min(cols_ - 1, col_ + n); break;
    case 'D': col_ = std::max(0, col_ - n); break;
    case 'E':
        row_ = std::min(rows_ - 1, row_ + n);
        col_ = 0;
        break;
    case 'F':
        row_ = std::max(0, row_ - n);
        col_ = 0;
        break;
    case 'G':
    case '`': col_ = std::clamp(n - 1, 0, cols_ - 1); break;
    case 'd': row_ = std::clamp(n - 1, 0, rows_ - 1); break;
    case 'J': {
        int mode = arg(0, 0);
        if (mode == 0) {
            erase(row_, col_, cols_ - 1);
            for (int r = row_ + 1; r < rows_; ++r) erase(r, 0, cols_ - 1);
        } else if (mode == 1) {
            for (int r = 0; r < row_; ++r) erase(r, 0, cols_ - 1);
            erase(row_, 0, col_);
        } else {
            for (int r = 0; r < rows_; ++r) erase(r, 0, cols_ - 1);
        }
        break;
    }
    case 'K': {
        int mode = arg(0, 0);
        if (mode == 0)
            erase(row_, col_, cols_ - 1);
        else if (mode == 1)
            erase(row_, 0, col_);
        else
            erase(row_, 0, cols_ - 1);
        break;
    }
    case 'X': erase(row_, col_, col_ + n - 1); break;
    case '@':
        // Each pass shifts the rest of the row right by one and puts a blank under the cursor,
        // which stays where it is.
        for (int i = 0; i < n; ++i) {
            for (int c = cols_ - 1; c > col_; --c) cell(row_, c) = cell(row_, c - 1);
            cell(row_, col_) = blank();
        }
        break;
    case 'P':
        for (int i = 0; i < n; ++i) {
            for (int c = col_; c < cols_ - 1; ++c) cell(row_, c) = cell(row_, c + 1);
            cell(row_, cols_ - 1) = blank();
        }
        break;
    case 'L':
        // Lines move between the cursor row and the bottom margin; with the cursor outside the
        // region nothing happens.
        if (row_ >= top_ && row_ <= bottom_) scroll_down(row_, bottom_, n);
        break;
    case 'M':
        if (row_ >= top_ && row_ <= bottom_) scroll_up(row_, bottom_, n);
        break;
    case 'S': scroll_up(top_, bottom_, n); break;
    case 'T': scroll_down(top_, bottom_, n); break;
    case 'b':
        for (int i = 0; i < n; ++i) print(last_);
        break;
    case 'm': sgr(); break;
    case 's':
        // The same final byte has two meanings: with the margin mode on it sets the left and right
        // margins, otherwise it saves the cursor.
        if (margins_mode_) {
            left_ = std::clamp(arg(0, 1) - 1, 0, cols_ - 1);
            right_ = std::clamp(arg(1, cols_) - 1, left_, cols_ - 1);
            row_ = col_ = 0;
        } else {
            saved_row_ = row_;
            saved_col_ = col_;
        }
        break;
    case 'r':
        top_ = std::clamp(arg(0, 1) - 1, 0, rows_ - 1);
        // The lower bound is top_, so the region has at least one row whatever the parameters say.
        bottom_ = std::clamp(arg(1, rows_) - 1, top_, rows_ - 1);
        row_ = col_ = 0;
        break;
    case 'h':
    case 'l':
        for (int v : p)
            if (v == 4) insert_ = final == 'h';
        break;
    default: break;
    }
}

void VtScreen::feed(std::string_view bytes) {
    for (char byte : bytes) {
        auto b = static_cast<unsigned char>(byte);
        switch (state_) {
        case State::Osc:
            if (b == 0x07)
                state_ = State::Ground;
            else if (b == 0x1B)
                state_ = State::Esc;  // the ESC \ that ends it
            continue;
        // The one byte after ESC ( or ESC ) names a character set and is swallowed, or it would be
        // printed.
        case State::Charset: state_ = State::Ground; continue;
        case State::Esc:
            state_ = State::Ground;
            switch (b) {
            case '[':
                state_ = State::Csi;
                params_.clear();
                break;
            case ']': state_ = State::Osc; break;
            case '(':
            case ')': state_ = State::Charset; break;
            case '7':
                saved_row_ = row_;
                saved_col_ = col_;
                break;
            case '8':
                row_ = saved_row_;
                col_ = saved_col_;
                wrap_pending_ = false;
                break;
            case 'D': line_feed(); break;
            case 'E':
                col_ = 0;
                line_feed();
                break;
            case 'M':
                // The reverse of a line feed: at the top margin the region scrolls down, elsewhere
                // the cursor goes up until row 0.
                if (row_ == top_)
                    scroll_down(top_, bottom_, 1);
                else if (row_ > 0)
                    --row_;
                break;
            default: break;
            }
            continue;
        case State::Csi:
            // Bytes from 0x40 to 0x7E end the sequence. The state is back at Ground before csi
            // runs, and any other byte is kept as a parameter.
            if (b >= 0x40 && b <= 0x7E) {
                state_ = State::Ground;
                csi(static_cast<char>(b));
            } else {
                params_ += static_cast<char>(b);
            }
            continue;
        case State::Ground: break;
        }
        if (utf8_left_ > 0 && (b & 0xC0) == 0x80) {
            // Each continuation byte adds six bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9,
            // which is printed once no bytes are left to come.
            utf8_ = (utf8_ << 6) | (b & 0x3F);
            if (--utf8_left_ == 0) print(utf8_);
            continue;
        }
        // Any other byte drops an unfinished character and is then handled in its own right.
        utf8_left_ = 0;
        if (b >= 0xF0) {
            utf8_ = b & 0x07;
            utf8_left_ = 3;
            continue;
        }
        if (b >= 0xE0) {
            utf8_ = b & 0x0F;
            utf8_left_ = 2;
            continue;
        }
        if (b >= 0xC0) {
            utf8_ = b & 0x1F;
            utf8_left_ = 1;
            continue;
        }
        switch (b) {
        case 0x1B: state_ = State::Esc; break;
        case '\r':
            col_ = 0;
            wrap_pending_ = false;
            break;
        case '\n':
        case 0x0B:
        case 0x0C:
            line_feed();
            wrap_pending_ = false;
            break;
        case '\b':
            if (col_ > 0) --col_;
            wrap_pending_ = false;
            break;
        // Goes to the next multiple of 8, even from a tab stop: column 3 goes to 8 and column 8 to
        // 16, stopping at the last column.
        case '\t': col_ = std::min(cols_ - 1, (col_ / 8 + 1) * 8); break;
        case 0x07: ++bells_; break;
        default:
            if (b >= 0x20 && b < 0x7F) print(b);
            break;
        }
    }
}
