/*
 * Keeps one terminal's former modes and undo bytes in static storage and puts them back once, from
 * ordinary code or from a signal handler. The order is save(), set_bytes(), arm(); put_back() does
 * nothing before arm(). The handlers share that state: on_signal() calls put_back(), restores the
 * signal's former action and raises the signal again.
 */
#include "platform/terminal_restore.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/write_all.h"

namespace platform::terminal_restore {

namespace {

struct State {
    // Set by ordinary code and read in the handler, hence a volatile sig_atomic_t.
    volatile sig_atomic_t armed = 0;
    int tty_fd = -1;
    int out_fd = -1;
    termios saved{};
    bool have_termios = false;
    char bytes[512] = {};
    std::size_t length = 0;
};
State g_state;

// Every signal whose default action ends the process (SIGKILL cannot be caught).
bool ends_process(int sig) {
    // clang-format off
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
        // The real-time signals are a range found at run time, so they cannot be case labels.
        return sig >= SIGRTMIN && sig <= SIGRTMAX;
    }
    // clang-format on
}

// Signal numbers index the table directly: 1 to 64 are used, slot 0 stays empty.
constexpr int SIGNAL_SLOTS = 65;
struct sigaction g_old_actions[SIGNAL_SLOTS];
bool g_handlers_installed = false;

void on_signal(int sig) {
    int saved_errno = errno;
    put_back();
    // The former action must be back before raise(), or the signal would land in this handler
    // again.
    if (sig > 0 && sig < SIGNAL_SLOTS) sigaction(sig, &g_old_actions[sig], nullptr);
    errno = saved_errno;
    // Delivered again when the handler returns, to whatever handled it before.
    raise(sig);
}

}  // namespace

bool save(int tty_fd, int out_fd) {
    g_state.have_termios = tcgetattr(tty_fd, &g_state.saved) == 0;
    g_state.tty_fd = tty_fd;
    g_state.out_fd = out_fd;
    return g_state.have_termios;
}

const termios& saved_modes() { return g_state.saved; }

void set_bytes(std::string_view bytes) {
    std::size_t n = std::min(bytes.size(), sizeof g_state.bytes);
    std::memcpy(g_state.bytes, bytes.data(), n);
    g_state.length = n;
}

void arm() { g_state.armed = 1; }

void put_back() {
    if (!g_state.armed) return;
    // Disarmed before the write, so that a signal arriving during it does not send the bytes a
    // second time.
    g_state.armed = 0;
    write_all(g_state.out_fd, std::string_view(g_state.bytes, g_state.length));
    if (g_state.have_termios) tcsetattr(g_state.tty_fd, TCSANOW, &g_state.saved);
}

void forget() {
    g_state.armed = 0;
    if (g_state.have_termios) tcsetattr(g_state.tty_fd, TCSANOW, &g_state.saved);
    g_state.have_termios = false;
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
    g_handlers_installed = true;
}

void remove_handlers() {
    if (!g_handlers_installed) return;
    for (int sig = 1; sig < SIGNAL_SLOTS && sig < NSIG; ++sig) {
        if (!ends_process(sig)) continue;
        struct sigaction current {};
        sigaction(sig, nullptr, &current);
        // A signal that someone has taken over since install_handlers() keeps its newer action.
        if (current.sa_handler == on_signal) sigaction(sig, &g_old_actions[sig], nullptr);
    }
    g_handlers_installed = false;
}

}  // namespace platform::terminal_restore
