// PC colour attributes on a terminal's colours.
//
// A PC attribute byte holds a foreground 0-15, a background 0-7 and blink
// (bit 7); PC colour numbers run black, blue, green, cyan, red, magenta,
// brown, light grey where the terminal's run black, red, green, yellow,
// blue, magenta, cyan, white, and 8 more gives the bright form of either.
// style_of() says how one attribute shows on a terminal of the given kind:
// with 16 colours and 129 colour pairs every foreground and background
// combination has a pair of its own (pair 1 + background * 16 + foreground);
// with 8 colours a bright foreground is the terminal's bold form of its dark
// one; on a terminal without colours a coloured background shows reversed.
#pragma once

#include <cstdint>

namespace platform {

// The terminal colour (ANSI order, 0-15) of PC colour c (0-15).
int pc_to_ansi(int c);

enum class ColourMode { Sixteen, Eight, Mono };

// The mode for a terminal of this many colours and colour pairs.
ColourMode colour_mode(int colours, int pairs);

struct Style {
    int pair = 0;  // colour pair, 0 when none is used
    int fg = 7;    // the pair's foreground and background, terminal numbers
    int bg = 0;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
    bool hide = false;  // the character cannot show in the colours left: draw a blank
};

Style style_of(std::uint8_t attr, ColourMode mode, int pairs);

}  // namespace platform
