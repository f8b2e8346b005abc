#include "platform/ncurses_terminal.h"

#include "platform/colour_map.h"
#include "platform/frame_renderer.h"
#include "platform/key_codes.h"
#include "platform/key_decoder.h"
#include "platform/write_all.h"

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

// Every signal whose default action ends the process (SIGKILL cannot be caught).
bool ends_process(int sig) {
    switch (sig) {
    case SIGHUP: case SIGINT: case SIGQUIT: case SIGILL: case SIGTRAP: case SIGABRT: case SIGBUS: case SIGFPE:
    case SIGUSR1: case SIGSEGV: case SIGUSR2: case SIGPIPE: case SIGALRM: case SIGTERM: case SIGXCPU: case SIGXFSZ:
    case SIGVTALRM: case SIGPROF: case SIGIO: case SIGSYS:
#ifdef SIGSTKFLT
    case SIGSTKFLT:
#endif
#ifdef SIGPWR
    case SIGPWR:
#endif
        return true;
    default:
        return sig >= SIGRTMIN && sig <= SIGRTMAX;
    }
}

constexpr int SIGNAL_SLOTS = 65;
struct sigaction g_old_actions[SIGNAL_SLOTS];
struct sigaction g_old_winch;
bool g_handlers_installed = false;

void restore_from_signal() {
    if (!g_restore.armed) return;
    g_restore.armed = 0;
    write_all(g_restore.out_fd, std::string_view(g_restore.bytes, g_restore.length));
    if (g_restore.have_termios) tcsetattr(g_restore.tty_fd, TCSANOW, &g_restore.saved);
}

