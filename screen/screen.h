// The screen service: the one display, its window stack, the accept loop and
// the smaller screen operations every procedure uses.
//
// The service is global (one screen, one thread). It reaches the world only
// through the devices installed into it; it presents the display to the
// terminal right before each wait for a key and at no other time.
//
// Rows and columns of the operations are screen positions (1-25, 1-80).
// Field numbers count the current (top) window's fields from 1; current
// field +- n may be given wherever a number is expected.
//
// A record form, the way every form is made: its window holds a placeholder
// as field 1, the record's entry fields, then the write placeholder
// (reaching it writes the record) and, as the last field, the delete
// confirmation, a pause with an empty prompt. The form engine
// (tables/engine/entry_form.h) runs the accept loop over that window for
// the request in REQUEST (add, change or delete), with F10 completing from
// the current field and Esc leaving:
//
//   const Window& scaleform_window() {
//       static const Window window{
//           .height = 8, .width = 37, .colour = on(WHITE, BLUE),
//           .items = {
//               Display{.row = 2, .col = 4, .id = FORM_MESSAGE_LINE, .format = string_of(30)},
//               Literal{.row = 4, .col = 10, .text = "MODEL SCALE:"},
//               Placeholder{.row = 2, .col = 34},                        // field 1
//               Entry{.row = 4, .col = 24, .var = records::SCA.SCALE},  // field 2
//               Placeholder{.row = 4, .col = 28},                        // field 3: writes
//               Pause{.row = 4, .col = 28},                              // field 4: confirms a delete
//           },
//       };
//       return window;
//   }
//   void SCALEFORM() {
//       static const tables::FormDef form{.window = &scaleform_window(), .file = &records::SCALES,
//                                         .file_label = "SCALES", .message = FORM_MESSAGE_LINE};
//       tables::run_form(form);
//   }
//
// Menus and tables have their own loops over accept() in the same way
// (kit/menu_loop.h, tables/engine/scroll_table.h).
//
// Program end: the stop window's Esc and the device-error window's Abort
// throw EndProgram, and so do read_key() and key_waiting() when the
// terminal reports a quit or its loss (platform/terminal.h); the windows'
// OpenWindow objects restore what they covered as it passes, and main
// catches it and ends with its status: 1 after Abort, so that a script sees
// it, 0 otherwise; after a lost terminal as a hang-up does. Nothing else in
// the program throws.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/speaker.h"
#include "platform/terminal.h"
#include "screen/colour.h"
#include "screen/field_attrs.h"
#include "screen/keys.h"
#include "screen/strings.h"
#include "screen/window.h"
#include "values/decimal.h"
#include "values/text.h"

namespace screen {

struct EndProgram {
    int status = 0;              // the program's exit status
    bool terminal_lost = false;  // the program ends as a hang-up does
};

// ---- Devices and service state -------------------------------------------

// The service keeps references to the devices until uninstall().
// install() leaves the display as it is. (The printer belongs to the report
// layer.)
void install(platform::Terminal& terminal, platform::Clock& clock, platform::Speaker& speaker);
void uninstall();
// Back to the start: blank display in light grey on black, no windows,
// cursor hidden, key code and choice 0, no alerts, overwrite mode, no
// override colour, last field at row 1, column 1, width 0. For tests and
// start-up; every OpenWindow must be gone.
void reset();

// The display as it stands (what the next present() shows).
const platform::Cells& cells();
const platform::Cursor& cursor();

// ---- Windows --------------------------------------------------------------

// An open window. Destroying it closes the window: the covered rectangle is
// written back and the window beneath is current again with its own field
// state. Windows close in the reverse order of opening.
class OpenWindow {
public:
    OpenWindow(const OpenWindow&) = delete;
    OpenWindow& operator=(const OpenWindow&) = delete;
    OpenWindow(OpenWindow&& other) noexcept;
    OpenWindow& operator=(OpenWindow&&) = delete;
    ~OpenWindow();

