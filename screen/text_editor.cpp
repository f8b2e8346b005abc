/*
 * Edits a one-line text of fixed width. key() passes each key to edit(), which types, moves or
 * leaves the field, and then records whether the text changed. The cursor runs from 0 to width_,
 * the last value meaning that the final cell has just been typed. Each deletion is balanced by a
 * blank at the end and each insertion by a blank taken from there, so the length stays the same.
 */
#include <algorithm>

#include "screen/edit_text.h"
#include "screen/editors.h"
#include "screen/field_mode.h"
#include "screen/keys.h"

namespace screen {

namespace {

constexpr Step STAY{};
constexpr Step BEEP{Move::Stay, true};
constexpr int TAB_STOP = 8;

}  // namespace

TextEditor::TextEditor(std::string value, int width, FieldAttrs attrs, TypingMode& mode)
    : text_(format_string(value, width)), width_(std::max(width, 0)), attrs_(attrs), mode_(mode), saved_mode_(mode) {
    if (attrs_.upper) edit_text::to_upper(text_);
    // Copied after upper-casing, so Esc and Up restore the text in the form first shown.
    entry_ = text_;
    field_mode::enter(attrs_, mode_);
}

platform::CursorShape TextEditor::cursor_shape() const { return field_mode::text_cursor(mode_); }

void TextEditor::finish() { field_mode::leave(attrs_, mode_, saved_mode_); }

Step TextEditor::key(int code) {
    const std::string before = text_;
    Step step = edit(code);
    // Esc and Up put the entry text back and clear the flag themselves.
    if (code != keys::ESC && code != keys::UP && text_ != before) changed_ = true;
    return step;
}

Step TextEditor::type(char c) {
    if (attrs_.upper) c = edit_text::to_upper(c);
    if (cursor_ >= width_) return BEEP;
    auto at = static_cast<std::size_t>(cursor_);
    if (mode_ == TypingMode::Insert) {
        // Insertion needs a blank in the last cell, so no character is pushed out: "ab c " with x
        // typed at 1 becomes "axb c", and the next insertion beeps.
        if (text_.back() != ' ') return BEEP;
        text_.pop_back();
        text_.insert(at, 1, c);
    } else {
        text_[at] = c;
    }
    ++cursor_;
    return STAY;
}

Step TextEditor::complete() {
    if (attrs_.required && edit_text::all_blank(text_)) return STAY;
    if (attrs_.left_justify) {
        auto first = text_.find_first_not_of(' ');
        // For an all-blank text the start becomes the length, giving an empty rest; substr would
        // throw on npos.
        if (first == std::string::npos) first = text_.size();
        text_ = format_string(std::string_view(text_).substr(first), width_);
    }
    return {Move::Forward, false};
}

Step TextEditor::edit(int code) {
    using namespace keys;
    if (auto c = edit_text::typed_char(code)) return type(*c);
    // Keeps the cursor from before the key: Backspace lowers cursor_ first, so the cell it removes
    // is at - 1.
    const auto at = static_cast<std::size_t>(cursor_);
    switch (code) {
    case BACKSPACE:
        if (cursor_ == 0) return BEEP;
        --cursor_;
        if (mode_ == TypingMode::Insert) {
            text_.erase(at - 1, 1);
            text_.push_back(' ');
        } else {
            text_[at - 1] = ' ';
        }
        return STAY;
    case DEL:
        if (cursor_ >= width_) return BEEP;
        text_.erase(at, 1);
        text_.push_back(' ');
        return STAY;
    case KP_STAR:
        // The cursor test must come first: a field of width 0 has an empty text, on which back()
        // is not allowed.
        if (cursor_ >= width_ || text_.back() != ' ') return BEEP;
        text_.pop_back();
        text_.insert(at, 1, ' ');
        return STAY;
    case LEFT:
        if (cursor_ == 0) return BEEP;
        --cursor_;
        return STAY;
    case RIGHT:
        if (cursor_ >= width_ - 1) return BEEP;
        ++cursor_;
        return STAY;
    case TAB:
        if (cursor_ >= width_ - 1) return BEEP;
        // Stops are at 0, 8, 16 and so on, limited to the last cell: with width 12, Tab goes from
        // 5 to 8, then to 11.
        cursor_ = std::min((cursor_ / TAB_STOP + 1) * TAB_STOP, width_ - 1);
        return STAY;
    case SHIFT_TAB:
        if (cursor_ == 0) return BEEP;
        // Subtracting 1 first makes a cursor already on a stop go to the one before: 8 goes to 0,
        // 9 goes to 8.
        cursor_ = (cursor_ - 1) / TAB_STOP * TAB_STOP;
        return STAY;
    case HOME: cursor_ = 0; return STAY;
    case END: {
        auto last = text_.find_last_not_of(' ');
        int after = last == std::string::npos ? 0 : static_cast<int>(last) + 1;
        // The cursor goes just behind the text, or onto the last cell when the text is full; the
        // outer max keeps it at 0 when the width is 0.
        cursor_ = std::max(0, std::min(after, width_ - 1));
        return STAY;
    }
    case CTRL_LEFT:
        if (auto p = edit_text::previous_word(text_, cursor_)) {
            cursor_ = *p;
            return STAY;
        }
        return BEEP;
    case CTRL_RIGHT:
        if (auto p = edit_text::next_word(text_, cursor_)) {
            cursor_ = *p;
            return STAY;
        }
        return BEEP;
    case CTRL_HOME:
        text_.assign(text_.size(), ' ');
        cursor_ = 0;
        return STAY;
    case CTRL_END:
        if (cursor_ >= width_) return BEEP;
        std::fill(text_.begin() + cursor_, text_.end(), ' ');
        return STAY;
    case CTRL_BACKSLASH:
        if (attrs_.upper || cursor_ >= width_) return BEEP;
        text_[at] = edit_text::toggle_case(text_[at]);
        ++cursor_;
        return STAY;
    case INS: mode_ = mode_ == TypingMode::Insert ? TypingMode::Overwrite : TypingMode::Insert; return STAY;
    case ENTER:
    case DOWN: return complete();
    case ESC:
        // Esc on a changed text only restores it, so leaving takes a second Esc; Up does both at
        // once.
        if (!changed_) return {Move::Backward, false};
        text_ = entry_;
        cursor_ = 0;
        changed_ = false;
        return STAY;
    case UP:
        text_ = entry_;
        cursor_ = 0;
        changed_ = false;
        return {Move::Backward, false};
    default: return BEEP;
    }
}

}  // namespace screen