void on_signal(int sig) {
    int saved_errno = errno;
    restore_from_signal();
    if (sig > 0 && sig < SIGNAL_SLOTS) sigaction(sig, &g_old_actions[sig], nullptr);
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
    for (int sig = 1; sig < SIGNAL_SLOTS && sig < NSIG; ++sig) {
        if (!ends_process(sig)) continue;
        struct sigaction old {};
        if (sigaction(sig, nullptr, &old) != 0) continue;
        g_old_actions[sig] = old;
        if (!(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_IGN) continue;  // e.g. started with nohup
        struct sigaction sa {};
        sa.sa_handler = on_signal;
        sigemptyset(&sa.sa_mask);
        sigaction(sig, &sa, nullptr);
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
    for (int sig = 1; sig < SIGNAL_SLOTS && sig < NSIG; ++sig) {
        if (!ends_process(sig)) continue;
        struct sigaction current {};
        sigaction(sig, nullptr, &current);
        if (current.sa_handler == on_signal) sigaction(sig, &g_old_actions[sig], nullptr);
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

// Terminals that understand xterm's request for modified-key reports.
bool knows_modified_keys(std::string_view term) {
    for (std::string_view t : {"xterm", "tmux", "screen", "rxvt", "foot", "alacritty", "kitty", "wezterm",
                               "vte", "gnome", "konsole", "st-", "contour"})
        if (term.starts_with(t)) return true;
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
    TERMINAL* term = nullptr;
    bool open = false;

    std::string keypad_on, keypad_off, bell_bytes;
    bool modified_keys = false;
    bool asked_margins = false;  // until the terminal answers whether it has left and right margins
    std::unique_ptr<FrameRenderer> renderer;
    std::string out;  // the bytes of the frame being made
    OutputCounts counts;

    Cells cells{};    // what the program last presented
    Cursor cursor{};

    int term_rows = 0, term_cols = 0;
    bool too_small = false;
    std::function<void()> on_quit;

    KeyDecoder decoder;

    // Sends what has been gathered, in one write.
    void flush() {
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
    [[noreturn]] void quit();
    int next_key(bool wait);
};

namespace {

std::string format(const std::string& capability, int a, int b) {
    const char* s = tiparm(capability.c_str(), a, b);
    return s ? s : "";
}

void terminal_size(int fd, int& rows, int& cols) {
    winsize ws{};
    if (ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        rows = ws.ws_row;
        cols = ws.ws_col;
        return;
    }
    rows = std::max(tigetnum("lines"), 0);
    cols = std::max(tigetnum("cols"), 0);
}

TerminalStrings terminal_strings(const std::string& term_type) {
    TerminalStrings t;
    t.clear = capability("clear");
    t.cup = capability("cup");
    t.csr = capability("csr");
    t.smglr = capability("smglr");
    t.mgc = capability("mgc");
    t.indn = capability("indn");
    t.ind = capability("ind");
    t.rin = capability("rin");
    t.ri = capability("ri");
    t.sgr0 = capability("sgr0");
    t.bold = capability("bold");
    t.blink = capability("blink");
    t.rev = capability("rev");
    t.civis = capability("civis");
    t.cnorm = capability("cnorm");
    t.cursor_style = capability("Ss");
    t.linux_console = term_type.starts_with("linux");
    t.wraps_at_last_column = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
    t.format = format;
    int colours = tigetnum("colors");
    int pairs = tigetnum("pairs");
    std::string setaf = capability("setaf"), setab = capability("setab");
    t.mode = setaf.empty() || setab.empty() ? ColourMode::Mono : colour_mode(colours, pairs);
    if (t.mode != ColourMode::Mono) {
        for (int c = 0; c < 16; ++c)
            if (c < 8 || t.mode == ColourMode::Sixteen) t.setaf[static_cast<std::size_t>(c)] = format(setaf, c, 0);
        for (int c = 0; c < 8; ++c) t.setab[static_cast<std::size_t>(c)] = format(setab, c, 0);
    }
    return t;
}

}  // namespace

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

    int lookup = 0;
    if (setupterm(term_type.c_str(), out_fd, &lookup) != OK || cur_term == nullptr) {
        error = "unknown terminal type " + term_type;
        return false;
    }
    term = cur_term;
    TerminalStrings strings = terminal_strings(term_type);
    if (strings.cup.empty()) {
        error = "the terminal type " + term_type + " cannot place the cursor";
        del_curterm(term);
        term = nullptr;
        return false;
    }

    g_restore.have_termios = tcgetattr(in_fd, &g_restore.saved) == 0;
    g_restore.tty_fd = in_fd;
    g_restore.out_fd = out_fd;

    if (pipe2(g_winch_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = "no pipe for resize signals";
        stop();
        return false;
    }
    install_handlers();

    if (g_restore.have_termios) {
        termios raw = g_restore.saved;
        cfmakeraw(&raw);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        tcsetattr(in_fd, TCSANOW, &raw);
    }
    open = true;
    g_active = this;

    renderer = std::make_unique<FrameRenderer>(strings);
    keypad_on = capability("smkx");
    keypad_off = capability("rmkx");
    bell_bytes = capability("bel");
    if (bell_bytes.empty()) bell_bytes = "\a";
    modified_keys = knows_modified_keys(term_type);
    out += capability("smcup");
    out += keypad_on;
    if (modified_keys) out += "\033[>4;2m";
    out += strings.civis;
    if (!strings.smglr.empty()) {
        // the terminal's description may promise margins that the terminal
        // lacks: use them only when it says it knows the margin mode (69)
        out += "\033[?69$p";
        asked_margins = true;
    }

    terminal_size(out_fd, term_rows, term_cols);
    renderer->resize(term_rows, term_cols);
    prepare_restore_bytes();
    g_restore.armed = 1;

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
    else if (!capability("Ss").empty())
        s += "\033[0 q";
    s += capability("sgr0");
    s += capability("cnorm");
    std::string rmcup = capability("rmcup");
    if (!rmcup.empty()) {
        s += rmcup;
    } else {
        std::string cup = capability("cup");
        if (!cup.empty() && term_rows > 0) s += format(cup, term_rows - 1, 0);
        s += "\r\n";
    }
    std::size_t n = std::min(s.size(), sizeof g_restore.bytes);
    std::memcpy(g_restore.bytes, s.data(), n);
    g_restore.length = n;
}

void NcursesTerminal::Impl::stop() {
    if (open) {
        flush();
        restore_from_signal();
        open = false;
    }
    g_restore.armed = 0;
    if (g_restore.have_termios) tcsetattr(in_fd, TCSANOW, &g_restore.saved);
    g_restore.have_termios = false;
    if (term) {
        del_curterm(term);
        term = nullptr;
    }
    remove_handlers();
    for (int& fd : g_winch_pipe) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
    if (g_active == this) g_active = nullptr;
}

void NcursesTerminal::Impl::draw_request() {
    std::string text = "Please enlarge the terminal to at least 80 x 25 (it is " + std::to_string(term_cols) + " x " +
                       std::to_string(term_rows) + ")";
    if (term_cols > 0 && text.size() > static_cast<std::size_t>(term_cols)) text.resize(static_cast<std::size_t>(term_cols));
    out += capability("sgr0");
    out += capability("clear");
    out += text;
    out += capability("civis");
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
    terminal_size(out_fd, rows, cols);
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
            std::string_view bytes(buf, static_cast<std::size_t>(got));
            std::string rest;
            if (asked_margins) bytes = rest = take_margins_answer(bytes);
            decoder.feed(bytes, now_ms());
        } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
            // The terminal is gone: end as a hang-up does.
            raise(SIGHUP);
            _exit(128 + SIGHUP);
        }
    }
    take_keys_while_small();
    return true;
}

// The bytes without the terminal's answer to the question of start(), a
// report of mode 69: CSI ? 69 ; Ps $ y, Ps 1 or 2 when the mode is known.
std::string NcursesTerminal::Impl::take_margins_answer(std::string_view bytes) {
    std::string s(bytes);
    constexpr std::string_view lead = "\033[?69;";
    std::size_t at = s.find(lead);
    if (at == std::string::npos || at + lead.size() + 3 > s.size()) return s;
    if (s.compare(at + lead.size() + 1, 2, "$y") != 0) return s;
    char ps = s[at + lead.size()];
    renderer->use_margins(ps == '1' || ps == '2');
    asked_margins = false;
    s.erase(at, lead.size() + 3);
    return s;
}

// While the notice asks for a larger terminal, keys are dropped, but for
// those that end the program.
void NcursesTerminal::Impl::take_keys_while_small() {
    while (too_small && decoder.has_key()) {
        int key = decoder.pop();
        if (key == keys::ESC || key == keys::CTRL_ESC || key == keys::ctrl('c')) quit();
    }
}

void NcursesTerminal::Impl::quit() {
    if (on_quit) on_quit();
    stop();
    std::exit(EXIT_SUCCESS);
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
            out += bell_bytes;
            flush();
        }
        std::int64_t deadline = decoder.deadline();
        if (!wait && looked && deadline < 0) return 0;
        int timeout = wait ? -1 : 0;
        if (deadline >= 0) timeout = static_cast<int>(std::max<std::int64_t>(0, deadline - now_ms()));  // settle a pending Esc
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
    if (!impl_->wait_input(hundredths * 10)) {
        impl_->decoder.idle(now_ms());
        impl_->take_keys_while_small();
    }
}

void NcursesTerminal::moved(const AreaMove& move) {
    if (impl_->open) impl_->renderer->moved(move);
}

void NcursesTerminal::on_quit(std::function<void()> quit) { impl_->on_quit = std::move(quit); }

NcursesTerminal::OutputCounts NcursesTerminal::output_counts() const { return impl_->counts; }

void NcursesTerminal::end() {
    if (impl_->open || g_active == impl_.get()) impl_->stop();
}

void restore_terminal() {
    if (g_active != nullptr) g_active->stop();
}

std::string curses_library_version() { return curses_version(); }

}  // namespace platform
