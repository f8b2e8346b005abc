// The headless harness: every screen test runs the screen service against
// scripted devices and reads the display back.
//
//   class CatTableTest : public harness::ScreenTest {};
//   TEST_F(CatTableTest, OpensOnTheFirstRecord) {
//       h.keys({keys::DOWN}).checkpoint([&] {
//           EXPECT_EQ(h.text(5, 4, 6), "BOXCAR");        // what the user sees while
//           EXPECT_EQ(h.attr(5, 3), 0x70);               // the program waits for a key
//       }).key(keys::ESC);
//       CATTABLE();
//       EXPECT_TRUE(h.script_done());
//   }
//
// The script is a queue of steps: keys, typed text (one key a byte),
// pauses and checkpoints.
// - read_key() presents nothing itself (the service presents before asking);
//   it runs the checkpoints at the head of the script, lets the pauses at the
//   head pass on the fake clock, and returns the next key. When the script
//   has no key left it throws ScriptEnd, so a test never hangs.
// - key_waiting() lets a pause at the head pass and returns 0 (the user has
//   not typed yet), returns the next key without taking it, and with a
//   checkpoint or nothing at the head returns 0 after letting one hundredth
//   pass, so polling loops always come to an end.
// Display read-back is of the live display (screen::cells()); during a
// checkpoint that is exactly what was last presented.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "harness/temp_folder.h"
#include "platform/clock.h"
#include "platform/printer.h"
#include "platform/speaker.h"
#include "platform/terminal.h"

namespace harness {

// Thrown by read_key() when the script has no key left.
struct ScriptEnd {
    int keys_read = 0;
};

class FakeClock : public platform::Clock {
public:
    platform::Date today() override { return date_; }
    std::int32_t time_of_day() override { return time_; }

    void set_date(platform::Date date) { date_ = date; }
    void set_time(int hours, int minutes, int seconds = 0, int hundredths = 0);
    // Lets hundredths pass; past midnight the date moves on.
    void advance(int hundredths);

private:
    platform::Date date_{1992, 3, 5};
    std::int32_t time_ = 12 * 360000 + 1;
};

class RecordingSpeaker : public platform::Speaker {
public:
    struct Tone {
        int hz = 0;
        int hundredths = 0;
        friend bool operator==(const Tone&, const Tone&) = default;
    };
    void beep(int hz, int hundredths) override { tones.push_back({hz, hundredths}); }
    std::vector<Tone> tones;
};

class CapturingPrinter : public platform::PrinterDevice {
public:
    std::string name() const override { return name_; }
    bool submit(std::string_view bytes) override;
    bool out_of_paper() const override { return paper_out_; }

    void set_name(std::string name) { name_ = std::move(name); }
    // The next n submits fail (paper out when paper_out is set).
    void fail_next(int n, bool paper_out = false);

    std::vector<std::string> jobs;  // every accepted job's bytes
    int attempts = 0;               // submits, failed ones included

private:
    std::string name_ = "PRN";
    int failures_ = 0;
    bool paper_out_ = false;
};

class ScriptedTerminal : public platform::Terminal {
public:
    explicit ScriptedTerminal(FakeClock& clock) : clock_(clock) {}

    void present(const platform::Cells& cells, const platform::Cursor& cursor) override;
    int read_key() override;
    int key_waiting() override;

    void add_key(int code);
    void add_pause(int hundredths);
    void add_checkpoint(std::function<void()> check);

    bool script_done() const;  // no key left to read
    int keys_left() const;
    int presents() const { return presents_; }
    int keys_read() const { return keys_read_; }
    const platform::Cells& presented() const { return presented_; }
    const platform::Cursor& presented_cursor() const { return presented_cursor_; }

private:
    struct Step {
        enum class Kind { Key, Pause, Checkpoint } kind = Kind::Key;
        int value = 0;
        std::function<void()> check;
    };
    FakeClock& clock_;
    std::deque<Step> script_;
    platform::Cells presented_{};
    platform::Cursor presented_cursor_{};
    int presents_ = 0;
    int keys_read_ = 0;
};

// Installs fresh devices into the screen service (after screen::reset())
// and the capturing printer into the report layer, the way the program
// does, and takes them out again when destroyed.
class Harness {
public:
    Harness();
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // The script.
    Harness& key(int code);
    Harness& keys(std::initializer_list<int> codes);
    Harness& type(std::string_view text);  // code-page-437 bytes, one key each
    Harness& pause(int hundredths);
    Harness& checkpoint(std::function<void()> check);
    bool script_done() const { return terminal.script_done(); }
    int keys_left() const { return terminal.keys_left(); }

    // The display: code-page-437 bytes and attribute bytes, 1-based.
    std::string text(int row, int col, int width) const;
    std::string row_text(int row) const;  // all 80 columns
    std::uint8_t ch(int row, int col) const;
    std::uint8_t attr(int row, int col) const;
    // True when every cell of the area has attribute a.
    bool all_attr(int row, int col, int height, int width, std::uint8_t a) const;
    // The same as UTF-8, for readable assertions and failure messages.
    std::string utf8(int row, int col, int width) const;
    std::string dump() const;  // 25 rows of UTF-8, numbered
    platform::Cursor cursor() const;

    int beeps() const { return static_cast<int>(speaker.tones.size()); }

    FakeClock clock;
    RecordingSpeaker speaker;
    CapturingPrinter printer;
    ScriptedTerminal terminal{clock};
};

// Code page 437 to UTF-8 and back (characters without a form become '?').
std::string utf8_of(std::string_view cp437);
std::string cp437_of(std::string_view utf8);

// The fixture of screen tests: a temporary current folder and a harness.
class ScreenTest : public ::testing::Test {
protected:
    TempFolder folder;
    Harness h;
};

}  // namespace harness
