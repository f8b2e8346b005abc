// Key codes: every key reaches the program as one integer. The keyboard
// decoder produces them and the screen service's key table (screen/keys.h)
// names them for the procedures.
#pragma once

#include "values/ascii.h"

namespace platform::keys {
inline constexpr int ESC = 256;
inline constexpr int ENTER = 257;
inline constexpr int BACKSPACE = 258;
inline constexpr int TAB = 259;
inline constexpr int KP_STAR = 260;
inline constexpr int HOME = 261;
inline constexpr int UP = 262;
inline constexpr int PGUP = 263;
inline constexpr int KP_MINUS = 264;
inline constexpr int LEFT = 265;
inline constexpr int RIGHT = 266;
inline constexpr int KP_PLUS = 267;
inline constexpr int END = 268;
inline constexpr int DOWN = 269;
inline constexpr int PGDN = 270;
inline constexpr int INS = 271;
inline constexpr int DEL = 272;
inline constexpr int SHIFT_ESC = 273;
inline constexpr int SHIFT_ENTER = 274;
inline constexpr int SHIFT_BACKSPACE = 275;
inline constexpr int SHIFT_TAB = 276;
inline constexpr int SHIFT_KP_MINUS = 277;
inline constexpr int SHIFT_KP_PLUS = 278;
inline constexpr int CTRL_ESC = 279;
inline constexpr int CTRL_ENTER = 280;
inline constexpr int CTRL_BACKSPACE = 281;
inline constexpr int CTRL_PRTSC = 282;
inline constexpr int CTRL_HOME = 283;
inline constexpr int CTRL_PGUP = 284;
inline constexpr int CTRL_LEFT = 285;
inline constexpr int CTRL_RIGHT = 286;
inline constexpr int CTRL_END = 287;
inline constexpr int CTRL_PGDN = 288;
inline constexpr int SHIFT_SPACE = 289;
inline constexpr int CTRL_SPACE = 290;
inline constexpr int CTRL_MINUS = 557;
inline constexpr int CTRL_2 = 562;
inline constexpr int CTRL_6 = 566;
constexpr int ctrl(char letter) { return 576 + values::to_lower(letter) - 'a' + 1; }  // Ctrl+A .. Ctrl+Z
inline constexpr int CTRL_LBRACKET = 603;
inline constexpr int CTRL_BACKSLASH = 604;
inline constexpr int CTRL_RBRACKET = 605;
constexpr int alt_digit(int d) { return 1072 + d; }
inline constexpr int ALT_MINUS = 1069;
inline constexpr int ALT_EQUALS = 1085;
constexpr int alt(char letter) { return 1088 + values::to_lower(letter) - 'a' + 1; }
constexpr int F(int n) { return 2048 + n; }
constexpr int CTRL_F(int n) { return 2560 + n; }
constexpr int ALT_F(int n) { return 3072 + n; }
constexpr int SHIFT_F(int n) { return 3584 + n; }
inline constexpr int F1 = F(1);
inline constexpr int F2 = F(2);
inline constexpr int F3 = F(3);
inline constexpr int F5 = F(5);
inline constexpr int F10 = F(10);
inline constexpr int F12 = F(12);

// Not keys: what a terminal gives instead of a key when the program is to
// end (platform/terminal.h).
inline constexpr int QUIT = 4096;           // the user quit where no window takes keys
inline constexpr int TERMINAL_LOST = 4097;  // the terminal is gone

}  // namespace platform::keys
