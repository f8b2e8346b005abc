// The state of the screen service, shared by its parts (not for procedures).
//
// One State for the program: the terminal, clock and speaker, the display, the stack of open
// windows with their runtime field tables, and the global key code, choice,
// alert table, typing mode, last field position and override colour.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "screen/display.h"
#include "screen/screen.h"

namespace screen::detail {

enum class FieldKind { Placeholder, Entry, Menu, Pause, Point, TextBox };
enum class Outcome { Forward, Backward };

struct MenuItemState {
    int number = 0;                   // 1, 2, 3 in definition order
    int row = 1, col = 1, width = 0;  // on the screen
    std::string text;
    Attr colour = 0, highlight = 0;
    int up = 0, down = 0, left = 0, right = 0;  // neighbour indexes
};

struct FieldState {
    FieldKind kind = FieldKind::Placeholder;
    int row = 1, col = 1;       // window-relative, first instance
    int height = 1, width = 0;  // what it covers
    const Repeat* group = nullptr;
    Attr colour = 0;  // normal colour
    Attr accent = 0;  // editing or highlight colour
    const Entry* entry = nullptr;
    const Menu* menu = nullptr;
    const Pause* pause = nullptr;
    const Point* point = nullptr;
    const TextBox* box = nullptr;
    std::vector<MenuItemState> items;  // a menu's items
    int highlighted = 0;               // a menu's highlighted item (index)
};

struct DisplayState {
    const Display* def = nullptr;
    const Repeat* group = nullptr;
    Attr colour = 0;
};

struct WindowState {
    const Window* def = nullptr;
    int top = 1, left = 1;  // screen position of the window's row 1, column 1
    Attr colour = 0x07;
    SavedCells saved;
    std::vector<FieldState> fields;
    std::vector<DisplayState> displays;
    int next = 1;     // where the next accept starts
    int current = 0;  // where the last accept returned
    bool complete = false;

    // Screen position of an item's instance: the group's index names it.
    int instance(const Repeat* group) const;
    int screen_row(int row, const Repeat* group, int n) const;
    int screen_col(int col, const Repeat* group, int n) const;
};

struct LastField {
    int row = 1, col = 1, width = 0;
};

struct State {
    platform::Terminal* terminal = nullptr;
    platform::Clock* clock = nullptr;
    platform::Speaker* speaker = nullptr;

    Canvas display;
    std::vector<std::unique_ptr<WindowState>> windows;

    int key_code = 0;
    int choice = 0;
    std::vector<std::pair<int, int>> alerts;  // at most 16
    TypingMode typing = TypingMode::Overwrite;
    LastField last_field;
    std::optional<Attr> override_colour;
    bool in_accept = false;

    struct Notice {
        int row = 1, col = 1;
        std::string text;
        Attr colour = 0x07;
    };
    std::optional<Notice> notice;
    bool notice_changed = false;  // shown or taken away since the last present
};

State& state();
void use_null_devices(State& s);
WindowState& top();  // the current window; one must be open
Attr current_colour();

// Shows the terminal the display, when it changed since it was last shown.
void present();
// Presents the display and waits for a key; sets nothing.
int wait_key();
bool alerted(int key);

// Runs one field of the top window, reading keys; sets the key code and the
// choice as the field's kind says.
Outcome run_entry(WindowState& w, FieldState& f);
Outcome run_text_box(WindowState& w, FieldState& f);
Outcome run_menu(WindowState& w, FieldState& f);
Outcome run_point(WindowState& w, FieldState& f);
Outcome run_pause(WindowState& w, FieldState& f);

// Completes one field without keys (complete the screen); false when a
// required field is blank.
bool complete_entry(WindowState& w, FieldState& f);
bool complete_text_box(WindowState& w, FieldState& f);
void complete_menu(WindowState& w, FieldState& f);
void complete_point(WindowState& w, FieldState& f);

// Menus: neighbours worked out at open; highlighting.
void link_menu(FieldState& f);
int menu_item_matching(const FieldState& f);  // the item equal to the variable, else 0
void draw_menu(FieldState& f);

// A field's screen position in the instance its group's index names.
int instance_row(const WindowState& w, const FieldState& f);
int instance_col(const WindowState& w, const FieldState& f);

// Entry fields and text boxes: show the variable, or store what is shown.
void show_field_value(WindowState& w, FieldState& f);
void store_shown_value(WindowState& w, FieldState& f);

// The variable of a text field as a string of its length; storing pads or cuts.
std::string text_of(const Var& var);
void store_text(const Var& var, std::string_view text);
// The digits a number field shows, read back as units of `places`.
std::int64_t parse_number(std::string_view shown, int places);

// Opens a window definition; service windows (stop, device error) keep their
// own colours under an override colour.
int open_window(const Window& window, bool service_window);
void close_window(int depth);

}  // namespace screen::detail
