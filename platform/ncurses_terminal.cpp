/*
 * Runs a real terminal for the program: sets it up, draws frames, reads keys, follows size changes
 * and puts everything back. Output gathers in one buffer, out, and leaves through flush(). Input
 * comes in through wait_input(), which polls the terminal and the resize pipe together, feeds
 * bytes to the key decoder and redraws after a resize; next_key() loops over it until there is a
 * key, an end or nothing to report. start() must succeed before the rest has any effect, and
 * stop() undoes it. g_active holds the one open terminal, so that restore_terminal() can reach it
 * without an object.
 */
#include "platform/ncurses_terminal.h"

#include "platform/frame_renderer.h"
#include "platform/key_codes.h"
#include "platform/key_decoder.h"
#include "platform/resize_signal.h"
#include "platform/terminal_restore.h"
#include "platform/terminfo_strings.h"
#include "platform/write_all.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <poll.h>
#include <string_view>
#include <termios.h>
#include <unistd.h>

namespace platform {

namespace {

// Set by start() once the terminal is open and cleared by stop(); null means that another terminal
// may be opened.
NcursesTerminal::Impl* g_active = nullptr;

// A steady clock keeps the decoder's deadlines right when the system time is changed.
std::int64_t now_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Makes LC_CTYPE a UTF-8 one: the terminal is spoken to in UTF-8.
void use_utf8() {
    // The user's own locale is kept when it is already UTF-8. Otherwise C.UTF-8 is tried first,
    // then en_US.UTF-8, and only for character types, so number and date formats stay as they
    // were.
    std::setlocale(LC_CTYPE, "");
    const char* codeset = nl_langinfo(CODESET);
    if (codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0)) return;
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "en_US.UTF-8");
}

}  // namespace

struct NcursesTerminal::Impl {
    int in_fd = -1;
    int out_fd = -1;
    std::string term_type;
    std::string error;
    bool loaded = false;  // the terminal's description
    bool open = false;

    std::string keypad_on, keypad_off, bell_bytes;
    bool modified_keys = false;
    bool asked_margins = false;  // until the terminal answers whether it has left and right margins
    std::unique_ptr<FrameRenderer> renderer;
    std::string out;  // the bytes of the frame being made
    OutputCounts counts;

    // Kept even when nothing can be drawn, so that resized() can show the latest display once the
    // terminal is large enough.
    Cells cells{};  // what the program last presented
    Cursor cursor{};

    int term_rows = 0, term_cols = 0;
    bool too_small = false;
    // 0 while the program goes on. Once set it is not cleared, and next_key() returns it ahead of
    // any queued key.
    int ending = 0;  // keys::QUIT or keys::TERMINAL_LOST once it came

    KeyDecoder decoder;

    // Sends what has been gathered, in one write.
    void flush() {
        // An empty buffer makes no write and is not counted.
        if (out.empty()) return;
        write_all(out_fd, out);
        ++counts.writes;
        counts.bytes += static_cast<long>(out.size());
        out.clear();
    }

    bool start(int in, int out, const char* type);
    void stop();
    void prepare_restore_bytes();
    void draw_request();
    void present();
    void check_size();
    void resized();
    bool wait_input(int timeout_ms);
    void take_keys_while_small();
    std::string take_margins_answer(std::string_view bytes);
    int next_key(bool wait);
};

