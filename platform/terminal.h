// The display and keyboard as the screen service sees them.
//
// The screen service keeps the 25 x 80 display of cells itself; a Terminal
// only presents it and delivers keys. present() is called before every wait
// for a key: an implementation shows what changed since the last call and
// places the cursor. moved() tells, before the present() that shows it, that
// an area of the display moved up (count > 0) or down by count rows with the
// rows that came free blanked, so that a terminal that can move an area
// itself need not draw it again; a terminal may ignore it. read_key() blocks for one key and returns its key code
// (the key table of the screen service: 1-255 characters, 256 Esc, 257 Enter,
// ... 2049-2060 F1-F12); keys that have no code never come out of it.
// key_waiting() returns the code of a key already typed, or 0, and leaves the
// key in the type-ahead buffer; it does not wait, so a report can look at the
// keyboard after every line it prints. A loop that polls for a key over a
// stretch of time calls idle() between polls, which returns as soon as a key
// arrives or the time has passed.
//
// A terminal may give keys::QUIT (the user asked to end where the program
// cannot take keys) or keys::TERMINAL_LOST (no key can come any more) from
// read_key() and key_waiting() instead of a key; from then on it gives the
// same from both, and idle() returns at once. Ending the program is the
// caller's part.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

inline constexpr int ROWS = 25;
inline constexpr int COLS = 80;

// One display cell: a code-page-437 character and a PC attribute byte
// (bits 0-3 foreground, 4-6 background, 7 blink).
struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;
    friend bool operator==(const Cell&, const Cell&) = default;
};

using Cells = std::array<Cell, ROWS * COLS>;  // row-major, row 1 column 1 first

enum class CursorShape { Underline, HalfBlock, Block };

struct Cursor {
    bool visible = false;
    int row = 1;  // 1-25
    int col = 1;  // 1-80
    CursorShape shape = CursorShape::Underline;
    friend bool operator==(const Cursor&, const Cursor&) = default;
};

// An area of the display (screen positions from 1) moved by count rows.
struct AreaMove {
    int row = 1, col = 1, rows = 0, cols = 0;
    int count = 0;
    friend bool operator==(const AreaMove&, const AreaMove&) = default;
};

class Terminal {
public:
    virtual ~Terminal() = default;
    virtual void present(const Cells& cells, const Cursor& cursor) = 0;
    virtual void moved(const AreaMove& /*move*/) {}
    virtual int read_key() = 0;
    virtual int key_waiting() = 0;
    virtual void idle(int /*hundredths*/) {}
    // The keyboard's NumLock state; terminals that cannot switch it keep a flag.
    virtual bool numlock() const { return numlock_; }
    virtual void set_numlock(bool on) { numlock_ = on; }

private:
    bool numlock_ = false;
};

}  // namespace platform
