/*
 * Feeds the decoder the bytes that terminals send and compares the key codes that come out. Most
 * tests are tables run through decode_keys(), which takes its input as complete and so settles an
 * Esc or a character left unfinished at the end. The later tests drive a KeyDecoder directly and
 * pass the time in themselves, so the timing rules are tested without waiting. Three outcomes must
 * be kept apart: a key code, KEY_UNMAPPED for a character that has no code or is malformed, and no
 * key at all for a key or sequence without a code.
 */
#include "platform/key_decoder.h"
#include "platform/key_codes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace k = platform::keys;
using platform::decode_keys;
using platform::KEY_UNMAPPED;
using platform::KeyDecoder;

namespace {

// One input and the keys it must give, in order; an empty list means that the bytes are swallowed
// without a trace.
struct Case {
    const char* what;
    std::string bytes;
    std::vector<int> keys;
};

// Uses EXPECT, so one wrong row does not hide the rows after it; the row's name is in the message.
void check(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(decode_keys(c.bytes), c.keys) << c.what;
}

// Takes the waiting keys out, so that the next step of a test sees just the keys of its own bytes.
std::vector<int> drain(KeyDecoder& d) {
    std::vector<int> keys;
    while (d.has_key()) keys.push_back(d.pop());
    return keys;
}

}  // namespace

// The modifier parameter is 1 plus a sum of Shift 1, Alt 2, Ctrl 4 and Meta 8. In "15;2~" the 15
// is F5 and 2 - 1 = 1 is Shift; "1;5Q" is F2 with 5 - 1 = 4, Ctrl. F12 gives Ctrl+Esc when pressed
// alone but keeps its own code with Shift, so the modifier has to be read before that substitution
// is made.
TEST(KeyDecoder, XtermFunctionKeysWithModifiers) {
    check({
        {"F1", "\x1bOP", {k::F(1)}},
        {"F2", "\x1bOQ", {k::F(2)}},
        {"F3", "\x1bOR", {k::F(3)}},
        {"F4", "\x1bOS", {k::F(4)}},
        {"F5", "\x1b[15~", {k::F(5)}},
        {"F6", "\x1b[17~", {k::F(6)}},
        {"F9", "\x1b[20~", {k::F(9)}},
        {"F10", "\x1b[21~", {k::F(10)}},
        {"F11", "\x1b[23~", {k::F(11)}},
        {"F12 acts as Ctrl+Esc", "\x1b[24~", {k::CTRL_ESC}},
        {"Shift+F1", "\x1b[1;2P", {k::SHIFT_F(1)}},
        {"Ctrl+F2", "\x1b[1;5Q", {k::CTRL_F(2)}},
        {"Alt+F3", "\x1b[1;3R", {k::ALT_F(3)}},
        {"Shift+F1, old SS3 form", "\x1bO2P", {k::SHIFT_F(1)}},
        {"Shift+F5", "\x1b[15;2~", {k::SHIFT_F(5)}},
        {"Ctrl+F10", "\x1b[21;5~", {k::CTRL_F(10)}},
        {"Alt+F11", "\x1b[23;3~", {k::ALT_F(11)}},
        {"Shift+F12", "\x1b[24;2~", {k::SHIFT_F(12)}},
        {"VT220 F1 form", "\x1b[11~", {k::F(1)}},
        {"VT220 F4 form", "\x1b[14~", {k::F(4)}},
        {"Meta+F1 has no code", "\x1b[1;9P", {}},
    });
}

