// The field editors: text entry, number entry and the text box, key by key.
//
// An editor is a pure state machine: it is made from the field's value, width
// (or shape) and attributes, takes one key code at a time and tells the
// caller what happened. It never draws, reads keys or beeps itself: the
// accept loop shows shown() at the field, places the cursor at cursor(),
// sounds the beep when a step asks for it, checks alerted keys before handing
// a key over, and stores value() into the variable when the field completes
// forward.
//
// The typing mode (insert or overwrite) belongs to the screen service and is
// passed by reference: Ins toggles it; a field with the insert or overwrite
// attribute sets it while it is edited and finish() puts the old mode back;
// a number field with neither attribute leaves the mode matching the style
// it ended in.
#pragma once

#include <cstdint>
#include <string>

#include "platform/terminal.h"
#include "screen/field_attrs.h"
#include "screen/format.h"

namespace screen {

enum class Move { Stay, Forward, Backward };

struct Step {
    Move move = Move::Stay;
    bool beep = false;
};

class TextEditor {
public:
    TextEditor(std::string value, int width, FieldAttrs attrs, TypingMode& mode);
    Step key(int code);
    const std::string& shown() const { return text_; }  // width characters
    int cursor() const { return cursor_; }              // 0-based column; width after typing in the last one
    platform::CursorShape cursor_shape() const;
    bool changed() const { return changed_; }
    std::string value() const { return text_; }  // after a forward move: what to store
    void finish();                               // puts the typing mode back

private:
    Step edit(int code);
    Step complete();
    Step type(char c);

    std::string text_;
    std::string entry_;
    int width_;
    FieldAttrs attrs_;
    TypingMode& mode_;
    TypingMode saved_mode_;
    int cursor_ = 0;
    bool changed_ = false;
};

// A field completed without a change gives back its value at entry exactly
// (more decimals than the shape shows, or too large to show at all). A value
// too large for its shape shows asterisks until an editing key starts the
// number from zero; the signs beep while asterisks show. A negative number
// shows its '-' directly left of the first digit and needs that place blank:
// a digit or sign that would leave it no room beeps. A comma beeps.
class NumberEditor {
public:
    // units with `places` decimals, shown in shape.
    NumberEditor(std::int64_t units, int places, NumberShape shape, FieldAttrs attrs, TypingMode& mode);
    Step key(int code);
    const std::string& shown() const { return shown_; }  // shape width characters
    int cursor() const { return cursor_; }               // 0-based column within the shape
    platform::CursorShape cursor_shape() const;
    bool changed() const { return changed_; }
    std::int64_t value() const;  // in units of `places`
    void finish();

private:
    Step edit(int code);
    Step complete();
    Step digit(int d);
    Step point();
    void restore_entry();
    void render();
    void start_adding();
    bool fits(std::uint64_t mag, bool negative) const;
    std::uint64_t typed_magnitude() const;
    int current_slot() const;
    int slot_column(int slot) const;
    int slots() const { return int_slots_ + decimals_; }

    std::string shown_;
    int cursor_ = 0;
    bool changed_ = false;
    std::int64_t entry_units_;
    int places_;
    NumberShape shape_;
    int int_slots_;
    int decimals_;
    FieldAttrs attrs_;
    TypingMode& mode_;
    TypingMode saved_mode_;
    bool entry_adding_;
    bool adding_ = true;  // adding-machine style, else overwrite style
    bool negative_ = false;
    std::uint64_t mag_ = 0;   // the number's magnitude in the shape's decimals
    bool stars_ = false;      // the value at entry does not fit and nothing was edited yet
    int slot_ = 0;            // overwrite style: digit slot under the cursor, slots() past the last
    bool typed_ = false;      // adding-machine style: a digit typed since the number was last cleared
    std::string int_digits_;  // adding-machine style: significant integer digits as typed
    std::string dec_digits_;  // adding-machine style: decimals typed once the integer slots are full
};

// The text box edits rows * cols characters as one text laid out row by row;
// inserting and deleting move the text only up to the next two blanks in a
// row, so that the text beyond stays in place.
class TextBoxEditor {
public:
    TextBoxEditor(std::string value, int rows, int cols, FieldAttrs attrs, TypingMode& mode);
    Step key(int code);
    const std::string& shown() const { return text_; }  // rows * cols characters, row-major
    int cursor_row() const { return row_; }             // 0-based
    int cursor_col() const { return col_; }             // 0-based; cols after typing in the last cell
    platform::CursorShape cursor_shape() const;
    bool changed() const { return changed_; }
    std::string value() const { return text_; }
    void finish();

private:
    Step edit(int code);
    Step complete();
    Step type(char c);
    Step vertical(int rows);
    void remove_at(int pos);
    bool open_at(int pos);
    void wrap();
    void place();

    std::string text_;
    std::string entry_;
    int rows_, cols_;
    FieldAttrs attrs_;
    TypingMode& mode_;
    TypingMode saved_mode_;
    int pos_ = 0;  // the cursor as a position in the text
    int row_ = 0, col_ = 0;
    bool changed_ = false;
};

}  // namespace screen
