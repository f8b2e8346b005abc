/*
 * Turns a code-page-437 print job into UTF-8 text and runs lp on it, giving the outcome as a bool
 * and a fault text. submit() wraps its bytes in a spool and goes through submit_spool(), which
 * converts the job piece by piece with one CupsText into a temporary file, rewinds that file and
 * spawns lp with it as standard input. The whole job has to be converted before lp's arguments are
 * built, since its widest line picks the characters per inch. A polling loop then waits for lp,
 * and lp's exit status and the file offset it leaves behind decide the result.
 */
#include "platform/lp_printer.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "values/cp437.h"

extern char** environ;

namespace platform {

namespace {

constexpr char LF = '\n', CR = '\r', FF = '\f';

const std::array<std::string, 256>& utf8_table() {
    static const std::array<std::string, 256> t = [] {
        std::array<std::string, 256> u;
        for (int c = 0; c < 256; ++c) u[c] = values::cp437::to_utf8(static_cast<std::uint8_t>(c));
        u[0] = " ";
        return u;
    }();
    return t;
}

// The first line of what the command wrote to its error output.
std::string first_line_of(int fd) {
    // Reading at offset 0 is needed because the command's own writes moved the offset that this
    // descriptor shares with it. Text past 512 bytes is cut off.
    char buf[512];
    const ssize_t n = ::pread(fd, buf, sizeof buf, 0);
    if (n <= 0) return {};
    std::string text(buf, static_cast<std::size_t>(n));
    // Without a line break find() gives npos, which min() turns into the text's length, so that
    // erase() removes nothing.
    text.erase(std::min(text.find('\n'), text.size()));
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.pop_back();
    return text;
}

// Owns a descriptor and closes it on every way out of submit_spool(), exceptions included. A
// negative value stands for no file and is not closed.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

void CupsText::convert(std::string_view cp437, std::string& out) {
    const auto& utf8 = utf8_table();
    for (const char ch : cp437) {
        // A form feed of the job's own clears page_done_, so a page of 66 lines that already ends
        // with one does not get a second and with it a blank sheet.
        if (ch == FF) {
            out += FF;
            lines_ = 0;
            column_ = 0;
            page_done_ = false;
            continue;
        }
        if (ch == CR) {
            out += CR;
            column_ = 0;
            continue;
        }
        // The form feed is put off until something follows the 66th line feed: 66 line feeds and
        // then 'A' come out with FF before the 'A', while a job that stops there gets none.
        // column_ is already 0, as that line feed cleared it.
        if (page_done_) {  // the page ended without a form feed of its own
            out += FF;
            lines_ = 0;
            page_done_ = false;
        }
        if (ch == LF) {
            out += LF;
            column_ = 0;
            if (++lines_ == PAGE_LINES) page_done_ = true;
            continue;
        }
        out += utf8[static_cast<unsigned char>(ch)];
        // Columns count the job's characters, not the UTF-8 bytes they become. A carriage return
        // starts again at 0, so 80 characters overprinted with 80 more still make 80 columns.
        if (++column_ > widest_) widest_ = column_;
    }
}

std::vector<std::string> lp_arguments(std::string_view cpi) {
    // clang-format off
    return {"-s",
            "-o", "document-format=text/plain",
            "-o", "cpi=" + std::string(cpi),
            "-o", "lpi=6.4",
            "-o", "page-left=18",
            "-o", "page-right=18",
            "-o", "page-top=18",
            "-o", "page-bottom=18"};
    // clang-format on
}

bool LpPrinter::fail(std::string text) {
    fault_ = std::move(text);
    return false;
}

// With a callback that always agrees to wait, only the time limit can cut this job short.
bool LpPrinter::submit(std::string_view bytes) {
    PrintSpool job;
    job.append(bytes);
    return submit_spool(job, [] { return true; });
}

bool LpPrinter::submit_spool(const PrintSpool& job, const KeepWaiting& keep_waiting) {
    fault_.clear();
    const Fd converted(open_unnamed_temporary());
    if (converted.get() < 0) return fail("no temporary file for the job: " + std::string(std::strerror(errno)));

    CupsText text;
    std::string out;
    bool written = true;
    // Converted text goes out once 64 KiB have gathered, and the rest after the loop. After a
    // failed write no other is tried, though the remaining pieces are still converted.
    const bool read_back = job.read([&](std::string_view piece) {
        text.convert(piece, out);
        if (out.size() >= 64 * 1024) {
            written = written && write_all(converted.get(), out);
            out.clear();
        }
    });
    written = written && write_all(converted.get(), out);
    if (!read_back) return fail("the job could not be read back from its spool file");
    if (!written) return fail("the job could not be written for lp: " + std::string(std::strerror(errno)));
    // The size is kept for the check at the end. The offset must then go back to 0, because lp
    // inherits it and would otherwise start reading at the end of the job.
    const off_t size = ::lseek(converted.get(), 0, SEEK_END);
    ::lseek(converted.get(), 0, SEEK_SET);

    const Fd errors(open_unnamed_temporary());

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, converted.get(), STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (errors.get() >= 0)
        posix_spawn_file_actions_adddup2(&actions, errors.get(), STDERR_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    // lp gets the default signal dispositions and a process group of its
    // own, so that it and whatever it starts can be ended together.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    // Ignored signals stay ignored and blocked ones stay blocked across exec, so both are reset
    // explicitly for lp.
    for (int sig : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&defaults, sig);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    // Group 0 makes lp's process id its group id as well, which the kill(-pid) below relies on.
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    std::vector<std::string> args = lp_arguments(text.cpi());
    args.insert(args.begin(), "lp");
    std::vector<char*> argv;
    // These pointers lead into the strings of args, which must stay unchanged until lp has been
    // spawned.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    // posix_spawnp() returns its error number instead of setting errno.
    const int spawned = posix_spawnp(&pid, "lp", &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (spawned == ENOENT) return fail("lp not found (install cups-client)");
    if (spawned != 0) return fail("lp could not be started: " + std::string(std::strerror(spawned)));

    const auto deadline = std::chrono::steady_clock::now() + time_limit_;
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) return fail("lp could not be waited for: " + std::string(std::strerror(errno)));
        // Kills the whole group, then waits for lp itself so that no zombie is left.
        const auto end_lp = [&] {
            ::kill(-pid, SIGKILL);
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        };
        // Once the limit has passed keep_waiting() is not asked any more, and this flag picks
        // between the two fault texts.
        const bool late = std::chrono::steady_clock::now() >= deadline;
        bool go_on = !late;
        try {
            go_on = go_on && keep_waiting();
        } catch (...) {
            // lp is ended before the callback's exception travels on; otherwise it would run on
            // with nobody waiting for it.
            end_lp();
            throw;
        }
        if (!go_on) {
            end_lp();
            if (late) return fail("lp did not finish within " + std::to_string(time_limit_.count()) + " ms");
            return fail("printing was stopped while lp was still running");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    const std::string said = errors.get() >= 0 ? first_line_of(errors.get()) : std::string();
    if (WIFSIGNALED(status)) return fail("lp ended by signal " + std::to_string(WTERMSIG(status)));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return fail(said.empty() ? "lp ended with status " + std::to_string(WEXITSTATUS(status)) : said);
    // lp shares the file's offset with us: what it did not read is still ahead of it.
    const off_t taken = ::lseek(converted.get(), 0, SEEK_CUR);
    if (taken < size)
        return fail("lp took " + std::to_string(taken) + " of the job's " + std::to_string(size) + " bytes");
    return true;
}

}  // namespace platform
