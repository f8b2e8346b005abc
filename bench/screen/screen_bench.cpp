// Bytes sent to the terminal, and CPU time, for the display's common
// changes, each beside a full redraw of the screen: the ncurses terminal
// draws into a pseudo-terminal (xterm-256color) whose other side counts
// the bytes.
#include "platform/ncurses_terminal.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <poll.h>
#include <pty.h>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using platform::Cell;
using platform::Cells;
using platform::COLS;
using platform::Cursor;

namespace {

// A pseudo-terminal whose master side is drained by a thread of its own. The draining is needed as
// well as the counting: with nobody reading, the terminal's buffer would fill and the drawing side
// would block.
class CountingPty {
public:
    CountingPty() {
        winsize ws{};
        ws.ws_row = 25;
        ws.ws_col = 80;
        if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) std::perror("openpty");
        // Started in the constructor's body because stop_ and bytes_ are declared after reader_
        // and must be initialized before the thread uses them.
        reader_ = std::thread([this] {
            char buf[8192];
            while (!stop_) {
                pollfd p{master_, POLLIN, 0};
                // The 5 ms limit lets the loop look at stop_ again even when nothing is being
                // written; a blocking read could hang the destructor's join.
                if (poll(&p, 1, 5) <= 0) continue;
                ssize_t n = read(master_, buf, sizeof buf);
                if (n > 0) bytes_ += static_cast<std::size_t>(n);
            }
        });
    }
    ~CountingPty() {
        // The thread must have ended before the descriptors are closed, or it could poll a closed
        // one.
        stop_ = true;
        reader_.join();
        close(master_);
        close(slave_);
    }
    int slave() const { return slave_; }
    // The count once everything written so far has been read.
    std::size_t settled() {
        // Takes the count as final once two looks 20 ms apart agree: 0, then 4000, then 4000
        // returns 4000. Each call therefore takes at least 20 ms and belongs outside timed work.
        std::size_t last = bytes_;
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::size_t now = bytes_;
            if (now == last) return now;
            last = now;
        }
    }

private:
    int master_ = -1, slave_ = -1;
    std::thread reader_;
    std::atomic<bool> stop_{false};
    std::atomic<std::size_t> bytes_{0};
};

// The order of the members matters: term is built from pty's slave descriptor, and is destroyed
// first, while the reader thread still drains what it writes on the way out.
struct Fixture {
    CountingPty pty;
    platform::NcursesTerminal term{pty.slave(), pty.slave(), "xterm-256color"};
};

// All benchmarks share this one terminal, so each finds the screen the last one left; measure()
// presents its own starting screen first for that reason.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// Rows and columns count from 1: with 80 columns, row 3, column 30 is cell 2 * 80 + 29 = 189. Text
// past the right edge is cut off, but the row and a column below 1 are not checked.
void put(Cells& cells, int row, int col, const std::string& text, std::uint8_t attr) {
    for (std::size_t i = 0; i < text.size() && col + static_cast<int>(i) <= COLS; ++i)
        cells[static_cast<std::size_t>((row - 1) * COLS + col - 1) + i] = Cell{static_cast<std::uint8_t>(text[i]), attr};
}

// Overwrites the inside with blanks as well as drawing the frame, so whatever lies beneath must be
// drawn before and the contents after. The width must be at least 2 for the two side characters.
void box(Cells& cells, int row, int col, int height, int width, std::uint8_t attr) {
    for (int r = row; r < row + height; ++r) {
        std::string line(static_cast<std::size_t>(width), ' ');
        if (r == row || r == row + height - 1) std::fill(line.begin() + 1, line.end() - 1, '\xCD');
        line.front() = r == row ? '\xC9' : r == row + height - 1 ? '\xC8' : '\xBA';
        line.back() = r == row ? '\xBB' : r == row + height - 1 ? '\xBC' : '\xBA';
        put(cells, r, col, line, attr);
    }
}