// The same key arrives as a CSI letter, an SS3 letter or a number before a tilde, depending on the
// terminal and its mode, and must give one code. Modifier 6 is 1 + Shift 1 + Ctrl 4, and Ctrl
// wins. Shift with a cursor key is ignored, but Ctrl+Up, Alt+Left and Ctrl+Del must give nothing:
// falling back to the plain key would move the cursor or delete on a key the user did not press.
TEST(KeyDecoder, CursorAndEditingKeysInEveryForm) {
    check({
        {"Up CSI", "\x1b[A", {k::UP}},
        {"Down CSI", "\x1b[B", {k::DOWN}},
        {"Right CSI", "\x1b[C", {k::RIGHT}},
        {"Left CSI", "\x1b[D", {k::LEFT}},
        {"Up SS3 (cursor key mode)", "\x1bOA", {k::UP}},
        {"Left SS3", "\x1bOD", {k::LEFT}},
        {"Home CSI H", "\x1b[H", {k::HOME}},
        {"Home SS3", "\x1bOH", {k::HOME}},
        {"Home 1~", "\x1b[1~", {k::HOME}},
        {"Home 7~ (rxvt)", "\x1b[7~", {k::HOME}},
        {"End CSI F", "\x1b[F", {k::END}},
        {"End SS3", "\x1bOF", {k::END}},
        {"End 4~", "\x1b[4~", {k::END}},
        {"End 8~ (rxvt)", "\x1b[8~", {k::END}},
        {"Ins", "\x1b[2~", {k::INS}},
        {"Del", "\x1b[3~", {k::DEL}},
        {"PgUp", "\x1b[5~", {k::PGUP}},
        {"PgDn", "\x1b[6~", {k::PGDN}},
        {"Ctrl+Home", "\x1b[1;5H", {k::CTRL_HOME}},
        {"Ctrl+End", "\x1b[1;5F", {k::CTRL_END}},
        {"Ctrl+PgUp", "\x1b[5;5~", {k::CTRL_PGUP}},
        {"Ctrl+PgDn", "\x1b[6;5~", {k::CTRL_PGDN}},
        {"Ctrl+Left", "\x1b[1;5D", {k::CTRL_LEFT}},
        {"Ctrl+Right", "\x1b[1;5C", {k::CTRL_RIGHT}},
        {"Ctrl+Shift+Left counts as Ctrl+Left", "\x1b[1;6D", {k::CTRL_LEFT}},
        {"Shift+Up is Up", "\x1b[1;2A", {k::UP}},
        {"Ctrl+Up has no code", "\x1b[1;5A", {}},
        {"Alt+Left has no code", "\x1b[1;3D", {}},
        {"Ctrl+Del has no code", "\x1b[3;5~", {}},
        {"Shift+Tab", "\x1b[Z", {k::SHIFT_TAB}},
        {"rxvt Ctrl+PgUp", "\x1b[5^", {k::CTRL_PGUP}},
        {"rxvt Ctrl+Left", "\x1bOd", {k::CTRL_LEFT}},
        {"rxvt Shift+Up", "\x1b[a", {k::UP}},
    });
}

// The SS3 letter of these keys is their character plus 0x40: 'j' is 0x6A and gives 0x2A, the star;
// 'p' to 'y' give the digits 0 to 9; 'M' gives 0x0D, Enter. The star, plus and minus have codes of
// their own here, apart from the typed characters, while the slash, the point and the digits do
// not.
TEST(KeyDecoder, KeypadInApplicationMode) {
    check({
        {"keypad *", "\x1bOj", {k::KP_STAR}},
        {"keypad +", "\x1bOk", {k::KP_PLUS}},
        {"keypad -", "\x1bOm", {k::KP_MINUS}},
        {"keypad Enter", "\x1bOM", {k::ENTER}},
        {"Shift+keypad -", "\x1bO2m", {k::SHIFT_KP_MINUS}},
        {"Shift+keypad +", "\x1bO2k", {k::SHIFT_KP_PLUS}},
        {"Ctrl+keypad * is Ctrl+PrtSc", "\x1bO5j", {k::CTRL_PRTSC}},
        {"keypad /", "\x1bOo", {'/'}},
        {"keypad .", "\x1bOn", {'.'}},
        {"keypad 0", "\x1bOp", {'0'}},
        {"keypad 9", "\x1bOy", {'9'}},
        {"keypad 5 alone has no code", "\x1b[E", {}},
        {"keypad 5 on the Linux console", "\x1b[G", {}},
    });
}

