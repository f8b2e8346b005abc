/*
 * Loads one terminal description through ncurses and answers lookups from it, gathering what the
 * frame renderer draws with into one TerminalStrings. load() must succeed before capability(),
 * renderer_strings() or the fallback in size() is used, since they read the library's current
 * terminal; unload() frees it.
 */
#include "platform/terminfo_strings.h"

#include "platform/colour_map.h"

#include <algorithm>
#include <string_view>
#include <sys/ioctl.h>

#include <ncursesw/curses.h>
#include <ncursesw/term.h>

namespace platform::terminfo {

namespace {

TERMINAL* loaded = nullptr;

}  // namespace

bool load(const std::string& term_type, int fd) {
    int lookup = 0;
    // With a place for the error code, setupterm() returns on an unknown type; given null it would
    // print a message and end the program.
    if (setupterm(term_type.c_str(), fd, &lookup) != OK || cur_term == nullptr) return false;
    loaded = cur_term;
    return true;
}

void unload() {
    if (loaded == nullptr) return;
    del_curterm(loaded);
    loaded = nullptr;
}

std::string capability(const char* name) {
    char* s = tigetstr(name);
    // tigetstr() gives null for a capability the terminal lacks and -1 for a name that is no
    // string capability.
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
    return s;
}

std::string format(const std::string& capability, int a, int b) {
    const char* s = tiparm(capability.c_str(), a, b);
    return s ? s : "";
}

TerminalStrings renderer_strings(const std::string& term_type) {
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
    // With am but no xenl the cursor wraps as soon as the last column is written, instead of
    // waiting for the next character.
    t.wraps_at_last_column = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
    t.format = format;
    int colours = tigetnum("colors");
    int pairs = tigetnum("pairs");
    std::string setaf = capability("setaf"), setab = capability("setab");
    t.mode = setaf.empty() || setab.empty() ? ColourMode::Mono : colour_mode(colours, pairs);
    if (t.mode != ColourMode::Mono) {
        // Foregrounds 8 to 15 are filled only in Sixteen mode. Backgrounds stop at 7, as a cell's
        // attribute has three background bits.
        for (int c = 0; c < 16; ++c)
            if (c < 8 || t.mode == ColourMode::Sixteen) t.setaf[static_cast<std::size_t>(c)] = format(setaf, c, 0);
        for (int c = 0; c < 8; ++c) t.setab[static_cast<std::size_t>(c)] = format(setab, c, 0);
    }
    return t;
}

void size(int fd, int& rows, int& cols) {
    winsize ws{};
    if (ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        rows = ws.ws_row;
        cols = ws.ws_col;
        return;
    }
    // A missing number comes back negative and becomes 0.
    rows = std::max(tigetnum("lines"), 0);
    cols = std::max(tigetnum("cols"), 0);
}

bool knows_modified_keys(std::string_view term_type) {
    // Prefixes are compared, so "xterm-256color" matches "xterm".
    for (std::string_view t : {"xterm", "tmux", "screen", "rxvt", "foot", "alacritty", "kitty", "wezterm", "vte",
                               "gnome", "konsole", "st-", "contour"})
        if (term_type.starts_with(t)) return true;
    return false;
}

std::string library_version() { return curses_version(); }

}  // namespace platform::terminfo
