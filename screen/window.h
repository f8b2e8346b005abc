// Window definitions: a procedure's window written as constant data.
//
// A Window is its size, its position (or none: placed next to the last field
// the user was in), its colour (or none: the colour of the window beneath),
// the see-through flag and its items in drawing order. Item rows and columns
// count from the window's top-left corner, from 1. An item's colour may be
// left out: it then takes the colour that the window colour and the paint
// areas leave under its first cell. Highlight and editing colours left out
// are the reverse of the item's colour.
//
// The fields of a window are its Placeholder, Entry, Menu, Pause, Point and
// TextBox items, numbered 1, 2, 3 in definition order (an item inside a
// Repeat counts once). Literal texts, paint areas, display fields and menu
// items have no number. A MenuItem belongs to the Menu that precedes it.
// A Point must stand inside a Repeat with an index variable: the index is the
// point field's variable (the highlighted row, 1 to down x across). Display
// fields are named by a DisplayId the procedure chooses, unique in its window.
//
// Every member has a default, so a definition names only what it uses:
//
//   values::Text<32> main_choice;
//   constexpr screen::DisplayId DATE{1};
//   const screen::Window MAIN_WINDOW{
//       .height = 25, .width = 80, .row = 1, .col = 1, .colour = on(WHITE, BLUE),
//       .items = {
//           Paint{.row = 3, .col = 28, .height = 1, .width = 27, .colour = on(WHITE, RED)},
//           Literal{.row = 3, .col = 30, .text = "CARLEDGER - Version 1.1"},
//           Literal{.row = 2, .col = 3, .text = u8"╔══════╗", .colour = on(LIGHT_GREY, BLUE)},
//           Paint{.row = 3, .col = 79, .height = 3, .width = 1,
//                 .colour = on(DARK_GREY, BLACK), .keep = true},          // shadow
//           Display{.row = 4, .col = 5, .id = DATE, .format = date_style(1)},
//           Placeholder{.row = 4, .col = 13},
//           Placeholder{.row = 4, .col = 13},
//           Menu{.row = 4, .col = 13, .var = main_choice},
//           MenuItem{.row = 10, .col = 17, .text = " Equipment Roster ",
//                    .colour = on(BLUE, LIGHT_GREY)},
//           ...
//       }};
//
// A table's rows are a Repeat whose index names the row:
//
//   int highlight_row = 1;
//   Repeat{.down = 20, .index = &highlight_row, .items = {
//       Display{.row = 4, .col = 4, .id = ROW_CATEGORY, .format = string_of(30)},
//       Point{.row = 4, .col = 3, .width = 32},
//   }},
//
// A form's entry field binds a record field (values::Text<N> or
// values::Decimal<I, P>) directly:
//
//   Entry{.row = 5, .col = 4, .var = CAT.CATEGORY, .colour = on(WHITE, BLACK),
//         .edit = on(BLACK, LIGHT_GREY),
//         .attrs = {.required = true, .upper = true, .left_justify = true}},
//
// Literal texts and menu items are code-page-437 bytes. A u8"..." literal is
// UTF-8 and is turned into code page 437 (box drawing, shade, arrows); a
// plain "..." literal is taken byte for byte and may hold the see-through
// code 0 ("ab\0cd" keeps all five characters).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "screen/colour.h"
#include "screen/field_attrs.h"
#include "screen/format.h"
#include "values/decimal.h"
#include "values/text.h"

namespace screen {

// Code-page-437 text of a window definition (see above).
struct Chars {
    std::string bytes{};

    Chars() = default;
    template <std::size_t N>
    Chars(const char (&s)[N]) : bytes(s, N - 1) {}  // NOLINT: literals read as texts
    template <std::size_t N>
    Chars(const char8_t (&s)[N]) : bytes(from_utf8(std::u8string_view(s, N - 1))) {}  // NOLINT
    Chars(std::string_view s) : bytes(s) {}                                           // NOLINT
    Chars(const std::string& s) : bytes(s) {}                                         // NOLINT

    static std::string from_utf8(std::u8string_view s);  // characters without a code-page-437 form become '?'
};

// A display format: a string of n characters, a number shape or a date style.
struct Format {
    enum class Kind { None, String, Number, Date };
    Kind kind = Kind::None;
    int width = 0;
    NumberShape shape{""};
    int date_style = 0;

