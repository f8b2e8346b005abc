/*
 * Turns inclusive row and column ranges into lists of window items, which a window definition
 * joins into one drawing order. Sizes come from last - first + 1, and later items are drawn over
 * earlier ones, so bands come before their text and outlines before their joints. Line characters
 * are converted from UTF-8 to code page 437 before they are repeated, so that one character takes
 * one column.
 */
#include "kit/window_parts.h"

#include <utility>

namespace kit {

using screen::Attr;
using screen::Chars;
using screen::Item;
using screen::Literal;
using screen::Paint;
using screen::Repeat;

// A count of zero or less gives an empty string.
std::string run(std::u8string_view ch, int count) {
    const std::string one = Chars::from_utf8(ch);
    std::string out;
    for (int i = 0; i < count; ++i) out += one;
    return out;
}

std::string frame_line(std::u8string_view left, std::u8string_view fill, std::u8string_view right, int width,
                       std::u8string_view joint, int joint_col) {
    const std::string l = Chars::from_utf8(left);
    const std::string f = Chars::from_utf8(fill);
    const std::string r = Chars::from_utf8(right);
    const std::string j = Chars::from_utf8(joint);
    std::string out;
    // The ends are tested before the joint, so a joint at column 1 or width shows only where that
    // end is empty. With width 36 and a joint at 23, the line is the left end, 21 fills, the
    // joint, 12 fills and the right end. The default joint_col of 0 never matches, as columns
    // start at 1.
    for (int col = 1; col <= width; ++col) {
        if (col == 1 && !l.empty())
            out += l;
        else if (col == width && !r.empty())
            out += r;
        else if (col == joint_col && !j.empty())
            out += j;
        else
            out += f;
    }
    return out;
}

std::string line(std::u8string_view left, std::u8string_view fill, std::u8string_view right, int width) {
    return frame_line(left, fill, right, width);
}

// The down lines fill only the rows between the two across lines: Rows{1, 17} gives 15 of them,
// from row 2 to row 16.
std::vector<Item> box(Rows rows, Cols cols, const BoxStyle& style, Attr colour) {
    const int width = cols.last - cols.first + 1;
    const std::string down = Chars::from_utf8(style.down);
    // clang-format off
    return {
        Literal{.row = rows.first, .col = cols.first,
                .text = line(style.top_left, style.across, style.top_right, width), .colour = colour},
        Repeat{.down = rows.last - rows.first - 1,
               .items = {Literal{.row = rows.first + 1, .col = cols.first, .text = down, .colour = colour},
                         Literal{.row = rows.first + 1, .col = cols.last, .text = down, .colour = colour}}},
        Literal{.row = rows.last, .col = cols.first,
                .text = line(style.bottom_left, style.across, style.bottom_right, width), .colour = colour},
    };
    // clang-format on
}

// The outline comes first because the divider's ends and the bottom joint replace characters of
// it. The inner line starts one column inside the box, so its joint is counted from there: with
// cols.first 3 and joint 20 it is character 17 of a line that starts at column 4.
std::vector<Item> divided_box(Rows rows, Cols cols, const BoxStyle& style, Attr colour, int divider, int joint,
                              Attr inner) {
    const int width = cols.last - cols.first + 1;
    // clang-format off
    return items({
        box(rows, cols, style, colour),
        {
            Literal{.row = divider, .col = cols.first, .text = u8"├", .colour = colour},
            Literal{.row = divider, .col = cols.first + 1,
                    .text = frame_line(u8"", u8"─", u8"", width - 2, u8"┬", joint - cols.first), .colour = inner},
            Literal{.row = divider, .col = cols.last, .text = u8"┤", .colour = colour},
            Repeat{.down = rows.last - divider - 1,
                   .items = {Literal{.row = divider + 1, .col = joint, .text = u8"│", .colour = inner}}},
            Literal{.row = rows.last, .col = joint, .text = Chars::from_utf8(style.bottom_joint), .colour = colour},
        },
    });
    // clang-format on
}

// Both ends count, so Rows{6, 12} is 7 rows high and Cols{5, 37} is 33 columns wide.
Item paint(Rows rows, Cols cols, Attr colour) {
    // clang-format off
    return Paint{.row = rows.first, .col = cols.first, .height = rows.last - rows.first + 1,
                 .width = cols.last - cols.first + 1, .colour = colour};
    // clang-format on
}

Item shade(int row, Cols cols, Attr colour) {
    return Literal{.row = row, .col = cols.first, .text = run(u8"▓", cols.last - cols.first + 1), .colour = colour};
}

std::vector<Item> usage_line(int row, Cols band, int col, Chars text, Attr colour) {
    return {
        paint(Rows{row, row}, band, colour),
        Literal{.row = row, .col = col, .text = std::move(text), .colour = colour},
    };
}

std::vector<Item> texts(Attr colour, std::initializer_list<TextAt> block) {
    std::vector<Item> out;
    for (const TextAt& t : block) out.push_back(Literal{.row = t.row, .col = t.col, .text = t.text, .colour = colour});
    return out;
}

// An area at row 2, column 5, 6 high and 20 wide, gets its shadow in column 24 over rows 3 to 7
// and in row 7 over columns 7 to 24. Both strips cover the corner cell.
std::vector<Item> box_shadow(int row, int col, int height, int width) {
    const int last_row = row + height - 1;
    const int last_col = col + width - 1;
    return {
        Paint{.row = row + 1, .col = last_col, .height = height - 1, .width = 1, .colour = SHADOW, .keep = true},
        Paint{.row = last_row, .col = col + 2, .height = 1, .width = width - 2, .colour = SHADOW, .keep = true},
    };
}

// For 18 x 42 the shadow is column 42 over rows 2 to 18 and row 18 over columns 3 to 42. The last
// two items set no colour and cover the cells left out: row 1, column 42, and row 18, columns 1
// and 2.
std::vector<Item> window_shadow(int height, int width, int see_through) {
    // clang-format off
    return {
        Paint{.row = 2, .col = width, .height = height - 1, .width = 1, .colour = SHADOW, .keep = true},
        Paint{.row = height, .col = see_through + 1, .height = 1, .width = width - see_through, .colour = SHADOW,
              .keep = true},
        Paint{.row = 1, .col = width, .keep = true},
        Paint{.row = height, .col = 1, .width = see_through, .keep = true},
    };
    // clang-format on
}

// With a width of 80 the shadow runs from column 3 to column 80, which is 78 cells.
std::vector<Item> bottom_shadow(int height, int width) {
    return {
        Paint{.row = height, .col = 3, .height = 1, .width = width - 2, .colour = SHADOW, .keep = true},
        Paint{.row = height, .col = 1, .width = 2, .keep = true},
    };
}

// Copies the items, since the elements of an initializer list are const and cannot be moved from.
std::vector<Item> items(std::initializer_list<std::vector<Item>> parts) {
    std::vector<Item> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

}  // namespace kit
