#include "platform/ncurses_terminal.h"

#include "platform/colour_map.h"
#include "platform/cp437.h"
#include "platform/key_codes.h"
#include "platform/key_decoder.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <string_view>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <ncursesw/curses.h>
#include <ncursesw/term.h>

namespace platform {

namespace {

// What a signal handler needs to put the terminal back, kept where it can
// reach it without allocating.
struct RestoreState {
    volatile sig_atomic_t armed = 0;
    int tty_fd = -1;
    int out_fd = -1;
    termios saved{};
    bool have_termios = false;
    char bytes[512] = {};
    std::size_t length = 0;
};
RestoreState g_restore;

NcursesTerminal::Impl* g_active = nullptr;
int g_winch_pipe[2] = {-1, -1};

constexpr int SIGNALS[] = {SIGTERM, SIGHUP, SIGINT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE};
struct sigaction g_old_actions[std::size(SIGNALS)];
struct sigaction g_old_winch;
bool g_handlers_installed = false;

void write_all(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        ssize_t w = write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
}

void restore_from_signal() {
    if (!g_restore.armed) return;
    g_restore.armed = 0;
    write_all(g_restore.out_fd, g_restore.bytes, g_restore.length);
    if (g_restore.have_termios) tcsetattr(g_restore.tty_fd, TCSANOW, &g_restore.saved);
}

void on_signal(int sig) {
    int saved_errno = errno;
    restore_from_signal();
    for (std::size_t i = 0; i < std::size(SIGNALS); ++i)
        if (SIGNALS[i] == sig) sigaction(sig, &g_old_actions[i], nullptr);
    errno = saved_errno;
    // Delivered again when the handler returns, to whatever handled it before.
    raise(sig);
}

void on_winch(int) {
    int saved_errno = errno;
    if (g_winch_pipe[1] >= 0) {
        char c = 'w';
        (void)!write(g_winch_pipe[1], &c, 1);
    }
    errno = saved_errno;
}

void install_handlers() {
    if (g_handlers_installed) return;
    for (std::size_t i = 0; i < std::size(SIGNALS); ++i) {
        struct sigaction old {};
        sigaction(SIGNALS[i], nullptr, &old);
        g_old_actions[i] = old;
        if (old.sa_handler == SIG_IGN) continue;  // e.g. started with nohup
        struct sigaction sa {};
        sa.sa_handler = on_signal;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGNALS[i], &sa, nullptr);
    }
    struct sigaction sa {};
    sa.sa_handler = on_winch;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &sa, &g_old_winch);
    g_handlers_installed = true;
}

void remove_handlers() {
    if (!g_handlers_installed) return;
    for (std::size_t i = 0; i < std::size(SIGNALS); ++i) {
        struct sigaction current {};
        sigaction(SIGNALS[i], nullptr, &current);
        if (current.sa_handler == on_signal) sigaction(SIGNALS[i], &g_old_actions[i], nullptr);
    }
    sigaction(SIGWINCH, &g_old_winch, nullptr);
    g_handlers_installed = false;
}

// A string capability, or empty when the terminal has none.
std::string capability(const char* name) {
    char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
    return s;
}

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Terminals that understand xterm's request for modified-key reports.
bool knows_modified_keys(std::string_view term) {
    for (std::string_view t : {"xterm", "tmux", "screen", "rxvt", "foot", "alacritty", "kitty", "wezterm",
                               "vte", "gnome", "konsole", "st-", "contour"})
        if (starts_with(term, t)) return true;
    return false;
}

