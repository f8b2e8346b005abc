/*
 * Edits a multi-line text held as one flat string, where the cell at a row and column has the
 * index row * cols_ + column. Each key goes through key(), which lets edit() change the text and
 * pos_, then wraps words, notes changes, checks a required field and derives row_ and col_ from
 * pos_ for the next key. Edits keep the string's length: whatever is inserted is paid for by
 * blanks removed elsewhere. The typing mode is a reference shared with the caller, so finish()
 * hands the mode saved at the start to field_mode.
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
constexpr int TAB_STOP = 10;

}  // namespace

TextBoxEditor::TextBoxEditor(std::string value, int rows, int cols, FieldAttrs attrs, TypingMode& mode)
    : text_(format_string(value, std::max(rows, 0) * std::max(cols, 0))),
      rows_(std::max(rows, 0)),
      cols_(std::max(cols, 0)),
      attrs_(attrs),
      mode_(mode),
      saved_mode_(mode) {
    if (attrs_.upper) edit_text::to_upper(text_);
    // Taken after upper-casing, so Esc brings back the text as the user first saw it.
    entry_ = text_;
    field_mode::enter(attrs_, mode_);
}

platform::CursorShape TextBoxEditor::cursor_shape() const { return field_mode::text_cursor(mode_); }

void TextBoxEditor::finish() { field_mode::leave(attrs_, mode_, saved_mode_); }

void TextBoxEditor::place() {
    if (cols_ == 0 || rows_ == 0) {
        row_ = col_ = 0;
        return;
    }
    // pos_ may equal the text length once the last cell is typed. In a box of 3 x 10, pos_ 30 then
    // gives row 2, column 10, just past the last row's end, instead of a fourth row.
    row_ = std::min(pos_ / cols_, rows_ - 1);
    col_ = pos_ - row_ * cols_;
}

Step TextBoxEditor::key(int code) {
    const std::string before = text_;
    Step step = edit(code);
    const bool restoring = code == keys::ESC;
    // Wrapping comes before the comparison below, so text it moves counts as a change. Esc skips
    // both: the entry text must come back exactly, and edit() has already cleared changed_.
    if (attrs_.word_wrap && !step.beep && step.move != Move::Backward && !restoring) wrap();
    if (!restoring && text_ != before) changed_ = true;
    // A required box that is still blank keeps the user in it, without a beep.
    if (step.move == Move::Forward && attrs_.required && edit_text::all_blank(text_)) step = STAY;
    place();
    return step;
}

// Room for one more character at pos: the text from pos up to the next two
// blanks in a row (or a blank at the very end) moves one place right.
bool TextBoxEditor::open_at(int pos) {
    const int n = static_cast<int>(text_.size());
    for (int q = pos; q < n; ++q) {
        if (text_[static_cast<std::size_t>(q)] == ' ' &&
            (q + 1 == n || text_[static_cast<std::size_t>(q + 1)] == ' ')) {
            // The gap shrinks by one and text beyond it stays put: "ab  cd" opened at 0 becomes "
            // ab cd". A single blank between words is never used up, so words do not run together.
            text_.erase(static_cast<std::size_t>(q), 1);
            text_.insert(static_cast<std::size_t>(pos), 1, ' ');
            return true;
        }
    }
    return false;
}

// The character at pos goes; the text after it up to the next two blanks in
// a row moves one place left.
void TextBoxEditor::remove_at(int pos) {
    const int n = static_cast<int>(text_.size());
    int q = pos + 1;
    while (q < n && !(text_[static_cast<std::size_t>(q)] == ' ' &&
                      (q + 1 == n || text_[static_cast<std::size_t>(q + 1)] == ' ')))
        ++q;
    // The blank goes in where the shifted text ended, so later text keeps its place: "abc  de"
    // without its first character becomes "bc   de". With no gap found, q is n and the blank lands
    // at the very end.
    text_.erase(static_cast<std::size_t>(pos), 1);
    text_.insert(static_cast<std::size_t>(q - 1), 1, ' ');
}

// A word that reaches the last column of a row (ending there or running on
// into the next row) moves to the start of the next row; blanks put in
// before it push the text after it right, as far as the next gap wide
// enough to take them. A word as long as a row stays.
void TextBoxEditor::wrap() {
    const int n = static_cast<int>(text_.size());
    auto blank = [&](int i) { return text_[static_cast<std::size_t>(i)] == ' '; };
    // Rows go from top to bottom because a word pushed down can make the next row overflow, which
    // this same pass then handles.
    for (int r = 0; r + 1 < rows_; ++r) {
        const int row_start = r * cols_;
        const int last = row_start + cols_ - 1;
        if (blank(last)) continue;
        int start = last;
        while (start > 0 && !blank(start - 1)) --start;
        int end = last + 1;
        while (end < n && !blank(end)) ++end;
        if (end - start >= cols_) continue;
        // k blanks bring the word to the next row's first column. With 10 columns, "one two fours"
        // has "fours" at 8 to 12, so k is 2 and the word moves to 10.
        const int k = last + 1 - start;
        int gap = -1;
        for (int q = start; q + k <= n && gap < 0; ++q) {
            bool room = true;
            for (int i = q; i < q + k && room; ++i) room = blank(i);
            // The blank required after the k blanks still separates the shifted text from what
            // follows once the k are removed.
            if (room && (q + k == n || blank(q + k))) gap = q;
        }
        // Without a wide enough gap the word stays split across the rows; no text is dropped.
        if (gap < 0) continue;
        text_.erase(static_cast<std::size_t>(gap), static_cast<std::size_t>(k));
        text_.insert(static_cast<std::size_t>(start), static_cast<std::size_t>(k), ' ');
        // A cursor in the shifted stretch moves along with it, including one just behind the word
        // being typed.
        if (pos_ >= start && pos_ <= gap) pos_ = std::min(pos_ + k, n);
    }
}

Step TextBoxEditor::type(char c) {
    if (attrs_.upper) c = edit_text::to_upper(c);
    const int n = static_cast<int>(text_.size());
    if (pos_ >= n) return BEEP;
    // open_at leaves a blank at pos_ for the character to overwrite; if no gap can give way, the
    // key beeps and the text is unchanged.
    if (mode_ == TypingMode::Insert && !open_at(pos_)) return BEEP;
    text_[static_cast<std::size_t>(pos_)] = c;
    ++pos_;
    return STAY;
}

// Moves the cursor `by` rows up (negative) or down, keeping its column.
Step TextBoxEditor::vertical(int by) {
    const int row = row_ + by;
    if (row < 0 || row >= rows_) return BEEP;
    // The column is limited because col_ equals cols_ when the cursor stands past the last cell.
    pos_ = row * cols_ + std::min(col_, cols_ - 1);
    return STAY;
}

Step TextBoxEditor::complete() { return {Move::Forward, false}; }

Step TextBoxEditor::edit(int code) {
    using namespace keys;
    if (auto c = edit_text::typed_char(code)) return type(*c);
    const int n = static_cast<int>(text_.size());
    // An empty box beeps at every key but Esc, which leaves backward; the cases below can count on
    // at least one cell.
    if (n == 0) return code == ESC ? Step{Move::Backward, false} : BEEP;
    const int row_start = row_ * cols_;
    const int row_end = row_start + cols_;
    const bool last_row = row_ == rows_ - 1;
    auto at = [&](int i) -> char& { return text_[static_cast<std::size_t>(i)]; };
    switch (code) {
    case ENTER:
        if (!last_row) {
            pos_ = row_end;
            return STAY;
        }
        // On the last row the field completes only from the first column; elsewhere Enter first
        // goes there, so a second Enter completes.
        if (col_ == 0) return complete();
        pos_ = row_start;
        return STAY;
    case DOWN:
        if (!last_row) return vertical(1);
        if (col_ == 0) return complete();
        pos_ = row_start;
        return BEEP;
    case UP: return vertical(-1);
    case LEFT:
        if (pos_ == 0) return BEEP;
        --pos_;
        return STAY;
    case RIGHT:
        if (pos_ >= n - 1) return BEEP;
        ++pos_;
        return STAY;
    case HOME: {
        int first = row_start;
        while (first < row_end && at(first) == ' ') ++first;
        // Home goes to the row's first non-blank, and from there or further left to the first
        // column: with "   abc", the cursor goes from 5 to 3, then to 0.
        pos_ = first < row_end && pos_ > first ? first : row_start;
        return STAY;
    }
    case END: {
        int after = row_end;
        while (after > row_start && at(after - 1) == ' ') --after;
        pos_ = std::min(after, row_end - 1);
        return STAY;
    }
    case TAB:
        for (int q = pos_ + 1; q < n; ++q) {
            // Stops are columns 10, 20 and so on of each row, counted from 1. With 25 columns, Tab
            // from index 19 lands on 34, column 10 of the next row; rows under 10 columns have no
            // stops.
            if ((q % cols_ + 1) % TAB_STOP == 0) {
                pos_ = q;
                return STAY;
            }
        }
        return BEEP;
    case SHIFT_TAB:
        for (int q = pos_ - 1; q >= 0; --q) {
            if ((q % cols_ + 1) % TAB_STOP == 0) {
                pos_ = q;
                return STAY;
            }
        }
        return BEEP;
    case BACKSPACE:
        if (pos_ == 0) return BEEP;
        --pos_;
        if (mode_ == TypingMode::Insert)
            remove_at(pos_);
        else
            at(pos_) = ' ';
        return STAY;
    case DEL:
        if (edit_text::all_blank(text_, pos_)) return BEEP;
        remove_at(pos_);
        return STAY;
    case KP_STAR:
        if (edit_text::all_blank(text_, pos_) || !open_at(pos_)) return BEEP;
        return STAY;
    case CTRL_LEFT:
        if (auto p = edit_text::previous_word(text_, pos_)) {
            pos_ = *p;
            return STAY;
        }
        return BEEP;
    case CTRL_RIGHT:
        if (auto p = edit_text::next_word(text_, pos_)) {
            pos_ = *p;
            return STAY;
        }
        return BEEP;
    case CTRL_HOME:
        std::fill(text_.begin() + row_start, text_.begin() + row_end, ' ');
        pos_ = row_start;
        return STAY;
    case CTRL_END:
        // This holds only when the cursor stands past the last cell of the box.
        if (pos_ >= row_end) return BEEP;
        std::fill(text_.begin() + pos_, text_.begin() + row_end, ' ');
        return STAY;
    // Types the character directly above, or a blank in the first row, so repeating the key copies
    // a row.
    case SHIFT_KP_PLUS: return type(row_ == 0 || pos_ >= n ? ' ' : at(pos_ - cols_));
    case CTRL_BACKSLASH:
        if (attrs_.upper || pos_ >= n) return BEEP;
        at(pos_) = edit_text::toggle_case(at(pos_));
        ++pos_;
        return STAY;
    case INS: mode_ = mode_ == TypingMode::Insert ? TypingMode::Overwrite : TypingMode::Insert; return STAY;
    case ESC:
        // After a change the first Esc restores the text and stays; the next one leaves. Typing
        // the old text back by hand does not clear the flag.
        if (!changed_) return {Move::Backward, false};
        text_ = entry_;
        pos_ = 0;
        changed_ = false;
        return STAY;
    default:
        // PgUp, PgDn, Ctrl+PgUp and Ctrl+PgDn among them: the text always fits its box.
        return BEEP;
    }
}

}  // namespace screen
