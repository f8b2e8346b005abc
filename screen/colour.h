// Colour attributes of the display.
//
// An attribute byte holds the foreground colour in bits 0-3 (0-15), the
// background colour in bits 4-6 (0-7) and blink in bit 7. on(fg, bg) builds
// one; reverse() exchanges foreground and background, keeps blink and drops
// the brightness bit of the old foreground, so reverse(on(WHITE, BLUE)) is
// on(BLUE, LIGHT_GREY) and reverse of that is on(LIGHT_GREY, BLUE).
#pragma once

#include <cstdint>
#include <optional>

namespace screen {

using Attr = std::uint8_t;
// An item's colour where it may be left out: none takes the colour already
// painted under the item's first cell.
using Colour = std::optional<Attr>;

enum ColourNumber : int {
    BLACK = 0,
    BLUE = 1,
    GREEN = 2,
    CYAN = 3,
    RED = 4,
    MAGENTA = 5,
    BROWN = 6,
    LIGHT_GREY = 7,
    DARK_GREY = 8,
    LIGHT_BLUE = 9,
    LIGHT_GREEN = 10,
    LIGHT_CYAN = 11,
    LIGHT_RED = 12,
    LIGHT_MAGENTA = 13,
    YELLOW = 14,
    WHITE = 15,
};

// Foreground fg (0-15) on background bg (0-7; a bright background is taken
// without its brightness bit).
constexpr Attr on(int fg, int bg) { return static_cast<Attr>(((bg & 7) << 4) | (fg & 15)); }
constexpr Attr blinking(Attr a) { return static_cast<Attr>(a | 0x80); }
constexpr Attr reverse(Attr a) { return static_cast<Attr>(((a << 4) & 0x70) | ((a >> 4) & 7) | (a & 0x80)); }
constexpr int foreground(Attr a) { return a & 15; }
constexpr int background(Attr a) { return (a >> 4) & 7; }
constexpr bool blinks(Attr a) { return (a & 0x80) != 0; }

static_assert(reverse(0x1F) == 0x71);
static_assert(reverse(0x71) == 0x17);

}  // namespace screen