// Sets the terminal up in an order that stop() can undo from the middle: the description first,
// then the saved modes, the resize pipe and the signal handlers, and only then raw mode. False
// leaves the reason in error.
bool NcursesTerminal::Impl::start(int in, int out_to, const char* type) {
    if (g_active != nullptr) {
        error = "a terminal is already open";
        return false;
    }
    in_fd = in;
    out_fd = out_to;
    const char* env_term = std::getenv("TERM");
    term_type = type ? type : (env_term ? env_term : "");
    if (!isatty(in_fd) || !isatty(out_fd)) {
        error = "not a terminal";
        return false;
    }
    if (term_type.empty()) {
        error = "TERM is not set";
        return false;
    }
    use_utf8();

    if (!terminfo::load(term_type, out_fd)) {
        error = "unknown terminal type " + term_type;
        return false;
    }
    loaded = true;
    TerminalStrings strings = terminfo::renderer_strings(term_type);
    if (strings.cup.empty()) {
        error = "the terminal type " + term_type + " cannot place the cursor";
        terminfo::unload();
        loaded = false;
        return false;
    }

    // The modes have to be saved before raw mode replaces them. When they could not be saved, raw
    // mode is not set either, since there would be nothing to go back to.
    const bool have_modes = terminal_restore::save(in_fd, out_fd);
    if (!resize_signal::start()) {
        error = "no pipe for resize signals";
        // open is still false here, so stop() sends nothing to the terminal and only releases what
        // was taken so far.
        stop();
        return false;
    }
    terminal_restore::install_handlers();

    if (have_modes) {
        // Raw mode turns off the terminal's own signal keys, so Ctrl+C arrives as a byte and
        // reaches the decoder as a key. A read returns as soon as one byte is there.
        termios raw = terminal_restore::saved_modes();
        cfmakeraw(&raw);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        tcsetattr(in_fd, TCSANOW, &raw);
    }
    open = true;
    g_active = this;

    renderer = std::make_unique<FrameRenderer>(strings);
    keypad_on = terminfo::capability("smkx");
    keypad_off = terminfo::capability("rmkx");
    bell_bytes = terminfo::capability("bel");
    if (bell_bytes.empty()) bell_bytes = "\a";
    modified_keys = terminfo::knows_modified_keys(term_type);
    // These bytes only gather in out. Nothing is sent until the restore bytes are prepared and
    // armed below, so a signal cannot leave a changed screen without the means to put it back.
    out += terminfo::capability("smcup");
    out += keypad_on;
    if (modified_keys) out += "\033[>4;2m";
    out += strings.civis;
    if (!strings.smglr.empty()) {
        // the terminal's description may promise margins that the terminal
        // lacks: use them only when it says it knows the margin mode (69)
        out += "\033[?69$p";
        asked_margins = true;
    }

    terminfo::size(out_fd, term_rows, term_cols);
    renderer->resize(term_rows, term_cols);
    prepare_restore_bytes();
    terminal_restore::arm();

    check_size();
    flush();
    return true;
}

// The bytes that put the terminal back, for a signal handler to write.
void NcursesTerminal::Impl::prepare_restore_bytes() {
    std::string s;
    s += keypad_off;
    if (modified_keys) s += "\033[>4;0m";
    // the user's own cursor: the terminal's default shape
    if (term_type.starts_with("linux"))
        s += "\033[?0c";
    else if (!terminfo::capability("Ss").empty())
        s += "\033[0 q";
    s += terminfo::capability("sgr0");
    s += terminfo::capability("cnorm");
    std::string rmcup = terminfo::capability("rmcup");
    if (!rmcup.empty()) {
        s += rmcup;
    } else {
        // Without an alternate screen to leave, the cursor goes to the last row, which is row 24
        // of a 25-row terminal counted from 0, and a new line follows, so the shell's prompt
        // appears below the display.
        std::string cup = terminfo::capability("cup");
        if (!cup.empty() && term_rows > 0) s += terminfo::format(cup, term_rows - 1, 0);
        s += "\r\n";
    }
    terminal_restore::set_bytes(s);
}

// Works after a full start() as well as a partial one: each step is guarded by its flag or follows
// from none being needed. Pending output is flushed first, so that it cannot land on the screen
// after it has been put back.
void NcursesTerminal::Impl::stop() {
    if (open) {
        flush();
        terminal_restore::put_back();
        open = false;
    }
    terminal_restore::forget();
    if (loaded) {
        terminfo::unload();
        loaded = false;
    }
    terminal_restore::remove_handlers();
    resize_signal::stop();
    if (g_active == this) g_active = nullptr;
}