// Table rows as a roster shows them, 51 columns, in key order.
std::vector<std::string> roster_rows(std::size_t count) {
    const char* categories[] = {"BOXCAR", "CABOOSE", "COVERED HOPPER", "FLATCAR", "GONDOLA", "HOPPER",
                                "LOCOMOTIVE-DIESEL", "LOCOMOTIVE-STEAM", "PASSENGER", "REEFER", "STOCK CAR", "TANK CAR"};
    const char* scales[] = {"HO", "N", "O", "S"};
    const char* makers[] = {"ATHEARN", "ATLAS", "BACHMANN", "KADEE", "LIFE-LIKE", "ROUNDHOUSE", "WALTHERS", "TYCO"};
    const char* roads[] = {"ATSF", "BN", "BNSF", "CB&Q", "CNW", "CSX", "D&RGW", "GN", "MILW", "NKP", "NP", "PRR",
                           "SP", "UP", "WP"};
    // A fixed seed gives the same rows in every run, which keeps the byte counts comparable.
    std::mt19937 rng(1);
    struct R {
        std::string cat, scale, maker, road;
        unsigned number;
    };
    std::vector<R> rs;
    for (std::size_t i = 0; i < count; ++i)
        rs.push_back({categories[rng() % 12], scales[rng() % 4], makers[rng() % 8], roads[rng() % 15],
                      static_cast<unsigned>(rng() % 99999)});
    // Sorts by the columns in the order they are printed, so neighbouring rows begin with the same
    // text and a scroll changes few leading cells.
    std::sort(rs.begin(), rs.end(), [](const R& a, const R& b) {
        return std::tie(a.cat, a.scale, a.maker, a.road, a.number) < std::tie(b.cat, b.scale, b.maker, b.road, b.number);
    });
    std::vector<std::string> rows;
    for (const R& r : rs) {
        char line[64];
        std::snprintf(line, sizeof line, "%-18.18s %-3s %-11.11s %-6s %10u", r.cat.c_str(), r.scale.c_str(),
                      r.maker.c_str(), r.road.c_str(), r.number);
        rows.push_back(std::string(line).substr(0, 51));
    }
    return rows;
}

// A table window over a menu, the way the program's screens stack.
constexpr int AREA_ROW = 8, AREA_COL = 15, AREA_ROWS = 10, AREA_COLS = 51;

// Paints from back to front: background, title box, menu, table window, then its shadow. Later
// calls overwrite earlier ones, so the order decides what shows. The table's rows are left blank
// for fill_row().
Cells table_screen(bool menu_beneath = true) {
    Cells cells{};
    for (int r = 1; r <= 25; ++r) put(cells, r, 1, std::string(80, '\xB1'), 0x17);
    box(cells, 2, 20, 8, 40, 0x1F);
    put(cells, 3, 30, "CARLEDGER - Version 1.1", 0x4F);
    // a menu beneath, showing left of the table on the table's rows, so that
    // no two of those rows are alike across the whole screen width
    if (menu_beneath) {
        box(cells, 7, 1, 13, 12, 0x70);
        const char* items[] = {"Roster", "Scales", "Categories", "Roadnames", "Print", "Deluxe", "Standard",
                               "Reports", "Help", "Quit", "Setup"};
        for (int i = 0; i < 11; ++i) put(cells, 8 + i, 2, items[i], 0x70);
    }
    box(cells, 5, 13, 16, 55, 0x1F);
    put(cells, 6, 15, "CATEGORY-TYPE      SCL MANUFACTURER ROAD    NUMBER", 0x1E);
    put(cells, 19, 15, "Ins Add  Del Delete  Enter Change  Esc Exit", 0x1B);
    // The shadow lies one cell right of and below the window, which covers rows 5 to 20 and
    // columns 13 to 67: column 68 here, row 21 in the next line.
    for (int r = 6; r <= 21; ++r) put(cells, r, 68, " ", 0x08);
    put(cells, 21, 14, std::string(55, ' '), 0x08);
    return cells;
}

