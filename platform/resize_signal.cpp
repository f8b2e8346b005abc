/*
 * Turns SIGWINCH into bytes on a non-blocking pipe: the handler writes, fd() is polled, and
 * drain() empties the pipe. start() comes first; stop() takes the handler out before it closes the
 * pipe.
 */
#include "platform/resize_signal.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform::resize_signal {

namespace {

int g_pipe[2] = {-1, -1};
struct sigaction g_old_action;
bool g_installed = false;

void on_winch(int) {
    int saved_errno = errno;
    if (g_pipe[1] >= 0) {
        // A full pipe drops this byte, which loses nothing: the descriptor is readable already.
        char c = 'w';
        (void)!write(g_pipe[1], &c, 1);
    }
    errno = saved_errno;
}

}  // namespace

bool start() {
    if (g_installed) return true;
    if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    struct sigaction sa {};
    sa.sa_handler = on_winch;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &sa, &g_old_action);
    g_installed = true;
    return true;
}

int fd() { return g_pipe[0]; }

void drain() {
    char buf[64];
    while (read(g_pipe[0], buf, sizeof buf) > 0) {
    }
}

void stop() {
    if (g_installed) sigaction(SIGWINCH, &g_old_action, nullptr);
    g_installed = false;
    for (int& fd : g_pipe) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
}

}  // namespace platform::resize_signal
