/*
 * Produces the keys of a random walk, one ahead of the program: draw() chooses a key and the pause
 * before it, key_waiting() and idle() use the pause up, and read_key() hands the key over. A draw
 * looks first at the wind-down, then at the queue of keys already decided, then at a climb back to
 * MAIN, and last to chance. start_steer() chooses a target, and steer_key() queues the route to it
 * once only MAIN is open. The order of the pick() calls decides the walk, so changing it changes
 * what a seed gives.
 */
#include "random_keyboard.h"

#include <algorithm>

#include "screen/keys.h"

namespace fuzz {

namespace {

namespace keys = screen::keys;

// One route from MAIN, typed blind: no step checks that the one before it arrived. SHORTFORM, for
// one, takes the path {0, 0, 0} of STANDARDNAME and then Enter.
struct Target {
    Proc proc;
    std::vector<int> path;  // the item of each menu from MAIN down
    std::vector<int> then;  // keys that lead on from the last procedure of the path
};

// Every procedure but MAIN, and how the user gets there.
const std::vector<Target>& targets() {
    static const std::vector<Target> all = {
        {Proc::ROSTERVIEW, {0}, {}},
        {Proc::SCALETABLE, {1}, {}},
        {Proc::CATTABLE, {2}, {}},
        {Proc::NAMETABLE, {3}, {}},
        {Proc::ROSTERLISTS, {4}, {}},
        {Proc::STANDARDVIEW, {0, 0}, {}},
        {Proc::DELUXEVIEW, {0, 1}, {}},
        {Proc::STANDARDNAME, {0, 0, 0}, {}},
        {Proc::STANDARDCAT, {0, 0, 1}, {}},
        {Proc::STANDARDLIST, {0, 0, 2}, {}},
        {Proc::SHORTCATLIST, {0, 0, 2, 0}, {}},
        {Proc::SHORTMRRLIST, {0, 0, 2, 1}, {}},
        {Proc::ASKMODTYPE, {0, 1, 0}, {}},
        {Proc::MODROADTABLE, {0, 1, 1}, {}},
        {Proc::MODELSCALE, {0, 1, 2}, {}},
        {Proc::MODMFGRTABLE, {0, 1, 3}, {}},
        {Proc::ASKPROTYPE, {0, 1, 4}, {}},
        {Proc::PROROADTABLE, {0, 1, 5}, {}},
        {Proc::RPT_CATTYPE, {4, 0}, {}},
        {Proc::RPT_ROADNAME, {4, 1}, {}},
        {Proc::ASK_CAT, {4, 2}, {}},
        {Proc::ASK_NAME, {4, 3}, {}},
        {Proc::MODCATTABLE, {0, 1, 0}, {keys::ENTER, keys::ENTER}},
        {Proc::PROCATTABLE, {0, 1, 4}, {keys::ENTER, keys::ENTER}},
        {Proc::RPT_SELTYPE, {4, 2}, {keys::ENTER, keys::ENTER}},
        {Proc::RPT_SELNAME, {4, 3}, {keys::ENTER, keys::ENTER}},
        {Proc::HELPPRINT, {4}, {keys::F1}},
        {Proc::TABLEHELP, {2}, {keys::F1}},
        {Proc::CATFORM, {2}, {keys::INS}},
        {Proc::SCALEFORM, {1}, {keys::ENTER}},
        {Proc::NAMEFORM, {3}, {keys::INS}},
        {Proc::SHORTFORM, {0, 0, 0}, {keys::ENTER}},
        {Proc::SHORTFORMHLP, {0, 0, 1}, {keys::ENTER, keys::F1}},
        {Proc::SHORTFORMPRT, {0, 0, 0}, {keys::ENTER, keys::F5}},
        {Proc::RECORDFORM, {0, 1, 1}, {keys::ENTER}},
        {Proc::FORMHELP1, {0, 1, 2}, {keys::ENTER, keys::F1}},
        {Proc::FORMHELP2, {0, 1, 3}, {keys::ENTER, keys::F2}},
        {Proc::PRTSCREEN, {0, 1, 5}, {keys::ENTER, keys::F5}},
    };
    return all;
}

struct Weighted {
    int weight;
    int key;  // 0: a drawn character
};

// The program's keys; key 0 stands for characters, 1 for odd keys.
// clang-format off
constexpr Weighted KEY_MIX[] = {
    {14, keys::ENTER}, {7, keys::ESC},     {2, keys::CTRL_ESC}, {6, keys::UP},
    {8, keys::DOWN},   {3, keys::PGUP},    {3, keys::PGDN},       {1, keys::CTRL_PGUP}, {1, keys::CTRL_PGDN},
    {2, keys::HOME},   {2, keys::END},     {2, keys::LEFT},       {2, keys::RIGHT},     {4, keys::INS},
    {3, keys::DEL},    {3, keys::F1},      {2, keys::F2},         {2, keys::F3},        {3, keys::F5},
    {4, keys::F10},
    {3, keys::BACKSPACE}, {2, keys::TAB},  {1, keys::SHIFT_TAB},  {1, keys::CTRL_HOME}, {1, keys::CTRL_END},
    {22, 0},           {2, 1},
};
// clang-format on

// clang-format off
constexpr int ODD_KEYS[] = {
    keys::F(4),      keys::F(6),       keys::F(7),          keys::F(8),        keys::F(9),
    keys::F(11),     keys::SHIFT_F(1), keys::CTRL_F(5),     keys::ALT_F(10),   keys::alt('x'), keys::ctrl('c'),
    keys::ctrl('q'), keys::ctrl('y'),  keys::SHIFT_ENTER,   keys::CTRL_ENTER,  keys::KP_STAR, keys::KP_PLUS,
    keys::KP_MINUS,  keys::SHIFT_ESC,  keys::CTRL_LEFT,     keys::CTRL_RIGHT,  keys::CTRL_BACKSPACE,
    keys::SHIFT_SPACE, keys::CTRL_SPACE, keys::CTRL_PRTSC,  keys::alt_digit(3), 4000,
};
// clang-format on

}  // namespace

RandomKeyboard::RandomKeyboard(std::uint64_t seed, long keys, harness::FakeClock& clock, std::vector<std::string> words,
                               std::atomic<long>& progress)
    : rng_(seed), budget_(keys), clock_(clock), words_(std::move(words)), progress_(progress) {}

int RandomKeyboard::read_key() {
    ++progress_;
    polls_ = 0;
    // Runs before the key is taken, so an exception from the checks leaves the key unread and
    // uncounted.
    if (on_key) on_key();
    // A key that key_waiting() has already shown must be the one returned, so a new one is drawn
    // only when none is held.
    if (!ahead_) ahead_ = draw();
    // Whatever polling and idling left of the pause passes at once.
    clock_.advance(ahead_->pause);
    const int key = ahead_->key;
    ahead_.reset();
    // A ring of the last 64 keys: the 65th goes into slot 0 over the first.
    recent_[static_cast<std::size_t>(keys_read_ % static_cast<long>(recent_.size()))] = key;
    ++keys_read_;
    return key;
}

// A poll before the key is due costs a hundredth of fake time, so a loop that polls gets to the
// key. With a pause of 3, three polls return 0 and the fourth returns the key, which stays held
// for read_key().
int RandomKeyboard::key_waiting() {
    ++progress_;
    if (++polls_ > POLL_LIMIT)
        stop("the keyboard was polled " + std::to_string(POLL_LIMIT) + " times without a key read");
    if (!ahead_) ahead_ = draw();
    if (ahead_->pause > 0) {
        --ahead_->pause;
        clock_.advance(1);
        return 0;
    }
    return ahead_->key;
}

void RandomKeyboard::idle(int hundredths) {
    ++progress_;
    if (!ahead_) ahead_ = draw();
    // Time goes no further than the moment the key is due: idle(50) with a pause of 20 moves the
    // clock by 20, and with no pause not at all.
    const int passed = std::min(hundredths, ahead_->pause);
    ahead_->pause -= passed;
    clock_.advance(passed);
}

void RandomKeyboard::stop(std::string reason) const { throw Stop{std::move(reason), describe ? describe() : ""}; }

std::vector<int> RandomKeyboard::recent_keys() const {
    std::vector<int> out;
    // After 70 keys n is 64 and i runs from 6 to 69: slots 6 to 63 come first, then 0 to 5 with
    // the newest.
    const long n = std::min<long>(keys_read_, static_cast<long>(recent_.size()));
    for (long i = keys_read_ - n; i < keys_read_; ++i)
        out.push_back(recent_[static_cast<std::size_t>(i % static_cast<long>(recent_.size()))]);
    return out;
}

RandomKeyboard::Next RandomKeyboard::draw() {
    if (winding_down()) {
        // Counted before use, so the first key is ENDING[1], Esc, and the 401st draw ends the
        // walk. Keys still queued when the budget runs out are not typed.
        if (++wind_down_keys_ > WIND_DOWN)
            stop("the program did not return from MAIN after " + std::to_string(WIND_DOWN) + " Ctrl+Esc, Esc, I and R");
        // Keys a user can press over and over, a few hundredths apart (a
        // report reads and drops what is typed while it prints): Ctrl+Esc,
        // Esc, and Ignore and Retry for a device-error window.
        static constexpr int ENDING[] = {keys::CTRL_ESC, keys::ESC, 'I', keys::CTRL_ESC, keys::ESC, 'R'};
        return {ENDING[wind_down_keys_ % 6], 3};
    }
    // Comes before the climb and before chance, so that a word or a menu route is typed without
    // other keys in between.
    if (!queue_.empty()) {
        const int key = queue_.front();
        queue_.pop_front();
        return {key, 0};
    }
    if (climbing_) {
        // No key means that the climb is over: the next draw finds the route in the queue, or goes
        // on by chance if the climb was given up.
        if (std::optional<int> key = steer_key()) return {*key, 0};
        return draw();
    }
    if (pick(180) == 0) {
        start_steer();
        return draw();
    }
    const int pause = pick(5) == 0 ? 5 + pick(70) : 0;
    return {random_key(), pause};
}

int RandomKeyboard::random_key() {
    int total = 0;
    for (const Weighted& w : KEY_MIX) total += w.weight;
    // n walks down the weights: 20 passes Enter's 14, which leaves 6, and that is under Esc's 7,
    // so the key is Esc.
    int n = pick(static_cast<std::uint64_t>(total));
    int key = 0;
    for (const Weighted& w : KEY_MIX) {
        if (n < w.weight) {
            key = w.key;
            break;
        }
        n -= w.weight;
    }
    if (key == 1) return ODD_KEYS[pick(std::size(ODD_KEYS))];
    if (key != 0) return key;
    // A character: a word the files hold (typed whole), a letter, a digit,
    // a blank, or any other code-page-437 character.
    const int kind = pick(20);
    // With no words, these 3 kinds of the 20 fall through to the letters, which then have 11
    // instead of 8.
    if (kind < 3 && !words_.empty()) {
        const std::string& word = words_[static_cast<std::size_t>(pick(words_.size()))];
        // The first character is returned now and the rest wait in the queue. The cast keeps codes
        // above 127 from turning negative.
        for (std::size_t i = 1; i < word.size(); ++i) queue_.push_back(static_cast<unsigned char>(word[i]));
        if (pick(2) == 0) queue_.push_back(keys::ENTER);
        return word.empty() ? keys::ENTER : static_cast<unsigned char>(word[0]);
    }
    if (kind < 11) return (pick(3) == 0 ? 'a' : 'A') + pick(26);
    if (kind < 16) return '0' + pick(10);
    if (kind < 18) return ' ';
    return 1 + pick(255);
}

void RandomKeyboard::start_steer() {
    ++steers_;
    climbing_ = true;
    climb_keys_ = 0;
    path_.clear();
    const std::vector<Target>& all = targets();
    if (pick(10) == 0) {
        path_.push_back(-1);  // leave the program
        return;
    }
    const Target* target = &all[static_cast<std::size_t>(pick(all.size()))];
    // Two times in three the drawn target gives way to one entered less often. The comparison is
    // strict, so it stays when no other has a lower count.
    if (pick(3) != 0) {
        // The one reached least so far, the first of equals from a random start.
        const std::size_t start = static_cast<std::size_t>(pick(all.size()));
        for (std::size_t i = 0; i < all.size(); ++i) {
            const Target& t = all[(start + i) % all.size()];
            if (entries()[static_cast<int>(t.proc)] < entries()[static_cast<int>(target->proc)]) target = &t;
        }
    }
    path_ = target->path;
    // The offset tells a key from a menu item in the same list, and steer_key() takes it off
    // again. Menu items must stay below it.
    for (int key : target->then) path_.push_back(1000000 + key);
}

std::optional<int> RandomKeyboard::steer_key() {
    const std::vector<Proc>& open = open_procedures();
    if (open.size() == 1 && open.front() == Proc::MAIN) {
        climbing_ = false;
        for (int step : path_) {
            if (step < 0) {
                queue_.push_back(keys::ESC);
            } else if (step >= 1000000) {
                queue_.push_back(step - 1000000);
            } else {
                // Home comes first so that the Downs count from the top item: the path {0, 1}
                // becomes Home, Enter, Home, Down, Enter.
                queue_.push_back(keys::HOME);
                for (int i = 0; i < step; ++i) queue_.push_back(keys::DOWN);
                queue_.push_back(keys::ENTER);
            }
        }
        return std::nullopt;
    }
    if (++climb_keys_ > 40) {
        climbing_ = false;  // somewhere Ctrl+Esc does not lead out of; the walk goes on at random
        return std::nullopt;
    }
    // Ctrl+Esc (F12) leaves any screen; Esc and Ignore for those that want them.
    if (climb_keys_ % 7 == 0) return climb_keys_ % 14 == 0 ? 'R' : 'I';
    // Multiples of 7 have returned above, so the 5th key is Esc but the 35th was I.
    return climb_keys_ % 5 == 0 ? keys::ESC : keys::CTRL_ESC;
}

}  // namespace fuzz
