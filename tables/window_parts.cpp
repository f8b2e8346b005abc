/*
 * Builds one line of a window frame, column by column, from UTF-8 parts converted to screen
 * characters.
 */
#include "tables/window_parts.h"

namespace tables {

std::string frame_line(std::u8string_view left, std::u8string_view fill, std::u8string_view right, int width,
                       std::u8string_view joint, int joint_col) {
    const std::string l = screen::Chars::from_utf8(left);
    const std::string f = screen::Chars::from_utf8(fill);
    const std::string r = screen::Chars::from_utf8(right);
    const std::string j = screen::Chars::from_utf8(joint);
    std::string line;
    // Where columns coincide, left wins over right and right over the joint; an empty part gives
    // way to the fill. Width 5 with joint_col 3 gives left, fill, joint, fill, right.
    for (int col = 1; col <= width; ++col) {
        if (col == 1 && !l.empty())
            line += l;
        else if (col == width && !r.empty())
            line += r;
        else if (col == joint_col && !j.empty())
            line += j;
        else
            line += f;
    }
    return line;
}

}  // namespace tables