std::int64_t now_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Makes LC_CTYPE a UTF-8 one: the terminal is spoken to in UTF-8.
void use_utf8() {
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
    FILE* out_fp = nullptr;
    FILE* in_fp = nullptr;
    SCREEN* screen = nullptr;
    bool open = false;

    ColourMode mode = ColourMode::Mono;
    int pairs = 0;
    std::string set_shape;    // the cursor-style capability (Ss)
    std::string reset_shape;  // Se, or the default style
    bool linux_console = false;
    std::string keypad_on, keypad_off;
    bool modified_keys = false;

    Cells cells{};            // what the program last presented
    Cursor cursor{};
    Cells drawn{};            // what stdscr holds
    bool drawn_valid = false;
    bool shown_visible = false;
    CursorShape shown_shape = CursorShape::Underline;
    bool cursor_known = false;

    int term_rows = 0, term_cols = 0;
    bool too_small = false;

    KeyDecoder decoder;

    // ncurses sends its own output at the end of every update; these
    // sequences of ours follow it straight to the terminal.
    void emit(const char* s) const { write_all(out_fd, s, std::strlen(s)); }
    void emit(const std::string& s) const { write_all(out_fd, s.data(), s.size()); }

    bool start(int in, int out, const char* type);
    void stop();
    void prepare_restore_bytes();
    void draw_cells();
    void draw_cursor();
    void draw_request();
    void present();
    void check_size();
    void resized();
    bool wait_input(int timeout_ms);
    int next_key(bool wait);
};

bool NcursesTerminal::Impl::start(int in, int out, const char* type) {
    if (g_active != nullptr) {
        error = "a terminal is already open";
        return false;
    }
    in_fd = in;
    out_fd = out;
    const char* env_term = std::getenv("TERM");
    term_type = type ? type : (env_term ? env_term : "");
    if (term_type.empty()) {
        error = "TERM is not set";
        return false;
    }
    use_utf8();

    g_restore.have_termios = tcgetattr(in_fd, &g_restore.saved) == 0;
    g_restore.tty_fd = in_fd;
    g_restore.out_fd = out_fd;

    if (pipe2(g_winch_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = "no pipe for resize signals";
        return false;
    }
    install_handlers();

    int out_copy = dup(out_fd);
    int in_copy = dup(in_fd);
    out_fp = out_copy >= 0 ? fdopen(out_copy, "w") : nullptr;
    in_fp = in_copy >= 0 ? fdopen(in_copy, "r") : nullptr;
    if (!out_fp || !in_fp) {
        if (out_fp) fclose(out_fp); else if (out_copy >= 0) close(out_copy);
        if (in_fp) fclose(in_fp); else if (in_copy >= 0) close(in_copy);
        out_fp = in_fp = nullptr;
        error = "cannot open the terminal";
        stop();
        return false;
    }
    use_env(TRUE);
    use_tioctl(TRUE);
    // newterm() leaks when the type is unknown: look the type up first.
    int lookup = 0;
    if (setupterm(term_type.c_str(), out_fd, &lookup) != OK) {
        error = "unknown terminal type " + term_type;
        stop();
        return false;
    }
    del_curterm(cur_term);
    screen = newterm(term_type.c_str(), out_fp, in_fp);
    if (screen == nullptr) {
        error = "unknown terminal type " + term_type;
        stop();
        return false;
    }
    set_term(screen);
    open = true;
    g_active = this;

    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, FALSE);
    meta(stdscr, TRUE);
    typeahead(-1);
    scrollok(stdscr, FALSE);
    idlok(stdscr, TRUE);
    leaveok(stdscr, TRUE);
    curs_set(0);

    if (has_colors() && start_color() == OK) {
        mode = colour_mode(COLORS, COLOR_PAIRS);
        pairs = COLOR_PAIRS;
        if (mode != ColourMode::Mono) {
            for (int a = 0; a < 128; ++a) {
                Style s = style_of(static_cast<std::uint8_t>(a), mode, pairs);
                if (s.pair > 0) init_pair(static_cast<short>(s.pair), static_cast<short>(s.fg), static_cast<short>(s.bg));
            }
        }
    }

    linux_console = starts_with(term_type, "linux");
    set_shape = capability("Ss");
    reset_shape = capability("Se");
    if (!set_shape.empty() && reset_shape.empty()) reset_shape = "\033[0 q";
    if (linux_console) reset_shape = "\033[?0c";
    keypad_on = capability("smkx");
    keypad_off = capability("rmkx");
    modified_keys = knows_modified_keys(term_type);
    if (!keypad_on.empty()) emit(keypad_on.c_str());
    if (modified_keys) emit("\033[>4;2m");

    prepare_restore_bytes();
    g_restore.armed = 1;

    getmaxyx(stdscr, term_rows, term_cols);
    check_size();
    return true;
}