    int row() const;  // where it was placed
    int col() const;

private:
    friend OpenWindow open(const Window&);
    explicit OpenWindow(int depth) : depth_(depth) {}
    int depth_ = 0;  // its place on the stack, 1 for the bottom window; 0 when moved from
};

// Draws the window, pushes it and makes it current; the next accept starts
// at field 1. The definition must outlive the OpenWindow.
[[nodiscard]] OpenWindow open(const Window& window);
OpenWindow open(Window&&) = delete;  // a definition is constant data that outlives its window

// ---- Cursor ---------------------------------------------------------------

void hide_cursor();
void place_cursor(int row, int col);

// ---- Fields of the current window -----------------------------------------

// Entry fields and text boxes show their variables' values in their formats;
// a menu highlights the item whose text equals its variable. No arguments:
// every field.
void display_fields();
void display_fields(int first, int last);
// Entry fields and text boxes store what they show into their variables; a
// menu stores its highlighted item's text.
void update_fields();
void update_fields(int first, int last);

// Shows a value in a display field at once, in its format; inside a repeat
// group in the instance that the group's index names.
void assign(DisplayId field, std::string_view text);
void assign(DisplayId field, std::int64_t units, int places);
void assign(DisplayId field, const platform::Date& date);
template <std::size_t N>
void assign(DisplayId field, const values::Text<N>& text) {
    assign(field, text.view());
}
template <int I, int P>
void assign(DisplayId field, const values::Decimal<I, P>& number) {
    assign(field, number.units, P);
}

// Runs the accept loop until a field moves forward (or an alerted key).
void accept();
int key_code();       // the key that ended the last accept or read_key; 0 after complete_screen
int current_field();  // where the last accept returned
int choice();         // menu item or point row chosen in the last accept; 0 for none
void select_field(int field);
int next_field();  // where the next accept starts
// From the selected field on, every field completes by itself, one per
// accept, until a blank required field or the last field; key code 0.
void complete_screen();
// What every window does with F10: stores what every field shows, selects
// the field the last accept returned from and completes the screen from it.
void complete_from_current_field();

// Alerted keys end an accept at once and store nothing of the field being
// edited. At most 16 ranges; a range beyond them is ignored.
void alert(int key);
void alert(int first, int last);
void clear_alerts();

// A field's screen position and size (a point field: its bar); for a field
// in a repeat group, in the instance its index names.
int field_row(int field);
int field_col(int field);
int field_height(int field);
int field_width(int field);
int field_row(DisplayId field);
int field_col(DisplayId field);

// The typing mode of every entry field; starts in overwrite.
TypingMode& typing_mode();

// ---- Drawing outside the fields -------------------------------------------

// Writes the text's characters, keeping the cells' colours (or in the
// override colour); clipped at the right edge of the screen. With no window
// open (a status line while the program works) the text is shown at once.
void show(int row, int col, std::string_view text);
// Blanks an area, keeping colours (or in the override colour). Sizes of 0
// mean the rest of the screen.
void blank(int row = 1, int col = 1, int rows = 0, int cols = 0);
// Moves the area's lines up by count lines, down when count is negative
// (count 0 or beyond 25 either way counts as 1); the lines that come free
// are blanked.
void scroll(int row, int col, int rows, int cols, int count = 1);
// The override colour: show, blank and scroll write in it, and windows
// opened while it is set take it for every item.
void set_colour(int fg, int bg);
void colour_off();

// A line shown at once on the bottom row while the program waits outside
// every key loop (for the printer): the text centred in 80 columns, black
// on light grey, over what row 25 holds; that comes back, at once, when the
// line is destroyed.
class WaitingLine {
public:
    explicit WaitingLine(std::string_view text);
    ~WaitingLine();
    WaitingLine(const WaitingLine&) = delete;
    WaitingLine& operator=(const WaitingLine&) = delete;

private:
    std::vector<platform::Cell> under_;
};

// A notice over the display: text at row, col in colour, shown at every
// present until the next key is read and never after. The display itself
// never holds it, so what windows save and put back is untouched; a new
// notice replaces the last.
void notice(int row, int col, std::string_view text, Attr colour);

// ---- Keyboard, speaker, clock ---------------------------------------------

// Waits for one key and makes it the key code. Inside an accept, alerted
// keys end the field being edited.
int read_key();
// The code of the key waiting in the type-ahead buffer, or 0; it stays there.
// It does not draw: the display is shown when a key is awaited.
int key_waiting();
// Lets up to hundredths pass, or less when a key arrives first: what a loop
// that polls key_waiting() over a stretch of time does between its polls.
void idle(int hundredths);
// A tone below 100 Hz only waits for the duration.
void beep(int hz = 150, int hundredths = 16);
platform::Date today();
std::int32_t time_of_day();  // hundredths since midnight, plus 1

// ---- Stop and device-error windows ----------------------------------------

// The stop window. Enter and Ctrl+Enter close it and return with the key
// code as it was; Esc, Ctrl+Esc and Ctrl+Q throw EndProgram.
void stop(std::string_view text);
void stop();  // "NO REASON GIVEN"
inline constexpr std::string_view STOP_TITLE = "Program Stop";

enum class DeviceAnswer { Retry, Fail, Ignore };

// Fault texts of the device-error window.
inline constexpr std::string_view FAULT_WRITE_PROTECTED = "Write to write protected disk";
inline constexpr std::string_view FAULT_NOT_READY = "Device not ready";
inline constexpr std::string_view FAULT_CRC = "CRC data error";
inline constexpr std::string_view FAULT_SECTOR_NOT_FOUND = "Sector not found";
inline constexpr std::string_view FAULT_PAPER_OUT = "Printer out of paper";
inline constexpr std::string_view FAULT_GENERAL = "General failure";
inline constexpr std::string_view FAULT_PRINTER_OFFLINE = "Printer off-line";

// A disk fault: "Error on disk C: during read" and the fault; R retries
// (returns Retry), A throws EndProgram (status 1), other keys beep.
DeviceAnswer disk_error(char drive, bool writing, std::string_view fault);
// A device fault: "Error on " + device and the fault; R, A, F, I. The
// device's own reason, when it gives one (UTF-8, e.g. the print command's
// first error line), stands on the row between the top border and "Error
// on" (row 8 from column 14), its printable characters only, cut to the
// window's 51 inner columns. Abort ends the program with status 1.
DeviceAnswer device_error(std::string_view device, std::string_view fault, std::string_view reason = {});

}  // namespace screen
