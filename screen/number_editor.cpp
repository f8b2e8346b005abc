/*
 * Edits one number key by key, held as a whole magnitude and a sign scaled by the shown decimals,
 * so 12.50 at two decimals is 1250. Digits go in by one of two ways: adding, where typed digits
 * build a new number from the units slot leftward, or slot by slot, where a digit replaces the one
 * under the cursor. key() passes the code to edit(), then compares the text shown before and after
 * to set changed_. value() depends on that flag, and restore_entry() puts the entry state back.
 */
#include <algorithm>
#include <cstdlib>
#include <string>

#include "screen/editors.h"
#include "screen/field_mode.h"
#include "screen/keys.h"

namespace screen {

namespace {

constexpr Step STAY{};
constexpr Step BEEP{Move::Stay, true};

std::uint64_t pow10(int n) {
    std::uint64_t p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

std::int64_t signed_value(std::uint64_t mag, bool negative) {
    auto v = static_cast<std::int64_t>(mag);
    return negative ? -v : v;
}

bool is_slot(char c) { return c == '#' || c == '0'; }

// The number made of the digits in slots [from, to) of a number of `count` slots.
std::uint64_t slot_range(std::uint64_t mag, int count, int from, int to) {
    // With 12345 in five slots, the range from 1 to 3 gives 12345 / 100 = 123, then 123 % 100 =
    // 23.
    return mag / pow10(count - to) % pow10(to - from);
}

}  // namespace

// saved_mode_ and entry_adding_ take the mode before enter() is handed it in the body. The insert
// attribute starts in adding; without it, adding needs Insert mode and no overwrite attribute.
NumberEditor::NumberEditor(std::int64_t units, int places, NumberShape shape, FieldAttrs attrs, TypingMode& mode)
    : entry_units_(units),
      places_(places),
      shape_(shape),
      int_slots_(shape.int_slots()),
      decimals_(shape.decimals()),
      attrs_(attrs),
      mode_(mode),
      saved_mode_(mode),
      entry_adding_(attrs.insert || (!attrs.overwrite && mode == TypingMode::Insert)) {
    field_mode::enter(attrs_, mode_);
    restore_entry();
}

platform::CursorShape NumberEditor::cursor_shape() const {
    return adding_ ? platform::CursorShape::Block : platform::CursorShape::Underline;
}

void NumberEditor::finish() {
    if (!field_mode::leave(attrs_, mode_, saved_mode_)) mode_ = adding_ ? TypingMode::Insert : TypingMode::Overwrite;
}

// Until the shown text changes, the entry value comes back as it was, so places too fine to show
// survive: 12347 at three places shows as 12.35 but still returns 12347, not 12350. Stars return
// it too, since mag_ is then only 0.
std::int64_t NumberEditor::value() const {
    if (stars_ || !changed_) return entry_units_;
    return round_half_up(signed_value(mag_, negative_), decimals_, places_);
}

// The size is tested first, so the signed cast and the formatting see only a magnitude within the
// slots. An asterisk in the text means the number still did not fit.
bool NumberEditor::fits(std::uint64_t mag, bool negative) const {
    if (mag >= pow10(slots())) return false;
    auto text = format_number(signed_value(mag, negative), decimals_, shape_);
    return text.find('*') == std::string::npos;
}

void NumberEditor::restore_entry() {
    std::int64_t rounded = round_half_up(entry_units_, places_, decimals_);
    // Subtracting from 0 in unsigned arithmetic also gives the magnitude of the most negative
    // value, where negating the signed one would overflow.
    auto mag = rounded < 0 ? 0 - static_cast<std::uint64_t>(rounded) : static_cast<std::uint64_t>(rounded);
    stars_ = !fits(mag, rounded < 0);
    mag_ = stars_ ? 0 : mag;
    negative_ = !stars_ && rounded < 0;
    adding_ = entry_adding_;
    slot_ = 0;
    start_adding();
    changed_ = false;
    render();
}

// Leaves mag_ alone, so the number stays on show until the next added digit replaces it.
void NumberEditor::start_adding() {
    typed_ = false;
    int_digits_.clear();
    dec_digits_.clear();
}

// Decimals are padded on the right to full width: with two decimals, "12" and "5" give 12 * 100 +
// 50 = 1250.
std::uint64_t NumberEditor::typed_magnitude() const {
    std::uint64_t int_part = int_digits_.empty() ? 0 : std::strtoull(int_digits_.c_str(), nullptr, 10);
    std::string dec = dec_digits_;
    dec.resize(static_cast<std::size_t>(decimals_), '0');
    std::uint64_t dec_part = dec.empty() ? 0 : std::strtoull(dec.c_str(), nullptr, 10);
    return int_part * pow10(decimals_) + dec_part;
}

int NumberEditor::current_slot() const { return adding_ ? std::max(int_slots_ - 1, 0) : slot_; }

// Columns count from 0 and pass over characters that are not slots: in "##0.00" slot 3 is column
// 4. A slot past the last, where the cursor stands after the final digit, gives the width.
int NumberEditor::slot_column(int slot) const {
    int seen = 0;
    for (int i = 0; i < shape_.width(); ++i) {
        if (!is_slot(shape_.pattern[static_cast<std::size_t>(i)])) continue;
        if (seen++ == slot) return i;
    }
    return shape_.width();
}

void NumberEditor::render() {
    shown_ = stars_ ? std::string(static_cast<std::size_t>(shape_.width()), '*')
                    : format_number(signed_value(mag_, negative_), decimals_, shape_);
    cursor_ = slot_column(current_slot());
}

Step NumberEditor::key(int code) {
    const std::string before = shown_;
    Step step = edit(code);
    // Esc and Up put the entry value back and clear the flag themselves.
    if (code != keys::ESC && code != keys::UP && shown_ != before) changed_ = true;
    // changed_ must be up to date before this test, because value() chooses by it.
    if (step.move == Move::Forward && attrs_.required && value() == 0) return STAY;
    return step;
}

Step NumberEditor::complete() {
    render();
    return {Move::Forward, false};
}

Step NumberEditor::digit(int d) {
    const int count = slots();
    if (adding_) {
        if (!typed_) {
            mag_ = 0;
            negative_ = false;
            typed_ = true;
        }
        if (static_cast<int>(int_digits_.size()) < int_slots_) {
            if (!int_digits_.empty() || d != 0) int_digits_.push_back(static_cast<char>('0' + d));
        } else if (static_cast<int>(dec_digits_.size()) < decimals_) {
            dec_digits_.push_back(static_cast<char>('0' + d));
        } else {
            return BEEP;
        }
        mag_ = typed_magnitude();
    } else {
        if (slot_ >= count) return BEEP;
        std::uint64_t place = pow10(count - 1 - slot_);
        // Typing 9 at slot 1 of 12345 in five slots makes place 1000, so 12345 - 2000 + 9000 =
        // 19345.
        std::uint64_t mag = mag_ - (mag_ / place % 10) * place + static_cast<std::uint64_t>(d) * place;
        // The digits must fit their slots; a sign that then has no blank
        // column shows as a number too large for the shape does.
        if (!fits(mag, false)) return BEEP;
        mag_ = mag;
        ++slot_;
    }
    stars_ = false;
    return STAY;
}

Step NumberEditor::point() {
    if (decimals_ == 0) return BEEP;
    if (adding_) {
        if (!typed_) {
            mag_ = 0;
            negative_ = false;
        }
    } else {
        if (slot_ >= int_slots_) return BEEP;
        // The integer digits left of the cursor move right until the last of
        // them stands in the units slot; the decimals stay.
        std::uint64_t int_part = slot_range(mag_, slots(), 0, slot_);
        // With three integer slots, two decimals and the cursor at slot 2, 12345 gives int_part 12
        // and becomes 12 * 100 + 45 = 1245, so 123.45 turns into 12.45.
        mag_ = int_part * pow10(decimals_) + mag_ % pow10(decimals_);
    }
    adding_ = false;
    slot_ = int_slots_;
    stars_ = false;
    return STAY;
}

Step NumberEditor::edit(int code) {
    using namespace keys;
    const int count = slots();
    if (code >= '0' && code <= '9') {
        Step s = digit(code - '0');
        render();
        return s;
    }
    Step step = STAY;
    switch (code) {
    case ' ': step = digit(0); break;
    case '.': step = point(); break;
    case '-':
    case KP_MINUS:
        if (stars_) return BEEP;
        negative_ = mag_ != 0;
        return complete();
    case '+':
    case KP_PLUS:
        if (stars_) return BEEP;
        negative_ = false;
        return complete();
    case BACKSPACE:
        if (adding_) {
            if (!dec_digits_.empty())
                dec_digits_.pop_back();
            else if (!int_digits_.empty())
                int_digits_.pop_back();
            else
                return BEEP;
            mag_ = typed_magnitude();
            if (mag_ == 0) negative_ = false;
        } else {
            if (slot_ == 0) return BEEP;
            --slot_;
            std::uint64_t place = pow10(count - 1 - slot_);
            mag_ -= mag_ / place % 10 * place;
            if (mag_ == 0) negative_ = false;
            stars_ = false;
        }
        break;
    case LEFT:
        if (current_slot() == 0) return BEEP;
        // current_slot() depends on adding_, so the new slot is worked out before adding_ is
        // cleared; otherwise the step would start from slot_, not the units slot.
        slot_ = current_slot() - 1;
        adding_ = false;
        break;
    case RIGHT:
        if (current_slot() >= count - 1) return BEEP;
        slot_ = current_slot() + 1;
        adding_ = false;
        break;
    case END:
        adding_ = false;
        slot_ = std::max(count - 1, 0);
        break;
    case HOME: slot_ = 0; break;
    case INS:
        adding_ = !adding_;
        slot_ = 0;
        start_adding();
        break;
    case CTRL_HOME:
        mag_ = 0;
        negative_ = false;
        stars_ = false;
        slot_ = 0;
        start_adding();
        break;
    case CTRL_END: {
        int from = current_slot();
        if (from >= count) return BEEP;
        // Clears the cursor's slot and those to its right: at slot 2 of five, 12345 loses 345 and
        // becomes 12000.
        mag_ -= mag_ % pow10(count - from);
        if (mag_ == 0) negative_ = false;
        stars_ = false;
        if (adding_ && typed_) {
            // The digits still shown are the ones typed so far: the next digit moves them left.
            std::uint64_t int_part = mag_ / pow10(decimals_);
            int_digits_ = int_part == 0 ? std::string() : std::to_string(int_part);
            dec_digits_.clear();
        } else if (adding_) {
            start_adding();
        }
        break;
    }
    case ENTER:
    case DOWN: return complete();
    case ESC:
        // The first Esc after a change undoes it and stays; with nothing changed, Esc leaves
        // backward.
        if (!changed_) return {Move::Backward, false};
        restore_entry();
        return STAY;
    case UP: restore_entry(); return {Move::Backward, false};
    default: return BEEP;
    }
    render();
    return step;
}

}  // namespace screen