void NcursesTerminal::Impl::draw_request() {
    std::string text = "Please enlarge the terminal to at least 80 x 25 (it is " + std::to_string(term_cols) + " x " +
                       std::to_string(term_rows) + ")";
    // Cut to one row, so that the request does not wrap on a narrow terminal.
    if (term_cols > 0 && text.size() > static_cast<std::size_t>(term_cols))
        text.resize(static_cast<std::size_t>(term_cols));
    out += terminfo::capability("sgr0");
    out += terminfo::capability("clear");
    out += text;
    out += terminfo::capability("civis");
    // The screen was cleared without the renderer, so what it remembers of the screen no longer
    // holds.
    renderer->invalidate();
    flush();
}

void NcursesTerminal::Impl::present() {
    if (too_small) return;
    renderer->render(cells, cursor, out);
    flush();
}

void NcursesTerminal::Impl::check_size() {
    too_small = term_rows < ROWS || term_cols < COLS;
    if (too_small) draw_request();
}

void NcursesTerminal::Impl::resized() {
    int rows = 0, cols = 0;
    terminfo::size(out_fd, rows, cols);
    // An unknown size leaves the old one in force.
    if (rows == 0 || cols == 0) return;
    term_rows = rows;
    term_cols = cols;
    prepare_restore_bytes();
    renderer->resize(term_rows, term_cols);
    check_size();
    if (!too_small) present();
}

// Waits for bytes or a resize; false when the wait timed out.
bool NcursesTerminal::Impl::wait_input(int timeout_ms) {
    pollfd fds[2] = {{in_fd, POLLIN, 0}, {resize_signal::fd(), POLLIN, 0}};
    int n = poll(fds, 2, timeout_ms);
    if (n < 0) return errno == EINTR;
    if (n == 0) return false;
    // The resize comes before the input, so keys read in the same round are judged by the new
    // size.
    if (fds[1].revents & POLLIN) {
        resize_signal::drain();
        resized();
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
        char buf[512];
        ssize_t got = read(in_fd, buf, sizeof buf);
        if (got > 0) {
            std::string_view bytes(buf, static_cast<std::size_t>(got));
            std::string rest;
            // rest owns the filtered text that bytes then views, so it has to live until feed()
            // returns.
            if (asked_margins) bytes = rest = take_margins_answer(bytes);
            decoder.feed(bytes, now_ms());
        } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
            ending = keys::TERMINAL_LOST;
            return true;
        }
    }
    // Also needed after a resize alone: keys that were queued before the terminal became too small
    // are dropped here.
    take_keys_while_small();
    return true;
}

// The bytes without the terminal's answer to the question of start(), a
// report of mode 69: CSI ? 69 ; Ps $ y, Ps 1 or 2 when the mode is known.
std::string NcursesTerminal::Impl::take_margins_answer(std::string_view bytes) {
    std::string s(bytes);
    constexpr std::string_view lead = "\033[?69;";
    std::size_t at = s.find(lead);
    // A whole answer is 9 bytes: 6 of lead, the digit and "$y". With anything less the bytes come
    // back unchanged and the question stays open.
    if (at == std::string::npos || at + lead.size() + 3 > s.size()) return s;
    if (s.compare(at + lead.size() + 1, 2, "$y") != 0) return s;
    char ps = s[at + lead.size()];
    renderer->use_margins(ps == '1' || ps == '2');
    asked_margins = false;
    // Only the answer is cut out; keys typed before or after it in the same read stay in order.
    s.erase(at, lead.size() + 3);
    return s;
}

// While the notice asks for a larger terminal, keys are dropped, but for
// those that end the program.
void NcursesTerminal::Impl::take_keys_while_small() {
    while (too_small && !ending && decoder.has_key()) {
        int key = decoder.pop();
        if (key == keys::ESC || key == keys::CTRL_ESC || key == keys::ctrl('c')) ending = keys::QUIT;
    }
}