// The bytes that put the terminal back, for a signal handler to write.
void NcursesTerminal::Impl::prepare_restore_bytes() {
    std::string s;
    s += keypad_off;
    if (modified_keys) s += "\033[>4;0m";
    s += reset_shape;
    s += capability("sgr0");
    s += capability("cnorm");
    std::string rmcup = capability("rmcup");
    if (!rmcup.empty()) {
        s += rmcup;
    } else {
        std::string cup = capability("cup");
        if (!cup.empty() && term_rows > 0) s += tiparm(cup.c_str(), term_rows - 1, 0);
        s += "\r\n";
    }
    std::size_t n = std::min(s.size(), sizeof g_restore.bytes);
    std::memcpy(g_restore.bytes, s.data(), n);
    g_restore.length = n;
}

void NcursesTerminal::Impl::stop() {
    if (open) {
        g_restore.armed = 0;
        set_term(screen);
        if (!keypad_off.empty()) emit(keypad_off.c_str());
        if (modified_keys) emit("\033[>4;0m");
        if (!reset_shape.empty()) emit(reset_shape.c_str());
        curs_set(1);
        endwin();
        delscreen(screen);
        screen = nullptr;
        open = false;
    }
    if (out_fp) fclose(out_fp);
    if (in_fp) fclose(in_fp);
    out_fp = in_fp = nullptr;
    if (g_restore.have_termios) tcsetattr(in_fd, TCSANOW, &g_restore.saved);
    g_restore.have_termios = false;
    remove_handlers();
    for (int& fd : g_winch_pipe) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
    if (g_active == this) g_active = nullptr;
}

void NcursesTerminal::Impl::draw_cells() {
    cchar_t run[COLS];
    for (int r = 0; r < ROWS; ++r) {
        int c = 0;
        while (c < COLS) {
            std::size_t i = static_cast<std::size_t>(r * COLS + c);
            if (drawn_valid && cells[i] == drawn[i]) {
                ++c;
                continue;
            }
            int start = c, n = 0;
            while (c < COLS) {
                std::size_t j = static_cast<std::size_t>(r * COLS + c);
                if (drawn_valid && cells[j] == drawn[j]) break;
                const Cell& cell = cells[j];
                Style s = style_of(cell.attr, mode, pairs);
                attr_t a = A_NORMAL;
                if (s.bold) a |= A_BOLD;
                if (s.blink) a |= A_BLINK;
                if (s.reverse) a |= A_REVERSE;
                wchar_t wc[2] = {static_cast<wchar_t>(s.hide ? U' ' : cp437::to_unicode(cell.ch)), 0};
                setcchar(&run[n++], wc, a, static_cast<short>(s.pair), nullptr);
                drawn[j] = cell;
                ++c;
            }
            mvwadd_wchnstr(stdscr, r, start, run, n);
        }
    }
    drawn_valid = true;
}

void NcursesTerminal::Impl::draw_cursor() {
    bool visible = cursor.visible;
    if (!cursor_known || visible != shown_visible) {
        if (!visible) {
            curs_set(0);
        } else {
            curs_set(set_shape.empty() && !linux_console && cursor.shape == CursorShape::Block ? 2 : 1);
        }
    }
    if (visible && (!cursor_known || !shown_visible || cursor.shape != shown_shape)) {
        if (linux_console) {
            // the console's own cursor sizes: underline, lower half, full block
            putp(cursor.shape == CursorShape::Underline ? "\033[?2c"
                 : cursor.shape == CursorShape::HalfBlock ? "\033[?4c"
                                                          : "\033[?6c");
        } else if (!set_shape.empty()) {
            int style = cursor.shape == CursorShape::Underline ? 3 : cursor.shape == CursorShape::HalfBlock ? 5 : 1;
            emit(tiparm(set_shape.c_str(), style));
        } else if (cursor_known && shown_visible) {
            curs_set(cursor.shape == CursorShape::Block ? 2 : 1);
        }
    }
    shown_visible = visible;
    shown_shape = cursor.shape;
    cursor_known = true;
    leaveok(stdscr, visible ? FALSE : TRUE);
    if (visible) {
        int r = std::clamp(cursor.row, 1, ROWS) - 1;
        int c = std::clamp(cursor.col, 1, COLS) - 1;
        wmove(stdscr, r, c);
    }
}

