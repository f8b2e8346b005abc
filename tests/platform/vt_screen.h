// A small terminal for the tests: it reads what a program writes to an
// xterm-like terminal (cursor moves, erasing, scrolling regions with left
// and right margins, colours, UTF-8) and keeps the cells a user would see.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct VtCell {
    char32_t ch = U' ';
    int fg = -1;  // terminal colour 0-255, -1 the default
    int bg = -1;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
};

class VtScreen {
public:
    VtScreen(int rows, int cols) { resize(rows, cols); }
    void resize(int rows, int cols);
    void feed(std::string_view bytes);

    // 1-based positions
    const VtCell& at(int row, int col) const { return cells_[static_cast<std::size_t>((row - 1) * cols_ + col - 1)]; }
    std::string text(int row, int col, int length) const;  // UTF-8
    // The PC attribute the cell shows (bold on a dark colour counts as bright).
    int pc_attr(int row, int col) const;

    int cursor_row() const { return row_ + 1; }
    int cursor_col() const { return col_ + 1; }
    bool cursor_visible() const { return cursor_visible_; }
    int cursor_style() const { return cursor_style_; }  // the last DECSCUSR value, -1 none
    int bells() const { return bells_; }

private:
    void print(char32_t ch);
    void line_feed();
    void scroll_up(int top, int bottom, int n);
    void scroll_down(int top, int bottom, int n);
    void erase(int row, int from, int to);
    void csi(char final);
    void sgr();
    VtCell blank() const;
    VtCell& cell(int row, int col) { return cells_[static_cast<std::size_t>(row * cols_ + col)]; }

    int rows_ = 0, cols_ = 0;
    std::vector<VtCell> cells_;
    int row_ = 0, col_ = 0;
    bool wrap_pending_ = false;
    int top_ = 0, bottom_ = 0;
    bool margins_mode_ = false;
    int left_ = 0, right_ = 0;
    int saved_row_ = 0, saved_col_ = 0;
    VtCell pen_;
    char32_t last_ = U' ';
    bool insert_ = false;
    bool cursor_visible_ = true;
    int cursor_style_ = -1;
    int bells_ = 0;

    enum class State { Ground, Esc, Csi, Osc, Charset } state_ = State::Ground;
    std::string params_;
    char32_t utf8_ = 0;
    int utf8_left_ = 0;
};
