/*
 * Plays a script of keys, pauses and checkpoints to the screen service and records what the
 * program shows and prints. A test queues steps through the chaining calls and then runs the
 * program, whose requests for keys take the steps off the queue. Pauses and polls without a key
 * move the same fake clock that the screen service is given, so no real waiting is involved.
 * Read-back takes 1-based positions on the live display and leaves the script alone.
 */
#include "harness/harness.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "reports/print_job.h"
#include "screen/screen.h"
#include "screen/window.h"
#include "values/cp437.h"

namespace harness {

// ---- FakeClock --------------------------------------------------------------

void FakeClock::set_time(int hours, int minutes, int seconds, int hundredths) {
    // Holds hundredths since midnight plus one, so midnight is 1 and the last hundredth of a day
    // is 8640000; noon gives 4320001, the starting value of time_.
    time_ = ((hours * 60 + minutes) * 60 + seconds) * 100 + hundredths + 1;
}

void FakeClock::advance(int hundredths) {
    constexpr std::int32_t DAY = 8640000;
    // Works on the zero-based count, in 64 bits so that a long pause cannot overflow the sum. From
    // 23:59:59.99, where time_ is 8640000, advance(1) gives 8640000 here, a full day: the date
    // moves on and time_ becomes 1.
    std::int64_t t = static_cast<std::int64_t>(time_) - 1 + hundredths;
    while (t >= DAY) {
        t -= DAY;
        static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        bool leap = (date_.year % 4 == 0 && date_.year % 100 != 0) || date_.year % 400 == 0;
        int days = DAYS[date_.month - 1] + (date_.month == 2 && leap ? 1 : 0);
        if (++date_.day > days) {
            date_.day = 1;
            if (++date_.month > 12) {
                date_.month = 1;
                ++date_.year;
            }
        }
    }
    time_ = static_cast<std::int32_t>(t) + 1;
}

// ---- CapturingPrinter ---------------------------------------------------------

bool CapturingPrinter::submit(std::string_view bytes) {
    ++attempts;
    if (failures_ > 0) {
        --failures_;
        return false;
    }
    // Failed submits leave the paper-out state as fail_next() set it. After fail_next(2, true) two
    // submits fail with out_of_paper() true, and the third is stored and clears it.
    paper_out_ = false;
    jobs.emplace_back(bytes);
    return true;
}

void CapturingPrinter::fail_next(int n, bool paper_out) {
    failures_ = n;
    paper_out_ = paper_out;
}

// ---- ScriptedTerminal -------------------------------------------------------

void ScriptedTerminal::present(const platform::Cells& cells, const platform::Cursor& cursor) {
    presented_ = cells;
    presented_cursor_ = cursor;
    ++presents_;
}

int ScriptedTerminal::read_key() {
    while (!script_.empty()) {
        // Taken off the queue before it runs, so a checkpoint may add steps of its own and one
        // that throws is not run again.
        Step step = std::move(script_.front());
        script_.pop_front();
        switch (step.kind) {
        case Step::Kind::Checkpoint: step.check(); break;
        case Step::Kind::Pause: clock_.advance(step.value); break;
        case Step::Kind::Key: ++keys_read_; return step.value;
        }
    }
    // Reached after trailing pauses and checkpoints have run, so checks placed behind the last key
    // still happen if the program asks for another.
    throw ScriptEnd{keys_read_};
}

int ScriptedTerminal::key_waiting() {
    if (!script_.empty()) {
        Step& step = script_.front();
        if (step.kind == Step::Kind::Key) return step.value;
        if (step.kind == Step::Kind::Pause) {
            clock_.advance(step.value);
            script_.pop_front();
            return 0;
        }
    }
    // A checkpoint at the head stays there until read_key() runs it.
    clock_.advance(1);
    return 0;
}

void ScriptedTerminal::add_key(int code) { script_.push_back(Step{Step::Kind::Key, code, {}}); }
void ScriptedTerminal::add_pause(int hundredths) { script_.push_back(Step{Step::Kind::Pause, hundredths, {}}); }
void ScriptedTerminal::add_checkpoint(std::function<void()> check) {
    script_.push_back(Step{Step::Kind::Checkpoint, 0, std::move(check)});
}

// Pauses and checkpoints do not count, so a finished script may still hold checks that have not
// run.
bool ScriptedTerminal::script_done() const { return keys_left() == 0; }

int ScriptedTerminal::keys_left() const {
    int n = 0;
    for (const Step& s : script_)
        if (s.kind == Step::Kind::Key) ++n;
    return n;
}

// ---- Harness ----------------------------------------------------------------

Harness::Harness() {
    screen::reset();
    screen::install(terminal, clock, speaker);
    reports::set_printer(printer);
}

Harness::~Harness() {
    // Runs before the member devices are destroyed, so the screen service and the report layer let
    // go of them while they still exist.
    screen::reset();
    screen::uninstall();
    reports::set_printer(nullptr);
}

Harness& Harness::key(int code) {
    terminal.add_key(code);
    return *this;
}

Harness& Harness::keys(std::initializer_list<int> codes) {
    for (int c : codes) terminal.add_key(c);
    return *this;
}

Harness& Harness::type(std::string_view text) {
    for (char c : text) terminal.add_key(static_cast<unsigned char>(c));
    return *this;
}

Harness& Harness::pause(int hundredths) {
    terminal.add_pause(hundredths);
    return *this;
}

Harness& Harness::checkpoint(std::function<void()> check) {
    terminal.add_checkpoint(std::move(check));
    return *this;
}

namespace {

const platform::Cell& cell(int row, int col) {
    if (row < 1 || row > platform::ROWS || col < 1 || col > platform::COLS)
        throw std::out_of_range("display position " + std::to_string(row) + "," + std::to_string(col));
    // Row by row from zero: with 80 columns, row 5, column 4 is cell 4 * 80 + 3 = 323.
    return screen::cells()[static_cast<std::size_t>((row - 1) * platform::COLS + (col - 1))];
}

}  // namespace

std::string Harness::text(int row, int col, int width) const {
    // A span running past column 80 throws from cell() instead of wrapping to the next row; a
    // width of 0 gives an empty string.
    std::string s;
    for (int c = col; c < col + width; ++c) s += static_cast<char>(cell(row, c).ch);
    return s;
}

std::string Harness::row_text(int row) const { return text(row, 1, platform::COLS); }
std::uint8_t Harness::ch(int row, int col) const { return cell(row, col).ch; }
std::uint8_t Harness::attr(int row, int col) const { return cell(row, col).attr; }

bool Harness::all_attr(int row, int col, int height, int width, std::uint8_t a) const {
    for (int r = row; r < row + height; ++r)
        for (int c = col; c < col + width; ++c)
            if (cell(r, c).attr != a) return false;
    return true;
}

std::string Harness::utf8(int row, int col, int width) const { return utf8_of(text(row, col, width)); }

std::string Harness::dump() const {
    std::ostringstream out;
    for (int r = 1; r <= platform::ROWS; ++r) out << (r < 10 ? " " : "") << r << "|" << utf8_of(row_text(r)) << "|\n";
    return out.str();
}

platform::Cursor Harness::cursor() const { return screen::cursor(); }

std::string utf8_of(std::string_view cp437) {
    std::string out;
    for (char c : cp437) out += values::cp437::to_utf8(static_cast<std::uint8_t>(c));
    return out;
}

std::string cp437_of(std::string_view utf8) {
    return screen::Chars::from_utf8(std::u8string_view(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

}  // namespace harness