// The next key, or the end that came; when wait is false, looks at what has
// arrived without waiting (but for settling an Esc that may start a
// sequence) and gives 0 when no key came. A key stays in the decoder until
// popped.
int NcursesTerminal::Impl::next_key(bool wait) {
    bool looked = false;
    for (;;) {
        if (ending) return ending;
        // A character without a code rings the bell and is skipped, so callers do not see
        // KEY_UNMAPPED.
        while (decoder.has_key() && !too_small) {
            if (decoder.front() != KEY_UNMAPPED) return decoder.front();
            decoder.pop();
            out += bell_bytes;
            flush();
        }
        std::int64_t deadline = decoder.deadline();
        // Without waiting, at least one look at the input is made, and a pending Esc is settled
        // before 0 is returned.
        if (!wait && looked && deadline < 0) return 0;
        int timeout = wait ? -1 : 0;
        // With a deadline of 1025 and the clock at 1010 the poll waits 15 ms, even when wait is
        // false; a deadline already past gives 0.
        if (deadline >= 0)
            timeout = static_cast<int>(std::max<std::int64_t>(0, deadline - now_ms()));  // settle a pending Esc
        if (!wait_input(timeout)) {
            decoder.idle(now_ms());
            take_keys_while_small();
        }
        looked = true;
    }
}

NcursesTerminal::NcursesTerminal() : NcursesTerminal(STDIN_FILENO, STDOUT_FILENO, nullptr) {}

NcursesTerminal::NcursesTerminal(int in_fd, int out_fd, const char* term_type) : impl_(std::make_unique<Impl>()) {
    static bool at_exit_registered = false;
    // Registered once for the process, however many terminals are made; the handler does nothing
    // when none is open.
    if (!at_exit_registered) {
        std::atexit(restore_terminal);
        at_exit_registered = true;
    }
    impl_->start(in_fd, out_fd, term_type);
}

NcursesTerminal::~NcursesTerminal() { end(); }

bool NcursesTerminal::ok() const { return impl_->open; }

const std::string& NcursesTerminal::error() const { return impl_->error; }

void NcursesTerminal::present(const Cells& cells, const Cursor& cursor) {
    impl_->cells = cells;
    impl_->cursor = cursor;
    if (impl_->open) impl_->present();
}

int NcursesTerminal::read_key() {
    if (!impl_->open) return keys::CTRL_ESC;
    const int key = impl_->next_key(true);
    // An end does not come from the decoder, so there is no key to pop for it.
    if (!impl_->ending) impl_->decoder.pop();
    return key;
}

// The key is left in the decoder, so the next read_key() returns the same one.
int NcursesTerminal::key_waiting() {
    if (!impl_->open) return 0;
    return impl_->next_key(false);
}

// Waits at most once, 10 ms for each hundredth, and comes back early on input or a resize. A key
// already queued or an end makes it return at once.
void NcursesTerminal::idle(int hundredths) {
    if (!impl_->open || impl_->ending || impl_->decoder.has_key()) return;
    if (!impl_->wait_input(hundredths * 10)) {
        impl_->decoder.idle(now_ms());
        impl_->take_keys_while_small();
    }
}

void NcursesTerminal::moved(const AreaMove& move) {
    if (impl_->open) impl_->renderer->moved(move);
}

NcursesTerminal::OutputCounts NcursesTerminal::output_counts() const { return impl_->counts; }

void NcursesTerminal::end() {
    // After stop() both conditions are false, which makes a second end(), or the destructor after
    // it, harmless.
    if (impl_->open || g_active == impl_.get()) impl_->stop();
}

void restore_terminal() {
    if (g_active != nullptr) g_active->stop();
}

std::string curses_library_version() { return terminfo::library_version(); }

}  // namespace platform
