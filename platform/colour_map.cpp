#include "platform/colour_map.h"

namespace platform {

int pc_to_ansi(int c) {
    // blue (bit 0) and red (bit 2) change places; green and brightness stay
    return ((c & 1) << 2) | (c & 2) | ((c & 4) >> 2) | (c & 8);
}

ColourMode colour_mode(int colours, int pairs) {
    if (colours >= 16 && pairs >= 129) return ColourMode::Sixteen;
    if (colours >= 8 && pairs >= 64) return ColourMode::Eight;
    return ColourMode::Mono;
}

Style style_of(std::uint8_t attr, ColourMode mode, int pairs) {
    int fg = attr & 0x0F;
    int bg = (attr >> 4) & 0x07;
    Style s;
    s.blink = attr & 0x80;
    switch (mode) {
    case ColourMode::Sixteen:
        s.pair = 1 + bg * 16 + fg;
        s.fg = pc_to_ansi(fg);
        s.bg = pc_to_ansi(bg);
        break;
    case ColourMode::Eight:
        s.bold = fg & 8;
        s.pair = 1 + bg * 8 + (fg & 7);
        s.fg = pc_to_ansi(fg & 7);
        s.bg = pc_to_ansi(bg);
        if (s.pair >= pairs) {
            // With 64 pairs the last combination, light grey on light grey,
            // has none: its text cannot be seen, and white on light grey
            // shows as bold black on light grey.
            s.pair = 1 + bg * 8;
            s.fg = pc_to_ansi(0);
            s.hide = !s.bold;
        }
        break;
    case ColourMode::Mono:
        s.bold = fg & 8;
        s.reverse = bg != 0;
        break;
    }
    return s;
}

}  // namespace platform