// After ESC [ a second bracket does not end the sequence: one more letter belongs to it. The
// unknown Z shows this, as it must be swallowed and not typed. Shifted function keys come under
// the numbers of F13 to F20, so ten is taken off: F15 is Shift+F5.
TEST(KeyDecoder, LinuxConsoleSequences) {
    check({
        {"F1", "\x1b[[A", {k::F(1)}},
        {"F2", "\x1b[[B", {k::F(2)}},
        {"F5", "\x1b[[E", {k::F(5)}},
        {"F6", "\x1b[17~", {k::F(6)}},
        {"F12", "\x1b[24~", {k::CTRL_ESC}},
        {"Shift+F3 (F13)", "\x1b[25~", {k::SHIFT_F(3)}},
        {"Shift+F5 (F15)", "\x1b[28~", {k::SHIFT_F(5)}},
        {"Shift+F10 (F20)", "\x1b[34~", {k::SHIFT_F(10)}},
        {"Home", "\x1b[1~", {k::HOME}},
        {"End", "\x1b[4~", {k::END}},
        {"unknown bracket key", "\x1b[[Z", {}},
    });
}

// Two forms carry a character code and a modifier. In "27;5;13~" the leading 27 is a fixed marker,
// 5 is Ctrl and 13 is Enter; "13;5u" says the same with the code first. Num Lock adds 128 to the
// modifier, so 133 - 1 = 132 is 128 + 4 and must count as Ctrl alone. In "97:65;2u" the number
// after the colon is the shifted character and is the one to use. A character without a PC code
// gives KEY_UNMAPPED, but a key that types nothing, like keypad 5 alone, gives no key.
TEST(KeyDecoder, ModifiedKeyFormsReportCtrlEscCtrlEnterShiftEnter) {
    check({
        {"xterm Ctrl+Esc", "\x1b[27;5;27~", {k::CTRL_ESC}},
        {"xterm Ctrl+Enter", "\x1b[27;5;13~", {k::CTRL_ENTER}},
        {"xterm Shift+Enter", "\x1b[27;2;13~", {k::SHIFT_ENTER}},
        {"xterm Shift+Esc", "\x1b[27;2;27~", {k::SHIFT_ESC}},
        {"xterm Ctrl+Backspace", "\x1b[27;5;127~", {k::CTRL_BACKSPACE}},
        {"xterm Shift+Backspace", "\x1b[27;2;8~", {k::SHIFT_BACKSPACE}},
        {"xterm Ctrl+A", "\x1b[27;5;97~", {k::ctrl('a')}},
        {"xterm Alt+a", "\x1b[27;3;97~", {k::alt('a')}},
        {"xterm Ctrl+[", "\x1b[27;5;91~", {k::CTRL_LBRACKET}},
        {"xterm Ctrl+2", "\x1b[27;5;50~", {k::CTRL_2}},
        {"xterm Shift+Space", "\x1b[27;2;32~", {k::SHIFT_SPACE}},
        {"xterm Shift+a", "\x1b[27;2;65~", {'A'}},
        {"xterm Ctrl+Alt+a has no code", "\x1b[27;7;97~", {}},
        {"CSI-u Ctrl+Esc", "\x1b[27;5u", {k::CTRL_ESC}},
        {"CSI-u Ctrl+Enter", "\x1b[13;5u", {k::CTRL_ENTER}},
        {"CSI-u Shift+Enter", "\x1b[13;2u", {k::SHIFT_ENTER}},
        {"CSI-u Esc", "\x1b[27u", {k::ESC}},
        {"CSI-u Shift+Tab", "\x1b[9;2u", {k::SHIFT_TAB}},
        {"CSI-u Ctrl+Space", "\x1b[32;5u", {k::CTRL_SPACE}},
        {"CSI-u Ctrl+a with Num Lock on", "\x1b[97;133u", {k::ctrl('a')}},
        {"CSI-u Shift+a with its shifted form", "\x1b[97:65;2u", {'A'}},
        {"CSI-u Alt+7", "\x1b[55;3u", {k::alt_digit(7)}},
        {"CSI-u keypad Enter", "\x1b[57414u", {k::ENTER}},
        {"CSI-u keypad *", "\x1b[57411u", {k::KP_STAR}},
        {"CSI-u keypad -", "\x1b[57412u", {k::KP_MINUS}},
        {"CSI-u keypad 7", "\x1b[57406u", {'7'}},
        {"CSI-u keypad =", "\x1b[57415u", {'='}},
        {"CSI-u keypad Home", "\x1b[57423u", {k::HOME}},
        {"CSI-u keypad 5 alone", "\x1b[57427u", {}},
        {"CSI-u e acute", "\x1b[233u", {130}},
        {"CSI-u character without a code", "\x1b[8364u", {KEY_UNMAPPED}},
    });
}

