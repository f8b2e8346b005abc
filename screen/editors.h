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
#include "screen/format.h"

namespace screen {

enum class TypingMode { Insert, Overwrite };

struct FieldAttrs {
    bool required = false;
    bool upper = false;
    bool left_justify = false;
    bool numlock = false;
    bool insert = false;     // insert mode while edited
    bool overwrite = false;  // overwrite mode while edited
    bool word_wrap = false;  // text boxes
};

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
    int cursor() const { return cursor_; }               // 0-based column
    platform::CursorShape cursor_shape() const;
    bool changed() const { return changed_; }
    std::string value() const { return text_; }          // after a forward move: what to store
    void finish();                                       // puts the typing mode back

private:
    std::string text_;
    std::string entry_;
    int width_;
    FieldAttrs attrs_;
    TypingMode& mode_;
    TypingMode saved_mode_;
    int cursor_ = 0;
    bool changed_ = false;
};

class NumberEditor {
public:
    // units with `places` decimals, shown in shape.
    NumberEditor(std::int64_t units, int places, NumberShape shape, FieldAttrs attrs, TypingMode& mode);
    Step key(int code);
    const std::string& shown() const { return shown_; }  // shape width characters
    int cursor() const { return cursor_; }               // 0-based column within the shape
    platform::CursorShape cursor_shape() const;
    bool changed() const { return changed_; }
    std::int64_t value() const;                          // in units of `places`
    void finish();

private:
    // The implementation keeps its digits here; see editors.cpp.
    struct State;
    std::string shown_;
    int cursor_ = 0;
    bool changed_ = false;
    std::int64_t entry_units_;
    int places_;
    NumberShape shape_;
    FieldAttrs attrs_;
    TypingMode& mode_;
    TypingMode saved_mode_;
    bool adding_ = true;      // adding-machine style, else overwrite style
    bool negative_ = false;
    bool typed_ = false;      // a digit typed since entry or the last clear
    std::string digits_;      // digits as typed, adding-machine style
};

class TextBoxEditor {
public:
    TextBoxEditor(std::string value, int rows, int cols, FieldAttrs attrs, TypingMode& mode);
    Step key(int code);
    const std::string& shown() const { return text_; }  // rows * cols characters, row-major
    int cursor_row() const { return row_; }             // 0-based
    int cursor_col() const { return col_; }             // 0-based
    platform::CursorShape cursor_shape() const;
    bool changed() const { return changed_; }
    std::string value() const { return text_; }
    void finish();

private:
    std::string text_;
    std::string entry_;
    int rows_, cols_;
    FieldAttrs attrs_;
    TypingMode& mode_;
    TypingMode saved_mode_;
    int row_ = 0, col_ = 0;
    bool changed_ = false;
};

}  // namespace screen