    constexpr Format() = default;
    constexpr Format(NumberShape s)  // NOLINT: a shape is a number format
        : kind(Kind::Number), width(static_cast<int>(s.pattern.size())), shape(s) {}
    constexpr Format(Kind k, int w, int style = 0) : kind(k), width(w), date_style(style) {}
};
constexpr Format string_of(int n) { return Format(Format::Kind::String, n); }
// Style 1 is 8 columns, style 4 is 21.
constexpr Format date_style(int style) { return Format(Format::Kind::Date, style == 4 ? 21 : 8, style); }

// The variable of an entry field, menu field or text box: a text of fixed
// length or a fixed-point number, bound by reference.
struct Var {
    enum class Kind { None, Text, Number };
    Kind kind = Kind::None;
    char* text = nullptr;  // Text: length bytes
    int length = 0;
    std::int64_t* units = nullptr;  // Number: units of `places` decimals
    int places = 0;
    std::int64_t max_units = 0;

    constexpr Var() = default;
    template <std::size_t N>
    constexpr Var(values::Text<N>& t)  // NOLINT: fields bind by reference
        : kind(Kind::Text), text(t.data()), length(static_cast<int>(N)) {}
    template <int I, int P>
    constexpr Var(values::Decimal<I, P>& d)  // NOLINT
        : kind(Kind::Number), units(&d.units), places(P), max_units(values::Decimal<I, P>::max_units()) {}
    constexpr Var(char* data, int n) : kind(Kind::Text), text(data), length(n) {}
};

struct DisplayId {
    int id = 0;
    friend constexpr bool operator==(DisplayId, DisplayId) = default;
};

// Blanks a rectangle in its colour. With keep, the cells keep the characters
// the screen showed before the window opened and are only recoloured; with
// keep and no colour they stay exactly as they were (see-through cells).
struct Paint {
    int row = 1, col = 1, height = 1, width = 1;
    Colour colour{};
    bool keep = false;
};

// A fixed text; code 0 leaves the cell beneath unchanged, colour included.
struct Literal {
    int row = 1, col = 1;
    Chars text{};
    Colour colour{};
};

// A value the procedure assigns (screen::assign); the user cannot edit it.
struct Display {
    int row = 1, col = 1;
    DisplayId id{};
    Format format{};
    Colour colour{};
};

// The user edits var. Its width is the format's width, or the variable's
// length when that is shorter; a text variable without a format is a string
// of its own length. A number variable needs a number shape.
struct Entry {
    int row = 1, col = 1;
    Format format{};
    Var var{};
    Colour colour{};
    Colour edit{};
    FieldAttrs attrs{};
};

// A field that is never edited: the accept loop passes it at once.
struct Placeholder {
    int row = 1, col = 1;
};

// A point-and-shoot menu over the MenuItems that follow it; var (a text,
// normally 32 characters) receives the chosen item's text.
struct Menu {
    int row = 1, col = 1;
    Var var{};
};

struct MenuItem {
    int row = 1, col = 1;
    Chars text{};
    Colour colour{};
    Colour highlight{};
};

// Waits for one key, showing prompt (may be empty) while it waits.
struct Pause {
    int row = 1, col = 1;
    Chars prompt{};
    Colour colour{};
};

// The highlight bar over one instance of its Repeat (height x width cells).
struct Point {
    int row = 1, col = 1, height = 1, width = 1;
    Colour highlight{};
};

// Edits a multi-line text of rows x cols characters.
struct TextBox {
    int row = 1, col = 1, rows = 1, cols = 1;
    Var var{};
    Colour colour{};
    Colour edit{};
    FieldAttrs attrs{};
};

struct Item;

// Repeats its items: instance n (from 1) of an item stands at
// item row + row_step * ((n - 1) mod down), item column + col_step * ((n - 1) div down).
// index, when given, names the instance that display assignments, field
// positions and the point field use. Paint areas and literal texts draw every
// instance; a menu item draws once, at its first. Repeats do not nest.
struct Repeat {
    int down = 1, across = 1, row_step = 1, col_step = 0;
    int* index = nullptr;
    std::vector<Item> items{};
};

using ItemKind =
    std::variant<Paint, Literal, Repeat, Display, Entry, Placeholder, Menu, MenuItem, Pause, Point, TextBox>;
struct Item : ItemKind {
    using ItemKind::ItemKind;
};

struct Window {
    int height = 25, width = 80;
    int row = 0, col = 0;  // 0: no position, placed next to the last field
    Colour colour{};       // none: the colour of the window beneath
    bool see_through = false;
    std::vector<Item> items{};
};

}  // namespace screen