// Tab, Enter and Backspace share their bytes with Ctrl+I, Ctrl+M, Ctrl+J and Ctrl+H, and the named
// key wins. The NUL needs a counted string, since a literal would end at it, and some literals are
// split because a hex escape would take a following 'a' as one more digit. Characters beyond ASCII
// give their PC code: e acute is 130.
TEST(KeyDecoder, ControlBytesAndCharacters) {
    // clang-format off
    check({
        {"NUL is Ctrl+Space", std::string(1, '\0'), {k::CTRL_SPACE}},
        {"Ctrl+A", "\x01", {k::ctrl('a')}},
        {"Ctrl+C", "\x03", {k::ctrl('c')}},
        {"Ctrl+G", "\x07", {k::ctrl('g')}},
        {"Ctrl+K", "\x0b", {k::ctrl('k')}},
        {"Ctrl+Q", "\x11", {k::ctrl('q')}},
        {"Ctrl+S", "\x13", {k::ctrl('s')}},
        {"Ctrl+Z", "\x1a", {k::ctrl('z')}},
        {"BS is Backspace", "\x08", {k::BACKSPACE}},
        {"DEL is Backspace", "\x7f", {k::BACKSPACE}},
        {"Tab", "\t", {k::TAB}},
        {"CR is Enter", "\r", {k::ENTER}},
        {"LF is Enter", "\n", {k::ENTER}},
        {"Ctrl+\\", "\x1c", {k::CTRL_BACKSLASH}},
        {"Ctrl+]", "\x1d", {k::CTRL_RBRACKET}},
        {"Ctrl+^", "\x1e", {k::CTRL_6}},
        {"Ctrl+_ is Ctrl+-", "\x1f", {k::CTRL_MINUS}},
        {"printable ASCII", "aZ 9~", {'a', 'Z', ' ', '9', '~'}},
        {"e acute", "\xc3\xa9", {130}},
        {"box drawing", "\xe2\x94\x82", {179}},
        {"dark shade", "\xe2\x96\x93", {178}},
        {"sharp s", "\xc3\x9f", {225}},
        {"no-break space", "\xc2\xa0", {255}},
        {"euro sign has no code", "\xe2\x82\xac", {KEY_UNMAPPED}},
        {"emoji has no code", "\xf0\x9f\x9a\x82", {KEY_UNMAPPED}},
        {"stray continuation byte", "\x80" "a", {KEY_UNMAPPED, 'a'}},
        {"invalid lead byte", "\xff", {KEY_UNMAPPED}},
        {"overlong form", "\xe0\x80\xa0", {KEY_UNMAPPED}},
        {"cut-off character, then a letter", "\xe2\x82" "a", {KEY_UNMAPPED, 'a'}},
        {"cut-off character at the end", "\xc3", {KEY_UNMAPPED}},
    });
    // clang-format on
}

