// The bytes that bring a terminal from what it shows to a new display.
//
// A FrameRenderer keeps the image of what it has made the terminal show
// (the 25 x 80 display at the terminal's top left, the colour of the pen,
// where the cursor stands and how it looks) and render() appends to one
// string the bytes that change what differs, and nothing when nothing does:
// runs of changed cells, a colour sequence only where the colour changes,
// then the cursor. Areas told by moved() to have moved up or down since the
// last frame are moved by the terminal itself when that sends fewer cells:
// a scroll region over the area's rows, and left and right margins around
// its columns where the terminal has them and use_margins() said it may
// use them (without margins the whole width
// of those rows moves and the cells beside the area are drawn again where
// they differ). invalidate() forgets what the terminal shows: the next
// frame clears it and draws every cell.
//
// The strings come from the terminal's description (terminfo); a missing
// capability is an empty string and the renderer does without it. format
// fills in a parameterised string's parameters (the terminfo way).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/colour_map.h"
#include "platform/terminal.h"

namespace platform {

struct TerminalStrings {
    std::string clear;               // clear the screen, cursor home
    std::string cup;                 // move the cursor: row, column from 0
    std::string csr;                 // scroll region: top and bottom row from 0
    std::string smglr, mgc;          // left and right margins: set, clear
    std::string indn, ind, rin, ri;  // scroll up n, up one, down n, down one
    std::string sgr0, bold, blink, rev;
    std::array<std::string, 16> setaf{};  // terminal colours 0-15 as pen colours
    std::array<std::string, 8> setab{};
    std::string civis, cnorm;           // hide and show the cursor
    std::string cursor_style;           // the cursor-style sequence (one number)
    bool linux_console = false;         // cursor sizes by the console's own sequence
    bool wraps_at_last_column = false;  // writing the last cell of the last row scrolls
    ColourMode mode = ColourMode::Mono;
    std::string (*format)(const std::string& capability, int a, int b) = nullptr;
};

class FrameRenderer {
public:
    explicit FrameRenderer(TerminalStrings strings);

    // The terminal's size in rows and columns; the display stays at its top left.
    void resize(int rows, int cols);
    void invalidate();
    void moved(const AreaMove& move);
    // Whether the terminal was found to obey the margins of smglr (many that
    // call themselves xterm do not).
    void use_margins(bool on) { margins_ = on; }
    void render(const Cells& cells, const Cursor& cursor, std::string& out);

private:
    void cup(int row, int col, std::string& out);
    void pen(std::uint8_t attr, std::string& out);
    void reset_pen(std::string& out);
    void scroll(const AreaMove& move, const Cells& cells, std::string& out);
    void draw_cursor(const Cursor& cursor, std::string& out);
    int mismatches(int top, int bottom, const Cells& cells) const;

    struct AttrSequence {
        std::string full;  // from any pen
        std::string fg, bg, both;
        std::uint8_t flags = 0;
        bool hide = false;
    };

    TerminalStrings t_;
    bool ansi_cup_ = false;
    std::array<AttrSequence, 256> attrs_{};
    std::array<std::string, 256> glyphs_{};
    int rows_ = ROWS, cols_ = COLS;
    bool margins_ = false;

    Cells shown_{};
    std::array<bool, ROWS * COLS> known_{};
    bool cleared_ = false;     // the terminal was cleared since invalidate()
    int pen_ = -1;             // the attribute of the pen; -1 unknown, -2 the default
    int row_ = -1, col_ = -1;  // the cursor; -1 unknown
    int cursor_state_ = -1;    // -1 unknown, 0 hidden, 1 shown
    int shape_ = -1;
    std::vector<AreaMove> moves_;
};

}  // namespace platform
