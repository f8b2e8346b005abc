// The random user: a terminal whose keys come from a seeded generator, so
// that a walk is the same for the same seed.
//
// Keys are weighted towards the keys the program answers (Enter, Esc,
// arrows, paging, Ins, Del, F1, F2, F5, F10, Ctrl+Esc (which F12 is, as the
// terminal decodes it), Backspace,
// Tab, letters and digits, words the record files hold) with the odd other
// key and code-page-437 character. Now and then the user steers: he leaves
// every screen (Ctrl+Esc until only MAIN is open) and chooses a menu item down
// to a target procedure, the one reached least so far or a random one, or
// leaves the program from MAIN. Some keys come after a pause, so the
// locator's half second passes.
//
// After `keys` keys the user only presses Ctrl+Esc, Esc, I and R (Ignore
// and Retry),
// a few hundredths apart; a program that has
// not returned from MAIN after WIND_DOWN of them, or that polls the
// keyboard POLL_LIMIT times without reading a key, is stopped with Stop
// (thrown from read_key or key_waiting).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "platform/terminal.h"
#include "procedure_trace.h"

namespace fuzz {

struct Stop {
    std::string reason;
    std::string where;  // what describe() said when the walk was stopped
};

class RandomKeyboard : public platform::Terminal {
public:
    static constexpr int WIND_DOWN = 400;
    static constexpr long POLL_LIMIT = 2'000'000;

    // progress moves on at every call of the terminal.
    RandomKeyboard(std::uint64_t seed, long keys, harness::FakeClock& clock, std::vector<std::string> words,
                   std::atomic<long>& progress);

    void present(const platform::Cells&, const platform::Cursor&) override { ++progress_; }
    int read_key() override;
    int key_waiting() override;
    void idle(int hundredths) override;

    long keys_read() const { return keys_read_; }
    bool winding_down() const { return keys_read_ >= budget_; }
    long steers() const { return steers_; }
    // Runs at every read_key, before the key is drawn: the per-key checks.
    std::function<void()> on_key;
    // Where the program stands (open procedures, screen), for Stop.
    std::function<std::string()> describe;
    // The last keys read, oldest first, as key codes.
    std::vector<int> recent_keys() const;

private:
    struct Next {
        int key = 0;
        int pause = 0;  // hundredths before it is typed
    };
    Next draw();
    int random_key();
    void start_steer();
    std::optional<int> steer_key();
    [[noreturn]] void stop(std::string reason) const;
    int pick(std::uint64_t n) { return static_cast<int>(rng_() % n); }

    std::mt19937_64 rng_;
    long budget_;
    harness::FakeClock& clock_;
    std::vector<std::string> words_;
    std::optional<Next> ahead_;
    std::deque<int> queue_;
    bool climbing_ = false;
    int climb_keys_ = 0;
    std::vector<int> path_;  // menu items from MAIN down to the target; empty: leave the program
    long keys_read_ = 0;
    long wind_down_keys_ = 0;
    long polls_ = 0;
    long steers_ = 0;
    std::atomic<long>& progress_;
    std::array<int, 64> recent_{};
};

}  // namespace fuzz