// Esc before a character means Alt, and the letter's case is dropped. ESC O also begins the SS3
// sequences, so it is Alt+O just when nothing follows. What Alt cannot combine with gives no key,
// not even KEY_UNMAPPED, and takes the whole character along: the two bytes of e acute leave
// nothing behind. A second Esc shows that the first stood alone, and the second may still begin a
// sequence.
TEST(KeyDecoder, AltAsEscPrefix) {
    // clang-format off
    check({
        {"Alt+a", "\x1b" "a", {k::alt('a')}},
        {"Alt+Shift+z", "\x1bZ", {k::alt('z')}},
        {"Alt+0", "\x1b" "0", {k::alt_digit(0)}},
        {"Alt+9", "\x1b" "9", {k::alt_digit(9)}},
        {"Alt+-", "\x1b-", {k::ALT_MINUS}},
        {"Alt+=", "\x1b=", {k::ALT_EQUALS}},
        {"Alt+O alone", "\x1bO", {k::alt('o')}},
        {"Alt with punctuation has no code", "\x1b,", {}},
        {"Alt+Enter has no code", "\x1b\r", {}},
        {"Alt+Backspace has no code", "\x1b\x7f", {}},
        {"Alt with e acute has no code", "\x1b\xc3\xa9", {}},
        {"Esc alone", "\x1b", {k::ESC}},
        {"two Escs", "\x1b\x1b", {k::ESC, k::ESC}},
        {"Esc, then a sequence", "\x1b\x1b[A", {k::ESC, k::UP}},
    });
    // clang-format on
}

// The 'x' after a sequence proves where the decoder thinks it ended: one byte too few would type
// the sequence's tail, one too many would lose the 'x'. A new Esc or a control byte breaks a
// sequence off and is then read for itself, so Enter still arrives after "ESC [ 1". The run of 60
// digits is too big for any integer type and must still be followed to its tilde.
TEST(KeyDecoder, UnknownSequencesAreDroppedWhole) {
    check({
        {"unknown number", "\x1b[99~x", {'x'}},
        {"terminal reply with a private marker", "\x1b[?1;2cx", {'x'}},
        {"bracketed paste marker", "\x1b[200~", {}},
        {"intermediate byte", "\x1b[2 qx", {'x'}},
        {"sequences back to back", "\x1b[A\x1b[B\x1bOP", {k::UP, k::DOWN, k::F(1)}},
        {"keys around a sequence", "ab\x1bOPc", {'a', 'b', k::F(1), 'c'}},
        {"cut by a new Esc", "\x1b[1;\x1b[B", {k::DOWN}},
        {"cut by a control byte", "\x1b[1\r", {k::ENTER}},
        {"long sequence", "\x1b[" + std::string(60, '1') + "~x", {'x'}},
    });
}

TEST(KeyDecoder, LoneEscIsToldFromSequenceByTime) {
    KeyDecoder d;
    d.feed("\x1b", 1000);
    EXPECT_FALSE(d.has_key());
    // The time by which the caller must call idle() if no byte comes: 1000 + 25 = 1025. It is -1
    // when nothing is pending.
    EXPECT_EQ(d.deadline(), 1000 + KeyDecoder::ESC_TIMEOUT_MS);
    d.idle(1010);
    EXPECT_FALSE(d.has_key());
    // Exactly at the deadline the Esc is settled; at 1010 it still had to wait.
    d.idle(1025);
    EXPECT_EQ(drain(d), std::vector<int>{k::ESC});
    EXPECT_EQ(d.deadline(), -1);

    // The same decoder goes on, so an Esc settled earlier must leave no state behind that would
    // spoil this sequence.
    d.feed("\x1b", 2000);
    d.feed("[A", 2005);
    EXPECT_EQ(drain(d), std::vector<int>{k::UP});

    d.feed("\x1b", 3000);
    d.feed("a", 3010);
    EXPECT_EQ(drain(d), std::vector<int>{k::alt('a')});

    d.feed("\x1b", 4000);
    // No idle() came between, so feed() itself has to compare the times before it joins the new
    // byte to the old Esc.
    d.feed("a", 4030);  // late: the Esc stood alone
    EXPECT_EQ(drain(d), (std::vector<int>{k::ESC, 'a'}));
}