// area_row counts from 0, so 0 is screen row 8. Padding to the full width erases a longer row
// shown before. The text must not be longer than AREA_COLS, because the unsigned subtraction would
// wrap; roster_rows() cuts its rows to 51 for this.
void fill_row(Cells& cells, int area_row, const std::string& text) {
    put(cells, AREA_ROW + area_row, AREA_COL, text + std::string(AREA_COLS - text.size(), ' '), 0x1F);
}

struct Figures {
    double bytes = 0;
    double cpu_ns = 0;
};
// Filled by measure() under the label each benchmark passes. When the library calls a benchmark
// again with more iterations, the later figures replace the earlier ones.
std::map<std::string, Figures> g_figures;

// Counts the calling thread only, so the work of the thread that reads the pseudo-terminal stays
// out.
double thread_cpu_ns() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e9 + static_cast<double>(ts.tv_nsec);
}

// Runs step (which presents once or more) for every iteration and records
// the bytes and CPU time of one iteration.
template <typename Step>
void measure(benchmark::State& state, const std::string& name, Cells& cells, Step step) {
    Fixture& f = fixture();
    Cursor hidden{};
    // Draws the starting screen and waits until its bytes are counted, so that they are not
    // charged to the first step.
    f.term.present(cells, hidden);
    std::size_t before = f.pty.settled();
    double cpu_before = thread_cpu_ns();
    std::int64_t n = 0;
    for (auto _ : state) {
        step(f.term, cells, n);
        ++n;
    }
    // The CPU time is read before settled(), whose waiting is not part of the change; the bytes
    // must be read after it, or the last ones would be missed.
    double cpu = thread_cpu_ns() - cpu_before;
    std::size_t bytes = f.pty.settled() - before;
    double per = n ? static_cast<double>(bytes) / static_cast<double>(n) : 0;
    state.counters["bytes"] = per;
    g_figures[name] = {per, n ? cpu / static_cast<double>(n) : 0};
}

// In key order neighbouring rows share their leading columns; shuffled,
// they share almost nothing.
const std::vector<std::string>& rows(bool shuffled) {
    static const std::vector<std::string> sorted = roster_rows(5000);
    static const std::vector<std::string> mixed = [] {
        std::vector<std::string> r = sorted;
        // Mixes a copy of the same rows, so any difference between the two variants comes from
        // their order alone.
        std::shuffle(r.begin(), r.end(), std::mt19937(2));
        return r;
    }();
    return shuffled ? mixed : sorted;
}

void BM_FullRedraw(benchmark::State& state) {
    // Two screens that differ in every cell, shown in turn.
    Cells a = table_screen(), b{};
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = Cell{static_cast<std::uint8_t>('A' + i % 26), static_cast<std::uint8_t>(0x70 | (i / 80 % 7))};
    Cells cells = a;
    measure(state, "full redraw", cells, [&](platform::NcursesTerminal& t, Cells& c, std::int64_t n) {
        // measure() has already shown a, so the first step (n = 0) must bring b; starting with a
        // would change nothing on the screen.
        c = n % 2 ? a : b;
        t.present(c, Cursor{});
    });
}

