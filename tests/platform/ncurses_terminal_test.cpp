#include "platform/ncurses_terminal.h"
#include "platform/key_codes.h"
#include "values/cp437.h"
#include "vt_screen.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace k = platform::keys;
using platform::Cell;
using platform::Cells;
using platform::Cursor;
using platform::CursorShape;

namespace {

// A pseudo-terminal whose master side the test reads, as a terminal would.
class Pty {
public:
    Pty(int rows, int cols) {
        winsize ws{};
        ws.ws_row = static_cast<unsigned short>(rows);
        ws.ws_col = static_cast<unsigned short>(cols);
        EXPECT_EQ(openpty(&master_, &slave_, nullptr, nullptr, &ws), 0);
        reader_ = std::thread([this] { read_loop(); });
    }
    ~Pty() {
        stop_ = true;
        if (reader_.joinable()) reader_.join();
        if (master_ >= 0) close(master_);
        close(slave_);
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    int slave() const { return slave_; }
    int master() const { return master_; }

    // Closes the terminal's side, as a terminal window that is closed does.
    void hang_up() {
        stop_ = true;
        reader_.join();
        close(master_);
        master_ = -1;
    }

    // fork() with the reader thread stopped, so that the child does not start
    // with a lock that thread held at the fork (the allocator's, the
    // output's) and hang at its first allocation; the parent's reader goes
    // on afterwards with nothing lost, the bytes waiting in the pty.
    pid_t fork_child() {
        stop_ = true;
        reader_.join();
        const pid_t pid = fork();
        if (pid != 0) {
            stop_ = false;
            reader_ = std::thread([this] { read_loop(); });
        }
        return pid;
    }

    // Waits until text has been written (up to 10 s).
    void wait_for(std::string_view text) {
        for (int i = 0; i < 1000; ++i) {
            {
                std::lock_guard lock(mutex_);
                if (out_.find(text) != std::string::npos) return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ADD_FAILURE() << "never written: " << text;
    }
    // Everything written since the last call, once the writing has settled.
    std::string take() {
        std::size_t size = 0;
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            std::lock_guard lock(mutex_);
            if (out_.size() == size) break;
            size = out_.size();
        }
        std::lock_guard lock(mutex_);
        std::string s;
        s.swap(out_);
        return s;
    }
    // Waits (5 s at most) until what was written holds `expected`, then
    // takes everything as take() does.
    std::string take_once_written(std::string_view expected) {
        for (int i = 0; i < 1000; ++i) {
            {
                std::lock_guard lock(mutex_);
                if (out_.find(expected) != std::string::npos) break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return take();
    }
    void type(std::string_view bytes) {
        ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    void resize(int rows, int cols) {
        winsize ws{};
        ws.ws_row = static_cast<unsigned short>(rows);
        ws.ws_col = static_cast<unsigned short>(cols);
        ioctl(master_, TIOCSWINSZ, &ws);
        // the pty is not the test's controlling terminal: signal by hand
        raise(SIGWINCH);
    }

private:
    void read_loop() {
        char buf[4096];
        while (!stop_) {
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, 10) <= 0) continue;
            ssize_t n = read(master_, buf, sizeof buf);
            if (n <= 0) continue;
            std::lock_guard lock(mutex_);
            out_.append(buf, static_cast<std::size_t>(n));
        }
    }

    int master_ = -1, slave_ = -1;
    std::thread reader_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::string out_;
};

void put(Cells& cells, int row, int col, std::string_view text, std::uint8_t attr) {
    for (std::size_t i = 0; i < text.size(); ++i)
        cells[static_cast<std::size_t>((row - 1) * platform::COLS + col - 1) + i] =
            Cell{static_cast<std::uint8_t>(text[i]), attr};
}

Cells sample_screen() {
    Cells cells{};
    put(cells, 3, 30, "CARLEDGER", 0x4F);                             // white on red
    put(cells, 1, 1, "\xC9\xCD\xBB", 0x1E);                           // double box corner, yellow on blue
    put(cells, 10, 5, std::string("\x01\x07\x0A\x1B\x7F", 5), 0x07);  // codes that must not reach the terminal raw
    put(cells, 25, 80, "\xB2", 0x8E);                                 // blinking yellow shade, bottom right
    return cells;
}

bool contains(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }

class NcursesTerminalTest : public ::testing::Test {
protected:
    void open(const char* type = "xterm-256color", int rows = 25, int cols = 80) {
        pty_ = std::make_unique<Pty>(rows, cols);
        vt_ = std::make_unique<VtScreen>(rows, cols);
        term_ = std::make_unique<platform::NcursesTerminal>(pty_->slave(), pty_->slave(), type);
        ASSERT_TRUE(term_->ok()) << term_->error();
        started_ = settle();
    }
    void TearDown() override {
        term_.reset();
        pty_.reset();
    }
    std::string settle() {
        std::string s = pty_->take();
        vt_->feed(s);
        return s;
    }
    std::string present(const Cells& cells, const Cursor& cursor = {}) {
        term_->present(cells, cursor);
        return settle();
    }

    std::unique_ptr<Pty> pty_;
    std::unique_ptr<VtScreen> vt_;
    std::unique_ptr<platform::NcursesTerminal> term_;
    std::string started_;
};

}  // namespace

TEST_F(NcursesTerminalTest, ShowsCellsInTheirColoursAndGlyphs) {
    open();
    present(sample_screen(), Cursor{.visible = true, .row = 3, .col = 30, .shape = CursorShape::Underline});
    EXPECT_EQ(vt_->text(3, 30, 9), "CARLEDGER");
    EXPECT_EQ(vt_->pc_attr(3, 30), 0x4F);
    EXPECT_EQ(vt_->pc_attr(3, 38), 0x4F);
    EXPECT_EQ(vt_->text(1, 1, 3), "\u2554\u2550\u2557");
    EXPECT_EQ(vt_->pc_attr(1, 2), 0x1E);
    EXPECT_EQ(vt_->text(10, 5, 5), "\u263A\u2022\u25D9\u2190\u2302");
    EXPECT_EQ(vt_->text(25, 80, 1), "\u2593");
    EXPECT_EQ(vt_->pc_attr(25, 80), 0x8E);
    EXPECT_EQ(vt_->text(12, 1, 80), std::string(80, ' '));
    EXPECT_EQ(vt_->pc_attr(12, 40), 0x07);
    EXPECT_TRUE(vt_->cursor_visible());
    EXPECT_EQ(vt_->cursor_row(), 3);
    EXPECT_EQ(vt_->cursor_col(), 30);
    EXPECT_EQ(vt_->cursor_style(), 3);
}

TEST_F(NcursesTerminalTest, SendsOnlyWhatChanged) {
    open();
    Cells cells = sample_screen();
    for (int row = 5; row <= 24; ++row)
        for (int col = 1; col <= 80; ++col)
            put(cells, row, col, std::string(1, static_cast<char>('A' + (row + col) % 26)),
                static_cast<std::uint8_t>(row + col / 8));
    Cursor cursor{.visible = true, .row = 3, .col = 30};
    std::string full = present(cells, cursor);
    EXPECT_EQ(present(cells, cursor), "");

    put(cells, 20, 40, "X", 0x1F);
    std::string one = present(cells, cursor);
    EXPECT_EQ(vt_->text(20, 40, 1), "X");
    EXPECT_EQ(vt_->pc_attr(20, 40), 0x1F);
    EXPECT_LT(one.size(), 64u) << "a one-cell change sent " << testing::PrintToString(one);
    EXPECT_GT(full.size(), 1600u + 20 * one.size());
}

// Where the terminal shows something other than the cells, as "row,col" list.
std::string differences(const VtScreen& vt, const Cells& cells) {
    std::string out;
    for (int r = 1; r <= platform::ROWS; ++r)
        for (int c = 1; c <= platform::COLS; ++c) {
            const Cell& cell = cells[static_cast<std::size_t>((r - 1) * platform::COLS + c - 1)];
            std::string want = cell.ch == 0 ? " " : values::cp437::to_utf8(cell.ch);
            if (vt.text(r, c, 1) != want || vt.pc_attr(r, c) != cell.attr)
                out += std::to_string(r) + "," + std::to_string(c) + " ";
        }
    return out.substr(0, 200);
}

// A table of 10 rows of 51 columns at row 8, column 15, beside a menu on the
// left and other text on the right that differ on every row.
constexpr int AREA_ROW = 8, AREA_COL = 15, AREA_ROWS = 10, AREA_COLS = 51;

std::string table_row(int n) {
    std::string s =
        "CATEGORY " + std::to_string(n * 7919 % 100000) + " " + std::string(static_cast<std::size_t>(n % 13), 'X');
    s.resize(AREA_COLS, ' ');
    return s;
}

Cells table_beside_text() {
    Cells cells{};
    for (int r = 1; r <= 25; ++r) put(cells, r, 1, std::string(80, '\xB1'), 0x17);
    for (int r = AREA_ROW - 1; r <= AREA_ROW + AREA_ROWS; ++r) {
        put(cells, r, 2, "Item " + std::to_string(r * 37 % 91) + "   ", 0x70);
        put(cells, r, 70, "R" + std::to_string(r * 53 % 97) + "    ", 0x4F);
        put(cells, r, 14, "\xBA", 0x1F);
        put(cells, r, AREA_COL + AREA_COLS, "\xBA", 0x1F);
    }
    for (int i = 0; i < AREA_ROWS; ++i) put(cells, AREA_ROW + i, AREA_COL, table_row(i), i % 2 ? 0x1F : 0x1E);
    return cells;
}

// The table's rows moved as the display does it: up (count 1) or down.
void scroll_table(Cells& cells, int count, int first_new) {
    auto row_at = [&](int r) { return &cells[static_cast<std::size_t>((r - 1) * platform::COLS + AREA_COL - 1)]; };
    if (count > 0) {
        for (int r = AREA_ROW; r < AREA_ROW + AREA_ROWS - 1; ++r) std::copy_n(row_at(r + 1), AREA_COLS, row_at(r));
        put(cells, AREA_ROW + AREA_ROWS - 1, AREA_COL, table_row(first_new), 0x1E);
    } else {
        for (int r = AREA_ROW + AREA_ROWS - 1; r > AREA_ROW; --r) std::copy_n(row_at(r - 1), AREA_COLS, row_at(r));
        put(cells, AREA_ROW, AREA_COL, table_row(first_new), 0x1E);
    }
}

// A terminal type, and what the terminal answers when asked whether it knows
// left and right margins (nothing: it does not answer).
struct TerminalKind {
    const char* type;
    const char* answer;
    bool margins;  // whether the margins may be used
};

class TableScroll : public NcursesTerminalTest, public ::testing::WithParamInterface<TerminalKind> {
protected:
    void open_kind() {
        open(GetParam().type);
        pty_->type(GetParam().answer);
        pty_->type("z");
        // the answer is taken in, never handed on as keys: z is the first key
        EXPECT_EQ(term_->read_key(), 'z');
    }
};

TEST_P(TableScroll, OneRowScrollBesideOtherTextSendsLittleMoreThanTheNewRow) {
    // the same change drawn cell by cell, for comparison
    open_kind();
    Cells cells = table_beside_text();
    present(cells);
    Cells moved = cells;
    scroll_table(moved, 1, 50);
    std::size_t drawn = present(moved).size();
    EXPECT_EQ(differences(*vt_, moved), "");
    TearDown();

    open_kind();
    present(cells);
    int n = 60;
    for (int count : {1, 1, -1, 1, -1, -1}) {
        scroll_table(cells, count, ++n);
        term_->moved(platform::AreaMove{AREA_ROW, AREA_COL, AREA_ROWS, AREA_COLS, count});
        std::string sent = present(cells);
        EXPECT_EQ(differences(*vt_, cells), "") << "count " << count;
        // with left and right margins only the new row moves in; without
        // them the text beside the table is mended where it differs
        EXPECT_EQ(contains(sent, "\x1b[?69h"), GetParam().margins) << testing::PrintToString(sent);
        EXPECT_LT(sent.size(), GetParam().margins ? 400u : drawn)
            << "count " << count << ": " << testing::PrintToString(sent);
    }
}

TEST_P(TableScroll, AMoveThatDoesNotPayIsDrawnInstead) {
    open_kind();
    Cells cells = table_beside_text();
    present(cells);
    // every row of the area is new: moving it first would only add bytes
    for (int i = 0; i < AREA_ROWS; ++i) put(cells, AREA_ROW + i, AREA_COL, table_row(100 + i), 0x1B);
    term_->moved(platform::AreaMove{AREA_ROW, AREA_COL, AREA_ROWS, AREA_COLS, 1});
    std::string sent = present(cells);
    EXPECT_EQ(differences(*vt_, cells), "");
    EXPECT_FALSE(contains(sent, "\x1b[8;17r")) << testing::PrintToString(sent);
}

INSTANTIATE_TEST_SUITE_P(Terminals, TableScroll,
                         ::testing::Values(TerminalKind{"xterm-256color", "\x1b[?69;2$y", true},
                                           TerminalKind{"xterm-256color", "", false},
                                           TerminalKind{"xterm-256color", "\x1b[?69;0$y", false},
                                           TerminalKind{"tmux-256color", "", false},
                                           TerminalKind{"xterm", "\x1b[?69;2$y", true}));

TEST_F(NcursesTerminalTest, CursorShapesAndHiding) {
    open();
    Cells cells = sample_screen();
    present(cells, Cursor{.visible = true, .row = 5, .col = 6, .shape = CursorShape::HalfBlock});
    EXPECT_EQ(vt_->cursor_style(), 5);
    present(cells, Cursor{.visible = true, .row = 5, .col = 7, .shape = CursorShape::Block});
    EXPECT_EQ(vt_->cursor_style(), 1);
    EXPECT_EQ(vt_->cursor_col(), 7);
    present(cells, Cursor{.visible = false, .row = 5, .col = 7, .shape = CursorShape::Block});
    EXPECT_FALSE(vt_->cursor_visible());
}

TEST_F(NcursesTerminalTest, EightColourTerminalShowsBrightAsBold) {
    open("xterm");
    present(sample_screen());
    EXPECT_EQ(vt_->pc_attr(1, 1), 0x1E);
    EXPECT_TRUE(vt_->at(1, 1).bold);
    EXPECT_EQ(vt_->pc_attr(3, 30), 0x4F);
    EXPECT_EQ(vt_->pc_attr(25, 80), 0x8E);
}

TEST_F(NcursesTerminalTest, DrawsAtTheTopLeftOfALargerTerminal) {
    open("xterm-256color", 30, 100);
    present(sample_screen());
    EXPECT_EQ(vt_->text(3, 30, 9), "CARLEDGER");
    EXPECT_EQ(vt_->text(25, 80, 1), "\u2593");
    EXPECT_EQ(vt_->text(26, 1, 100), std::string(100, ' '));
    EXPECT_EQ(vt_->text(1, 81, 20), std::string(20, ' '));
}

TEST_F(NcursesTerminalTest, ReadsKeysThroughTheDecoder) {
    open();
    pty_->type("\x1b[24~");
    EXPECT_EQ(term_->read_key(), k::CTRL_ESC);
    pty_->type("\x1b[1;5H");
    EXPECT_EQ(term_->read_key(), k::CTRL_HOME);
    pty_->type("\x1b");
    EXPECT_EQ(term_->read_key(), k::ESC);
    EXPECT_EQ(term_->key_waiting(), 0);

    pty_->type("a");
    // Waits for the key to arrive rather than for a fixed time.
    int waiting = 0;
    for (int i = 0; i < 400 && waiting == 0; ++i) {
        waiting = term_->key_waiting();
        if (waiting == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(waiting, 'a');
    EXPECT_EQ(term_->key_waiting(), 'a');
    EXPECT_EQ(term_->read_key(), 'a');

    pty_->type(
        "\xe2\x82\xac"
        "b");  // the euro sign has no code: a bell, then b
    EXPECT_EQ(term_->read_key(), 'b');
    settle();
    EXPECT_EQ(vt_->bells(), 1);
}

TEST_F(NcursesTerminalTest, TooSmallTerminalAsksToEnlargeAndResizeRedraws) {
    open();
    Cells cells = sample_screen();
    present(cells);
    pty_->resize(20, 70);
    EXPECT_EQ(term_->key_waiting(), 0);
    vt_->resize(20, 70);
    settle();
    EXPECT_EQ(vt_->text(1, 1, 47), "Please enlarge the terminal to at least 80 x 25");
    EXPECT_EQ(vt_->text(3, 30, 9), std::string(9, ' '));

    pty_->type("x");  // typed while the display cannot be seen: dropped
    EXPECT_EQ(term_->key_waiting(), 0);
    present(cells);  // nothing to draw into yet
    EXPECT_EQ(vt_->text(3, 30, 9), std::string(9, ' '));

    pty_->resize(30, 100);
    vt_->resize(30, 100);
    EXPECT_EQ(term_->key_waiting(), 0);
    settle();
    EXPECT_EQ(vt_->text(3, 30, 9), "CARLEDGER");
    EXPECT_EQ(vt_->pc_attr(3, 30), 0x4F);
    EXPECT_EQ(vt_->text(1, 1, 3), "\u2554\u2550\u2557");
}

TEST_F(NcursesTerminalTest, EndPutsTheTerminalBack) {
    termios before{};
    open();
    EXPECT_TRUE(contains(started_, "\x1b[?1049h"));  // own screen
    EXPECT_TRUE(contains(started_, "\x1b[>4;2m"));   // modified keys reported
    EXPECT_TRUE(contains(started_, "\x1b="));        // keypad in application mode
    termios raw{};
    tcgetattr(pty_->slave(), &raw);
    EXPECT_FALSE(raw.c_lflag & ICANON);
    present(sample_screen(), Cursor{.visible = true, .row = 1, .col = 1, .shape = CursorShape::Block});
    term_->end();
    std::string out = settle();
    EXPECT_TRUE(contains(out, "\x1b[?1049l"));
    EXPECT_TRUE(contains(out, "\x1b[>4;0m"));
    EXPECT_TRUE(contains(out, "\x1b>"));
    // the user's own cursor shape, not the steady block
    EXPECT_TRUE(contains(out, "\x1b[0 q"));
    EXPECT_FALSE(contains(out, "\x1b[2 q"));
    tcgetattr(pty_->slave(), &before);
    EXPECT_TRUE(before.c_lflag & ICANON);
    EXPECT_TRUE(before.c_lflag & ECHO);
    term_->end();
    EXPECT_EQ(settle(), "");
}

// Each signal, sent to a program with the terminal open, leaves the terminal
// put back and then takes its usual course.
// AddressSanitizer takes the crash signals for its own reports, so a
// sanitized build checks the signals that end a program politely.
#if defined(__SANITIZE_ADDRESS__)
const int ENDING_SIGNALS[] = {SIGTERM,   SIGHUP,  SIGINT,  SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,  SIGPIPE,
                              SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGIO,   SIGPWR,  SIGRTMIN, SIGRTMAX};
#else
const int ENDING_SIGNALS[] = {SIGTERM,   SIGHUP,  SIGINT,  SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,  SIGPIPE,
                              SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGIO,   SIGPWR,  SIGRTMIN, SIGRTMAX,
                              SIGSEGV,   SIGABRT, SIGBUS,  SIGFPE,  SIGILL,  SIGTRAP, SIGSYS};
#endif
bool fatal_by_default(int sig) {
    return sig != SIGSEGV && sig != SIGABRT && sig != SIGBUS && sig != SIGFPE && sig != SIGILL && sig != SIGTRAP &&
           sig != SIGSYS;
}

TEST(NcursesTerminalSignals, TerminalIsPutBackOnEverySignal) {
    for (int sig : ENDING_SIGNALS) {
        Pty pty(25, 80);
        pid_t child = pty.fork_child();
        ASSERT_GE(child, 0);
        if (child == 0) {
            rlimit no_core{0, 0};
            setrlimit(RLIMIT_CORE, &no_core);
            alarm(20);  // a child that hangs fails the test instead of stalling it
            platform::NcursesTerminal term(pty.slave(), pty.slave(), "xterm-256color");
            term.present(sample_screen(), Cursor{.visible = true, .row = 2, .col = 2});
            if (sig == SIGABRT) abort();
            raise(sig);
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        std::string out = pty.take_once_written("\x1b[?1049l");
        EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "signal " << sig;
        if (fatal_by_default(sig)) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "signal " << sig;
        }
        EXPECT_TRUE(contains(out, "CARLEDGER")) << "signal " << sig;
        std::string after = out.substr(out.rfind("CARLEDGER"));
        EXPECT_TRUE(contains(after, "\x1b[?1049l")) << "signal " << sig;
        EXPECT_TRUE(contains(after, "\x1b[>4;0m")) << "signal " << sig;
        termios t{};
        tcgetattr(pty.slave(), &t);
        EXPECT_TRUE(t.c_lflag & ICANON) << "signal " << sig;
        EXPECT_TRUE(t.c_lflag & ECHO) << "signal " << sig;
    }
}

TEST(NcursesTerminalSignals, RestoreTerminalPutsBackTheOpenTerminal) {
    Pty pty(25, 80);
    platform::NcursesTerminal term(pty.slave(), pty.slave(), "xterm-256color");
    ASSERT_TRUE(term.ok());
    pty.take();
    platform::restore_terminal();
    EXPECT_TRUE(contains(pty.take_once_written("\x1b[?1049l"), "\x1b[?1049l"));
    termios t{};
    tcgetattr(pty.slave(), &t);
    EXPECT_TRUE(t.c_lflag & ECHO);
    platform::restore_terminal();
    EXPECT_EQ(pty.take(), "");
}

// The terminal reports a quit and leaves ending the program to its caller:
// the terminal stays as it is until end().
TEST_F(NcursesTerminalTest, EscF12AndCtrlCFromTheRequestToEnlargeReportAQuit) {
    for (std::string_view key : {"\x1b", "\x1b[24~", "\x03"}) {
        open("xterm-256color", 20, 70);
        EXPECT_EQ(vt_->text(1, 1, 47), "Please enlarge the terminal to at least 80 x 25");
        pty_->type("x");  // any other key is dropped
        pty_->type(key);
        int got = 0;
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (got == 0 && std::chrono::steady_clock::now() < until) {
            got = term_->key_waiting();
            if (got == 0) term_->idle(5);
        }
        EXPECT_EQ(got, k::QUIT) << testing::PrintToString(key);
        EXPECT_EQ(term_->read_key(), k::QUIT);  // and it stays
        EXPECT_EQ(term_->key_waiting(), k::QUIT);
        EXPECT_FALSE(contains(settle(), "\x1b[?1049l"));
        term_->end();
        EXPECT_TRUE(contains(settle(), "\x1b[?1049l"));
        TearDown();
    }
}

// A terminal that goes away (its window closed) is reported, to read_key()
// as to key_waiting(), and the process goes on to end as it decides.
TEST_F(NcursesTerminalTest, ALostTerminalIsReportedAndTheProcessGoesOn) {
    for (bool waiting : {true, false}) {
        open();
        present(sample_screen());
        pty_->hang_up();
        if (waiting) {
            EXPECT_EQ(term_->read_key(), k::TERMINAL_LOST);
        } else {
            int got = 0;
            for (int i = 0; i < 500 && got == 0; ++i) {
                got = term_->key_waiting();
                if (got == 0) term_->idle(1);
            }
            EXPECT_EQ(got, k::TERMINAL_LOST);
        }
        EXPECT_EQ(term_->key_waiting(), k::TERMINAL_LOST);
        EXPECT_EQ(term_->read_key(), k::TERMINAL_LOST);
        term_->present(sample_screen(), Cursor{.visible = true});
        term_->end();
        term_.reset();
        pty_.reset();
    }
}

TEST(NcursesTerminalSetup, WithoutATerminalNothingIsWritten) {
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_NONBLOCK), 0);
    platform::NcursesTerminal term(fds[0], fds[1], "xterm-256color");
    EXPECT_FALSE(term.ok());
    EXPECT_EQ(term.error(), "not a terminal");
    term.end();
    char c;
    EXPECT_EQ(read(fds[0], &c, 1), -1);
    close(fds[0]);
    close(fds[1]);
}

TEST(NcursesTerminalSetup, UnknownTerminalTypeIsReported) {
    Pty pty(25, 80);
    platform::NcursesTerminal term(pty.slave(), pty.slave(), "no-such-terminal-type");
    EXPECT_FALSE(term.ok());
    EXPECT_NE(term.error(), "");
    EXPECT_EQ(term.read_key(), k::CTRL_ESC);
}