// The boundary in milliseconds as written, on both sides of it: a byte 24 ms
// after an Esc still belongs to it, one 25 ms after comes too late.
TEST(KeyDecoder, LoneEscBoundaryIsTwentyFiveMillisecondsOnBothSides) {
    struct Boundary {
        const char* what;
        std::int64_t after_ms;
        std::vector<int> idle_keys;  // what idle() at that time has settled
        std::vector<int> fed_keys;   // an "a" fed at that time instead
    };
    const Boundary cases[] = {
        {"one millisecond before", 24, {}, {k::alt('a')}},
        {"at the boundary", 25, {k::ESC}, {k::ESC, 'a'}},
    };
    for (const Boundary& c : cases) {
        // Two decoders, because idle() at the boundary would settle the Esc and leave nothing for
        // the fed byte to join.
        KeyDecoder idle;
        idle.feed("\x1b", 5000);
        idle.idle(5000 + c.after_ms);
        EXPECT_EQ(drain(idle), c.idle_keys) << c.what;

        KeyDecoder fed;
        fed.feed("\x1b", 5000);
        fed.feed("a", 5000 + c.after_ms);
        EXPECT_EQ(drain(fed), c.fed_keys) << c.what;
    }
}

TEST(KeyDecoder, SequencesAndCharactersSplitAcrossReads) {
    KeyDecoder d;
    // A read may end anywhere in a sequence; the parameters seen so far must be kept until the
    // rest arrives.
    d.feed("\x1b[1;", 0);
    d.feed("5H", 3);
    EXPECT_EQ(drain(d), std::vector<int>{k::CTRL_HOME});

    // Two of the three bytes of a box character: no key yet, and no KEY_UNMAPPED either, as the
    // last byte may still come.
    d.feed("\xe2\x94", 100);
    EXPECT_FALSE(d.has_key());
    d.feed("\x82", 102);
    EXPECT_EQ(drain(d), std::vector<int>{179});

    d.feed("\x1b[1;", 200);  // the rest never comes: dropped
    // 30 ms after the last byte, past the limit of 25. A cut-off sequence goes without a key,
    // whereas a cut-off character would give KEY_UNMAPPED.
    d.idle(230);
    EXPECT_FALSE(d.has_key());
    EXPECT_EQ(d.deadline(), -1);
}