// range(0): rows in key order (0) or mixed (1); range(1): a menu beneath
// showing beside the table (0) or a plain background (1), where whole
// screen lines repeat and the terminal can scroll them itself.
void BM_TableScrollOneRow(benchmark::State& state) {
    bool shuffled = state.range(0) != 0;
    bool plain = state.range(1) != 0;
    Cells cells = table_screen(!plain);
    const auto& rs = rows(shuffled);
    for (int r = 0; r < AREA_ROWS; ++r) fill_row(cells, r, rs[static_cast<std::size_t>(r)]);
    std::string name = std::string("one-row scroll") + (shuffled ? ", mixed" : "") + (plain ? ", plain" : "");
    measure(state, name.c_str(), cells, [&](platform::NcursesTerminal& t, Cells& c, std::int64_t n) {
        // Moves each row up by one, from the top down, so that a row is copied before it is
        // overwritten. For r = 0 the source index (8 + 0) * COLS + 14 is screen row 9, column 15,
        // and the target is row 8.
        for (int r = 0; r < AREA_ROWS - 1; ++r)
            std::copy_n(&c[static_cast<std::size_t>((AREA_ROW + r) * COLS + AREA_COL - 1)], AREA_COLS,
                        &c[static_cast<std::size_t>((AREA_ROW + r - 1) * COLS + AREA_COL - 1)]);
        // Rows 0 to 9 are on the screen at the start, so step 0 brings in row 10; after the last
        // of the 5000 the list starts over.
        fill_row(c, AREA_ROWS - 1, rs[static_cast<std::size_t>(n + AREA_ROWS) % rs.size()]);
        t.present(c, Cursor{});
    });
}

void BM_PageRefill(benchmark::State& state) {
    Cells cells = table_screen();
    bool shuffled = state.range(0) != 0;
    const auto& rs = rows(shuffled);
    measure(state, shuffled ? "page refill, mixed" : "page refill", cells, [&](platform::NcursesTerminal& t, Cells& c, std::int64_t n) {
        // Step n shows the ten rows from n * 10 on: step 0 rows 0 to 9, step 1 rows 10 to 19. No
        // row stays from one page to the next.
        for (int r = 0; r < AREA_ROWS; ++r)
            fill_row(c, r, rs[static_cast<std::size_t>(n * AREA_ROWS + r) % rs.size()]);
        t.present(c, Cursor{});
    });
}

void BM_WindowOpenAndClose(benchmark::State& state) {
    Cells cells = table_screen();
    const auto& rs = rows(false);
    for (int r = 0; r < AREA_ROWS; ++r) fill_row(cells, r, rs[static_cast<std::size_t>(r)]);
    measure(state, "window open+close", cells, [&](platform::NcursesTerminal& t, Cells& c, std::int64_t) {
        // Keeps the screen from before the window so that closing puts back exactly what it
        // covered. One iteration presents twice, so its figures are for opening and closing
        // together.
        Cells under = c;
        box(c, 9, 22, 9, 37, 0x4F);
        put(c, 11, 25, "Press Enter to Delete", 0x4F);
        put(c, 13, 25, "Esc Cancel", 0x4E);
        t.present(c, Cursor{});
        c = under;
        t.present(c, Cursor{});
    });
}

}  // namespace

BENCHMARK(BM_FullRedraw);
BENCHMARK(BM_TableScrollOneRow)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"mixed", "plain"});
BENCHMARK(BM_PageRefill)->Arg(0)->Arg(1)->ArgName("mixed");
BENCHMARK(BM_WindowOpenAndClose);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    auto full = g_figures.find("full redraw");
    // Every percentage is relative to the full redraw, so nothing is printed when a filter left
    // that benchmark out. A change of 300 bytes against a redraw of 6000 shows as 5.0%.
    if (full != g_figures.end() && full->second.bytes > 0) {
        std::printf("\n%-30s %8s %9s %10s %9s\n", "change", "bytes", "of full", "CPU us", "of full");
        for (const auto& [name, fig] : g_figures)
            std::printf("%-30s %8.0f %8.1f%% %10.2f %8.1f%%\n", name.c_str(), fig.bytes,
                        100 * fig.bytes / full->second.bytes, fig.cpu_ns / 1000,
                        100 * fig.cpu_ns / full->second.cpu_ns);
        // This label belongs to the variant with rows in key order over the menu; the others add
        // ", mixed" or ", plain". It must match the name built in BM_TableScrollOneRow.
        auto scroll = g_figures.find("one-row scroll");
        if (scroll != g_figures.end())
            std::printf("one-row scroll: %.0f bytes (target under 400)\n", scroll->second.bytes);
    }
    benchmark::Shutdown();
    return 0;
}