void NcursesTerminal::Impl::draw_request() {
    werase(stdscr);
    std::string text = "Please enlarge the terminal to at least 80 x 25 (it is " + std::to_string(term_cols) + " x " +
                       std::to_string(term_rows) + ")";
    if (term_cols > 0 && text.size() > static_cast<std::size_t>(term_cols)) text.resize(static_cast<std::size_t>(term_cols));
    mvwaddnstr(stdscr, 0, 0, text.c_str(), static_cast<int>(text.size()));
    curs_set(0);
    cursor_known = false;
    drawn_valid = false;
    leaveok(stdscr, TRUE);
    wrefresh(stdscr);
}

void NcursesTerminal::Impl::present() {
    if (too_small) return;
    draw_cells();
    draw_cursor();
    wnoutrefresh(stdscr);
    doupdate();
}

void NcursesTerminal::Impl::check_size() {
    too_small = term_rows < ROWS || term_cols < COLS;
    if (too_small) draw_request();
}

void NcursesTerminal::Impl::resized() {
    winsize ws{};
    if (ioctl(out_fd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return;
    resizeterm(ws.ws_row, ws.ws_col);
    getmaxyx(stdscr, term_rows, term_cols);
    prepare_restore_bytes();
    werase(stdscr);
    drawn_valid = false;
    cursor_known = false;
    clearok(curscr, TRUE);
    check_size();
    if (!too_small) present();
}

// Waits for bytes or a resize; false when the wait timed out.
bool NcursesTerminal::Impl::wait_input(int timeout_ms) {
    pollfd fds[2] = {{in_fd, POLLIN, 0}, {g_winch_pipe[0], POLLIN, 0}};
    int n = poll(fds, 2, timeout_ms);
    if (n < 0) return errno == EINTR;
    if (n == 0) return false;
    if (fds[1].revents & POLLIN) {
        char buf[64];
        while (read(g_winch_pipe[0], buf, sizeof buf) > 0) {
        }
        resized();
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
        char buf[512];
        ssize_t got = read(in_fd, buf, sizeof buf);
        if (got > 0) {
            decoder.feed(std::string_view(buf, static_cast<std::size_t>(got)), now_ms());
        } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
            // The terminal is gone: end as a hang-up does.
            raise(SIGHUP);
            _exit(128 + SIGHUP);
        }
        if (too_small) {
            while (decoder.has_key()) decoder.pop();
        }
    }
    return true;
}

// The next key; when wait is false, looks at what has arrived without
// waiting (but for settling an Esc that may start a sequence) and gives 0
// when no key came. A key stays in the decoder until popped.
int NcursesTerminal::Impl::next_key(bool wait) {
    bool looked = false;
    for (;;) {
        while (decoder.has_key() && !too_small) {
            if (decoder.front() != KEY_UNMAPPED) return decoder.front();
            decoder.pop();
            beep();
        }
        std::int64_t deadline = decoder.deadline();
        if (!wait && looked && deadline < 0) return 0;
        int timeout = wait ? -1 : 0;
        if (deadline >= 0) timeout = static_cast<int>(std::max<std::int64_t>(0, deadline - now_ms()));  // settle a pending Esc
        if (!wait_input(timeout)) decoder.idle(now_ms());
        looked = true;
    }
}

NcursesTerminal::NcursesTerminal() : NcursesTerminal(STDIN_FILENO, STDOUT_FILENO, nullptr) {}

NcursesTerminal::NcursesTerminal(int in_fd, int out_fd, const char* term_type) : impl_(std::make_unique<Impl>()) {
    static bool at_exit_registered = false;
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
    impl_->next_key(true);
    return impl_->decoder.pop();
}

int NcursesTerminal::key_waiting() {
    if (!impl_->open) return 0;
    return impl_->next_key(false);
}

void NcursesTerminal::idle(int hundredths) {
    if (!impl_->open || impl_->decoder.has_key()) return;
    if (!impl_->wait_input(hundredths * 10)) impl_->decoder.idle(now_ms());
}

void NcursesTerminal::end() {
    if (impl_->open || g_active == impl_.get()) impl_->stop();
}

void restore_terminal() {
    if (g_active != nullptr) g_active->stop();
}

}  // namespace platform