// Typed bytes that are not well-formed UTF-8. A byte that can begin no
// character (a continuation byte, 0xC0, 0xC1, 0xF5-0xFF) is one unmapped key
// at once; a sequence cut by a byte that does not continue it is one
// unmapped key of the bytes before that byte; a whole sequence that UTF-8
// forbids (an overlong form, a surrogate, above U+10FFFF) is one unmapped
// key; a cut-off sequence waits for its rest, and is one unmapped key when
// none comes. After Esc (Alt) the same bytes go, without a key.
TEST(KeyDecoder, MalformedUtf8) {
    const int U = KEY_UNMAPPED;
    // The two lists differ just where the input ends inside a character: "a", E2, 82 gives 'a' at
    // once, and the unmapped key only after the pause.
    struct Malformed {
        const char* what;
        std::string bytes;
        std::vector<int> at_once;  // fed, before any pause
        std::vector<int> settled;  // after the pause
    };
    // clang-format off
    const Malformed cases[] = {
        {"stray continuation byte", "a\x80" "b", {'a', U, 'b'}, {'a', U, 'b'}},
        {"stray continuation byte at the end", "a\xbf", {'a', U}, {'a', U}},
        {"0xFF", "\xff" "b", {U, 'b'}, {U, 'b'}},
        {"five-byte form", "\xf8\x88\x80\x80\x80", {U, U, U, U, U}, {U, U, U, U, U}},
        {"lead byte 0xC0 alone", "\xc0", {U}, {U}},
        {"overlong NUL in two bytes", "\xc0\x80" "b", {U, U, 'b'}, {U, U, 'b'}},
        {"overlong A in two bytes", "\xc1\x81", {U, U}, {U, U}},
        {"lead byte 0xF5", "\xf5\x80\x80\x80" "b", {U, U, U, U, 'b'}, {U, U, U, U, 'b'}},
        {"lead byte 0xF7 alone", "\xf7", {U}, {U}},
        {"cut off at the end", "a\xe2\x82", {'a'}, {'a', U}},
        {"two-byte form cut off at the end", "\xc3", {}, {U}},
        {"four-byte form cut off at the end", "\xf0\x9f\x98", {}, {U}},
        {"cut off by a letter", "a\xe2\x82" "b", {'a', U, 'b'}, {'a', U, 'b'}},
        {"lead byte, then letters", "\xe2" "AB", {U, 'A', 'B'}, {U, 'A', 'B'}},
        {"four-byte form cut off by a letter", "\xf0\x9f" "A", {U, 'A'}, {U, 'A'}},
        {"cut off by Esc", "\xe2\x82\x1b[A", {U, k::UP}, {U, k::UP}},
        {"overlong NUL in three bytes", "\xe0\x80\x80" "b", {U, 'b'}, {U, 'b'}},
        {"overlong e acute in three bytes", "\xe0\x83\xa9" "b", {U, 'b'}, {U, 'b'}},
        {"overlong three-byte form cut off", "\xe0\x80", {}, {U}},
        {"overlong e acute in four bytes", "\xf0\x80\x83\xa9" "b", {U, 'b'}, {U, 'b'}},
        {"surrogate U+D800", "\xed\xa0\x80" "b", {U, 'b'}, {U, 'b'}},
        {"surrogate U+DFFF", "\xed\xbf\xbf", {U}, {U}},
        {"U+110000", "\xf4\x90\x80\x80" "b", {U, 'b'}, {U, 'b'}},
        {"U+10FFFF has no code", "\xf4\x8f\xbf\xbf", {U}, {U}},
        {"U+0080 has no code", "\xc2\x80", {U}, {U}},
        {"U+0800, the least of three bytes, has no code", "\xe0\xa0\x80", {U}, {U}},
        {"beta is the sharp s", "\xce\xb2", {225}, {225}},
        {"Alt with a stray continuation byte", "\x1b\x80" "b", {'b'}, {'b'}},
        {"Alt with 0xC0", "\x1b\xc0\x80", {U}, {U}},
        {"Alt with a cut-off character", "\x1b\xe2\x82", {}, {}},
        {"Alt with a character cut off by a letter", "\x1b\xe2\x82" "b", {'b'}, {'b'}},
        {"Alt with a surrogate", "\x1b\xed\xa0\x80" "b", {'b'}, {'b'}},
    };
    // clang-format on
    for (const Malformed& c : cases) {
        // Feeding without a later idle() shows what is decided from the bytes alone. With "ESC C0
        // 80" that is one unmapped key: Alt swallows the C0, which can begin no character, and the
        // 80 is then a stray byte of its own.
        KeyDecoder d;
        d.feed(c.bytes, 0);
        EXPECT_EQ(drain(d), c.at_once) << c.what;
        // decode_keys() stands for the pause, since it settles what is still open at the end of
        // the input.
        EXPECT_EQ(decode_keys(c.bytes), c.settled) << c.what;
    }

    // A cut-off character whose rest comes too late: the part is one key,
    // and the rest stray bytes.
    KeyDecoder late;
    late.feed("\xe2", 0);
    // The three bytes would be the euro sign if they came together. Here the limit has passed when
    // the last two arrive, so the E2 is given up first and 82 and AC cannot continue it: three
    // unmapped keys.
    late.feed("\x82\xac", KeyDecoder::ESC_TIMEOUT_MS);
    EXPECT_EQ(drain(late), (std::vector<int>{U, U, U}));
}
