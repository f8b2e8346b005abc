/*
 * Drives the text, number and text box editors key by key, without a window or screen. Each table
 * row gives a starting value, attributes, a typing mode and keys; press() feeds the keys in and
 * sums up the steps, and the test then compares the text, cursor, move and beeps. The typing mode
 * is a variable owned by the test that the editors change through a reference, and finish()
 * settles what it holds for the next field. The last test hands random keys to all three editors
 * and checks the rules that must hold after any key.
 */
#include "screen/editors.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "screen/keys.h"

namespace screen {
namespace {

using namespace keys;
using platform::CursorShape;

constexpr TypingMode INSERT = TypingMode::Insert;
constexpr TypingMode OVERWRITE = TypingMode::Overwrite;
constexpr Move STAY = Move::Stay;
constexpr Move FORWARD = Move::Forward;
constexpr Move BACKWARD = Move::Backward;

// Gives a move as text, so that a failed EXPECT_STREQ prints "Stay" or "Forward" and not the
// number of an enumerator.
const char* name(Move m) {
    switch (m) {
    case Move::Stay: return "Stay";
    case Move::Forward: return "Forward";
    case Move::Backward: return "Backward";
    }
    // Reached only by a value outside the enumeration; the return also gives the function a result
    // on that path.
    return "?";
}

// Keys written as text ("12.5" types four characters) mixed with key codes.
struct KeyPart {
    std::vector<int> codes;
    // Both constructors convert implicitly, which is what lets a table row write {"12.5", ENTER}
    // without naming the type.
    KeyPart(const char* text) {
        // Where char is signed, a byte such as 0x84 would turn into a negative number and no
        // longer be the key code 0x84; the cast keeps it in 0 to 255.
        for (const char* p = text; *p; ++p) codes.push_back(static_cast<unsigned char>(*p));
    }
    KeyPart(int code) : codes{code} {}
};

// Flattens the parts into one list of codes in typing order: {"XY", ESC} becomes 'X', 'Y', ESC,
// three keys. That count is what the tests compare with Outcome::keys_taken.
struct KeyList {
    std::vector<int> codes;
    KeyList() = default;
    KeyList(std::initializer_list<KeyPart> parts) {
        for (const auto& part : parts) codes.insert(codes.end(), part.codes.begin(), part.codes.end());
    }
};

// What a run of keys led to. The defaults describe a run without keys: the field stays, nothing
// beeps and no key is taken.
struct Outcome {
    Move move = STAY;
    int beeps = 0;
    std::size_t keys_taken = 0;
};

// Hands the keys over one by one, as the accept loop does, until the field moves.
template <class Editor>
Outcome press(Editor& editor, const KeyList& keys) {
    Outcome out;
    for (int code : keys.codes) {
        // Counted before the key is handled, so the key that moves the field is included. A move
        // on the last key gives the full count; an earlier one gives less, and the tests report
        // it.
        ++out.keys_taken;
        Step step = editor.key(code);
        // A step beeps once or not at all, so the sum is the number of refused or warned keys in
        // the whole run.
        out.beeps += step.beep;
        // Once the field moves, the remaining keys belong to another field, so they are not handed
        // to this editor.
        if (step.move != STAY) {
            out.move = step.move;
            break;
        }
    }
    return out;
}

// ---------------------------------------------------------------- text entry

struct TextCase {
    const char* what;
    // The text at entry. It is cut to the width when longer, as "abcdefgh" in 6 columns shows
    // "abcdef", and it is what Esc and Up bring back.
    const char* value;
    int width;
    // Attributes act at different times: upper changes the value as soon as it is shown,
    // left_justify only when the field completes, and required holds the field on Enter or Down
    // while it is blank, without a beep.
    FieldAttrs attrs;
    // The mode on entry. In insert mode a full field refuses a character: with "abcdef" in 6
    // columns, X beeps, Del makes it "bcdef ", the next X gives "Xbcdef", and Y beeps again. That
    // is two beeps in all.
    TypingMode mode;
    KeyList keys;
    // May be written without its trailing blanks, because the test pads it to the width before
    // comparing.
    const char* shown;
    // Counted from 0. After typing into the last column it equals the width, as 6 after "abcdef"
    // in 6 columns, while Right and End go no further than the last column, 5.
    int cursor;
    // The move of the last key. Esc after a change restores the text and gives Stay, so going back
    // takes a second Esc; without a change the first Esc already gives Backward, and Up restores
    // and goes back in one step.
    Move move;
    int beeps;
};

// clang-format off
const TextCase TEXT_CASES[] = {
    {"overwrite types over the text", "abcdef", 6, {}, OVERWRITE, {"XY"}, "XYcdef", 2, STAY, 0},
    {"insert pushes the rest right", "abcd", 6, {}, INSERT, {"XY"}, "XYabcd", 2, STAY, 0},
    {"insert into a full field beeps until Del makes room", "abcdef", 6, {}, INSERT, {"X", DEL, "X", "Y"},
     "Xbcdef", 1, STAY, 2},
    {"insert into a full field works again after Ctrl+End", "abcdef", 6, {}, INSERT,
     {RIGHT, RIGHT, RIGHT, "X", CTRL_END, "X"}, "abcX  ", 4, STAY, 1},
    {"typing past the last column beeps", "", 6, {}, OVERWRITE, {"abcdefg"}, "abcdef", 6, STAY, 1},
    {"insert typing past the last column beeps", "", 6, {}, INSERT, {"abcdefg"}, "abcdef", 6, STAY, 1},
    {"upper case turns typed a-z to capitals only", "", 6, {.upper = true}, OVERWRITE, {"ab1\x84"}, "AB1\x84  ", 4,
     STAY, 0},
    {"upper case shows the value in capitals at once", "abc\x84z", 6, {.upper = true}, OVERWRITE, {}, "ABC\x84Z ", 0,
     STAY, 0},
    {"a value longer than the field is cut", "abcdefgh", 6, {}, OVERWRITE, {}, "abcdef", 0, STAY, 0},
    {"Backspace in insert mode pulls the text left", "abcdef", 6, {}, INSERT, {RIGHT, RIGHT, RIGHT, BACKSPACE},
     "abdef ", 2, STAY, 0},
    {"Backspace in overwrite mode leaves a blank", "abcdef", 6, {}, OVERWRITE, {RIGHT, RIGHT, RIGHT, BACKSPACE},
     "ab def", 2, STAY, 0},
    {"Backspace on the first column beeps", "abc", 6, {}, INSERT, {BACKSPACE}, "abc   ", 0, STAY, 1},
    {"Backspace after the last column takes the last character", "", 3, {}, INSERT, {"abc", BACKSPACE}, "ab ", 2,
     STAY, 0},
    {"Del pulls the rest left", "abcdef", 6, {}, OVERWRITE, {RIGHT, DEL}, "acdef ", 1, STAY, 0},
    {"Del at the end of the field beeps", "", 6, {}, OVERWRITE, {"abcdef", DEL}, "abcdef", 6, STAY, 1},
    {"keypad * puts in a blank", "abc", 6, {}, OVERWRITE, {RIGHT, KP_STAR}, "a bc  ", 1, STAY, 0},
    {"keypad * in a full field beeps", "abcdef", 6, {}, OVERWRITE, {KP_STAR}, "abcdef", 0, STAY, 1},
    {"Left on the first column beeps", "abc", 6, {}, OVERWRITE, {LEFT}, "abc   ", 0, STAY, 1},
    {"Right stops on the last column", "abc", 3, {}, OVERWRITE, {RIGHT, RIGHT, RIGHT}, "abc", 2, STAY, 1},
    {"Tab goes to column 9", "", 20, {}, OVERWRITE, {TAB}, "", 8, STAY, 0},
    {"Tab goes to column 17", "", 20, {}, OVERWRITE, {TAB, TAB}, "", 16, STAY, 0},
    {"Tab past the end goes to the end", "", 20, {}, OVERWRITE, {TAB, TAB, TAB}, "", 19, STAY, 0},
    {"Tab at the end beeps", "", 20, {}, OVERWRITE, {TAB, TAB, TAB, TAB}, "", 19, STAY, 1},
    {"Shift+Tab from the end goes to column 17", "", 20, {}, OVERWRITE, {END, TAB, TAB, TAB, SHIFT_TAB}, "", 16,
     STAY, 0},
    {"Shift+Tab from a stop goes to the one before", "", 20, {}, OVERWRITE, {TAB, TAB, SHIFT_TAB}, "", 8, STAY, 0},
    {"Shift+Tab between stops goes to the one before", "", 20, {}, OVERWRITE, {RIGHT, RIGHT, RIGHT, SHIFT_TAB}, "",
     0, STAY, 0},
    {"Shift+Tab on the first column beeps", "", 20, {}, OVERWRITE, {SHIFT_TAB}, "", 0, STAY, 1},
    {"End goes after the last non-blank", "ab d", 6, {}, OVERWRITE, {END}, "ab d  ", 4, STAY, 0},
    {"End in a full field goes to the last column", "abcdef", 6, {}, OVERWRITE, {END}, "abcdef", 5, STAY, 0},
    {"End in a blank field stays on the first column", "", 6, {}, OVERWRITE, {END}, "      ", 0, STAY, 0},
    {"Home goes to the first column", "ab", 6, {}, OVERWRITE, {END, HOME}, "ab    ", 0, STAY, 0},
    {"Ctrl+Right goes to the next word", "ab  cd ef", 10, {}, OVERWRITE, {CTRL_RIGHT}, "ab  cd ef ", 4, STAY, 0},
    {"Ctrl+Right twice", "ab  cd ef", 10, {}, OVERWRITE, {CTRL_RIGHT, CTRL_RIGHT}, "ab  cd ef ", 7, STAY, 0},
    {"Ctrl+Right on the last word beeps", "ab  cd ef", 10, {}, OVERWRITE, {CTRL_RIGHT, CTRL_RIGHT, CTRL_RIGHT},
     "ab  cd ef ", 7, STAY, 1},
    {"Ctrl+Left goes to the previous word", "ab  cd ef", 10, {}, OVERWRITE, {END, CTRL_LEFT, CTRL_LEFT},
     "ab  cd ef ", 4, STAY, 0},
    {"Ctrl+Left inside a word goes to its start", "ab  cd ef", 10, {}, OVERWRITE,
     {RIGHT, RIGHT, RIGHT, RIGHT, RIGHT, CTRL_LEFT}, "ab  cd ef ", 4, STAY, 0},
    {"Ctrl+Left before the first word beeps", "  ab", 6, {}, OVERWRITE, {RIGHT, CTRL_LEFT}, "  ab  ", 1, STAY, 1},
    {"Ctrl+Home blanks the field", "abcdef", 6, {}, OVERWRITE, {RIGHT, CTRL_HOME}, "      ", 0, STAY, 0},
    {"Ctrl+End blanks from the cursor on", "abcdef", 6, {}, OVERWRITE, {RIGHT, RIGHT, CTRL_END}, "ab    ", 2, STAY,
     0},
    {"Ctrl+\\ changes the case and moves right", "aB1", 6, {}, OVERWRITE,
     {CTRL_BACKSLASH, CTRL_BACKSLASH, CTRL_BACKSLASH}, "Ab1   ", 3, STAY, 0},
    {"Ctrl+\\ in an upper case field beeps", "AB", 6, {.upper = true}, OVERWRITE, {CTRL_BACKSLASH}, "AB    ", 0,
     STAY, 1},
    {"keypad + and - and Shift+Space type", "abcd", 6, {}, OVERWRITE, {KP_PLUS, KP_MINUS, SHIFT_SPACE}, "+- d  ", 3,
     STAY, 0},
    {"Ins switches overwrite to insert", "abc", 6, {}, OVERWRITE, {INS, "X"}, "Xabc  ", 1, STAY, 0},
    {"keys without a use beep", "abc", 6, {}, OVERWRITE, {F1, PGUP, ctrl('a'), alt('x'), CTRL_PGDN}, "abc   ", 0,
     STAY, 5},
    {"Enter completes", "abc", 6, {}, OVERWRITE, {"X", ENTER}, "Xbc   ", 1, FORWARD, 0},
    {"Down completes", "abc", 6, {}, OVERWRITE, {DOWN}, "abc   ", 0, FORWARD, 0},
    {"a required blank field stays, without a beep", "", 6, {.required = true}, OVERWRITE, {ENTER, DOWN}, "      ",
     0, STAY, 0},
    {"a required field with text completes", " a", 6, {.required = true}, OVERWRITE, {ENTER}, " a    ", 0, FORWARD,
     0},
    {"a left-justified field drops its leading blanks", "   AB", 6, {.left_justify = true}, OVERWRITE, {ENTER},
     "AB    ", 0, FORWARD, 0},
    {"Esc after typing restores and stays on the first column", "abc", 6, {}, OVERWRITE, {"XY", ESC}, "abc   ", 0,
     STAY, 0},
    {"a second Esc moves back", "abc", 6, {}, OVERWRITE, {"XY", ESC, ESC}, "abc   ", 0, BACKWARD, 0},
    {"Esc without a change moves back", "abc", 6, {}, OVERWRITE, {RIGHT, ESC}, "abc   ", 1, BACKWARD, 0},
    {"Up restores and moves back", "abc", 6, {}, OVERWRITE, {"XY", UP}, "abc   ", 0, BACKWARD, 0},
};
// clang-format on

TEST(TextEditor, KeyByKey) {
    for (const auto& c : TEXT_CASES) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case: the editor can write to the mode, for instance on Ins, and
        // the table is constant.
        TypingMode mode = c.mode;
        TextEditor editor(c.value, c.width, c.attrs, mode);
        Outcome out = press(editor, c.keys);
        // If the field moves early, the rest of the keys go untried and the other checks may still
        // pass by chance, so the count is checked as well.
        EXPECT_EQ(out.keys_taken, c.keys.codes.size()) << "the field moved before the last key";
        EXPECT_EQ(editor.shown(), format_string(c.shown, c.width));
        EXPECT_EQ(editor.cursor(), c.cursor);
        EXPECT_STREQ(name(out.move), name(c.move));
        EXPECT_EQ(out.beeps, c.beeps);
        // The value is compared only on completion, the point at which the field hands it over. It
        // has the full width, trailing blanks included.
        if (out.move == FORWARD) {
            EXPECT_EQ(editor.value(), editor.shown());
        }
    }
}

TEST(TextEditor, ChangedFlagFollowsTheText) {
    TypingMode mode = OVERWRITE;
    TextEditor editor("abc", 6, {}, mode);
    // Puts the cursor on the 'b', so that the next key overwrites a character with itself.
    editor.key(RIGHT);
    editor.key('b');  // the same character: nothing altered
    EXPECT_FALSE(editor.changed());
    editor.key('x');
    EXPECT_TRUE(editor.changed());
    // The text is as it was at entry again, so the flag falls with it. It follows the difference
    // in the text and not whether keys were pressed.
    editor.key(ESC);
    EXPECT_FALSE(editor.changed());
}

TEST(TextEditor, InsRuleAndCursorShapes) {
    TypingMode mode = OVERWRITE;
    {
        TextEditor editor("", 6, {}, mode);
        // For text, the underline stands for overwrite mode and the half block for insert mode, so
        // the shape reveals the mode the editor is in.
        EXPECT_EQ(editor.cursor_shape(), CursorShape::Underline);
        editor.key(INS);
        EXPECT_EQ(editor.cursor_shape(), CursorShape::HalfBlock);
        // Leaving the field settles the shared mode. The inner block ends this editor before
        // another one is given the same variable.
        editor.finish();
    }
    EXPECT_EQ(mode, INSERT) << "Ins in a field without a mode attribute holds for later fields";

    // The block above left the mode at insert; the attribute must be seen to change it, so it
    // starts from overwrite again.
    mode = OVERWRITE;
    {
        TextEditor editor("", 6, {.insert = true}, mode);
        // The attribute already takes over the shared variable when the editor is built, not at
        // the first key.
        EXPECT_EQ(mode, INSERT);
        EXPECT_EQ(editor.cursor_shape(), CursorShape::HalfBlock);
        editor.finish();
    }
    // Leaving puts back the mode found on entry, so the attribute does not leak into later fields.
    EXPECT_EQ(mode, OVERWRITE);

    mode = INSERT;
    {
        TextEditor editor("", 6, {.overwrite = true}, mode);
        EXPECT_EQ(editor.cursor_shape(), CursorShape::Underline);
        // With a mode attribute, Ins still works inside the field, but its effect ends with
        // finish(): the mode is back at insert, the value before this editor.
        editor.key(INS);  // toggled for this field only
        EXPECT_EQ(editor.cursor_shape(), CursorShape::HalfBlock);
        editor.finish();
    }
    EXPECT_EQ(mode, INSERT);
}

// -------------------------------------------------------------- number entry

struct NumberCase {
    const char* what;
    // The number as a whole count of its smallest decimal place: 123450 with 2 places is 1,234.50,
    // and with 0 places it would be 123,450.
    std::int64_t units;
    // The decimals of the variable, which need not be those of the shape: 2555 with 3 places is
    // 2.555 and shows as 2.56 in SHAPE_9, which has two decimals.
    int places;
    // Sets the slots for digits. SHAPE_9 has five for the integer part and two decimals, so in
    // adding-machine style "1234567" fills the integer slots with 12,345, goes on into the
    // decimals as .67, and an eighth digit beeps.
    NumberShape shape;
    FieldAttrs attrs;
    TypingMode mode;  // INSERT: adding-machine style, OVERWRITE: overwrite style
    // The same keys mean different things in the two styles. "12" in adding-machine style gives
    // 12.00, built up at the units slot. In overwrite style it starts on the first slot and gives
    // 12,000.00, until a point moves the typed digits to the units slot and makes it 12.00.
    KeyList keys;
    // Compared as it stands, so it needs its leading blanks to the full width of the shape.
    // Asterisks stand for a number that does not fit, its sign counted: -123 in SHAPE_3 has no
    // column left for the minus.
    const char* shown;
    // A column of the shown text, counted from 0. In SHAPE_9 the comma is column 2, the units slot
    // 5, the point 6 and the decimals 7 and 8. The cursor skips comma and point: after "12" in
    // overwrite style it is on 3. Past the last decimal it is 9.
    int cursor;
    // The sign keys complete the field as Enter does, except where a required number is zero or
    // asterisks show. In those cases the field stays, without a beep for the first and with one
    // for the second.
    Move move;
    int beeps;
    std::int64_t value = 0;  // checked after a forward move
};

// clang-format off
const NumberCase NUMBER_CASES[] = {
    // adding-machine style
    {"adding-machine digits enter at the units slot", 0, 0, SHAPE_ROAD, {}, INSERT, {"123"}, "         123", 11,
     STAY, 0},
    {"Backspace removes the last digit typed", 0, 0, SHAPE_ROAD, {}, INSERT, {"123", BACKSPACE}, "          12", 11,
     STAY, 0},
    {"Enter stores the shown digits", 0, 0, SHAPE_ROAD, {}, INSERT, {"123", BACKSPACE, ENTER}, "          12", 11,
     FORWARD, 0, 12},
    {"the first digit clears the number", 4567, 0, SHAPE_ROAD, {}, INSERT, {"9"}, "           9", 11, STAY, 0},
    {"Backspace before any digit beeps", 4567, 0, SHAPE_ROAD, {}, INSERT, {BACKSPACE}, "        4567", 11, STAY, 1},
    {"space counts as zero", 0, 0, SHAPE_ROAD, {}, INSERT, {"1 2"}, "         102", 11, STAY, 0},
    {"leading zeros take no slot", 0, 0, SHAPE_3, {}, INSERT, {"00123"}, "123", 2, STAY, 0},
    {"full integer slots without decimals beep", 0, 0, SHAPE_3, {}, INSERT, {"1234"}, "123", 2, STAY, 1},
    {"full integer slots go on into the decimals", 0, 2, SHAPE_9, {}, INSERT, {"1234567"}, "12,345.67", 5, STAY, 0},
    {"full decimals beep", 0, 2, SHAPE_9, {}, INSERT, {"12345678"}, "12,345.67", 5, STAY, 1},
    {"Backspace takes back a decimal first", 0, 2, SHAPE_9, {}, INSERT, {"1234567", BACKSPACE}, "12,345.60", 5,
     STAY, 0},
    {"a point goes on in the decimals in overwrite style", 0, 2, SHAPE_9, {}, INSERT, {"12.5", ENTER}, "    12.50",
     8, FORWARD, 0, 1250},
    {"a point before any digit clears the number", 999900, 2, SHAPE_9, {}, INSERT, {".5"}, "     0.50", 8, STAY, 0},
    {"a point in a shape without decimals beeps", 0, 0, SHAPE_6, {}, INSERT, {"1."}, "     1", 5, STAY, 1},
    {"a digit clears a negative number too", -500, 2, SHAPE_9, {}, INSERT, {"3"}, "     3.00", 5, STAY, 0},
    // overwrite style and the tidy rule
    {"overwrite: blank slots right of the first digit show 0", 0, 2, SHAPE_9, {}, OVERWRITE, {"12"}, "12,000.00", 3,
     STAY, 0},
    {"overwrite: a point moves the typed digits to the units slot", 0, 2, SHAPE_9, {}, OVERWRITE, {"12."},
     "    12.00", 7, STAY, 0},
    {"overwrite: decimals after the point", 0, 2, SHAPE_9, {}, OVERWRITE, {"12.5", ENTER}, "    12.50", 8, FORWARD,
     0, 1250},
    {"overwrite: a digit replaces the one under the cursor", 123450, 2, SHAPE_9, {}, OVERWRITE, {RIGHT, "9"},
     " 9,234.50", 3, STAY, 0},
    {"overwrite: a leading zero stays blank", 0, 0, SHAPE_6, {}, OVERWRITE, {"0"}, "     0", 1, STAY, 0},
    {"overwrite: typing past the last slot beeps", 0, 0, SHAPE_3, {}, OVERWRITE, {"1234"}, "123", 3, STAY, 1},
    {"overwrite: Backspace clears the previous slot", 0, 2, SHAPE_9, {}, OVERWRITE, {"12", BACKSPACE}, "10,000.00",
     1, STAY, 0},
    {"overwrite: Backspace on the first slot beeps", 0, 2, SHAPE_9, {}, OVERWRITE, {BACKSPACE}, "     0.00", 0, STAY,
     1},
    {"a point at the decimals beeps", 0, 2, SHAPE_9, {}, OVERWRITE, {"12.", "."}, "    12.00", 7, STAY, 1},
    // signs
    {"minus completes with a negative value", 0, 2, SHAPE_9, {}, INSERT, {"125", "-"}, "  -125.00", 5, FORWARD, 0,
     -12500},
    {"keypad minus too", 0, 0, SHAPE_ROAD, {}, OVERWRITE, {END, "7", KP_MINUS}, "          -7", 12, FORWARD, 0, -7},
    {"plus completes with a positive value", -500, 2, SHAPE_9, {}, INSERT, {"+"}, "     5.00", 5, FORWARD, 0, 500},
    {"keypad plus too", -500, 2, SHAPE_9, {}, INSERT, {KP_PLUS}, "     5.00", 5, FORWARD, 0, 500},
    {"minus on zero completes with zero", 0, 2, SHAPE_9, {}, INSERT, {"-"}, "     0.00", 5, FORWARD, 0, 0},
    // A full shape leaves the sign no blank column: the value is negative all
    // the same, and shows as asterisks, as a number too large for its shape.
    {"minus completes a full shape", 0, 0, SHAPE_3, {}, INSERT, {"123", "-"}, "***", 2, FORWARD, 0, -123},
    {"minus completes a full cost", 0, 2, SHAPE_9, {}, INSERT, {"5000100", "-"}, "*********", 5, FORWARD, 0,
     -5000100},
    {"minus completes a full cost typed over", 0, 2, SHAPE_9, {}, OVERWRITE, {"5000100", "-"}, "*********", 9,
     FORWARD, 0, -5000100},
    {"minus completes a full value", 0, 2, SHAPE_10, {}, INSERT, {"10000000", "-"}, "**********", 6, FORWARD, 0,
     -10000000},
    {"minus completes a full value typed over", 0, 2, SHAPE_10, {}, OVERWRITE, {"10000000", "-"}, "**********", 10,
     FORWARD, 0, -10000000},
    {"minus completes a full road number", 0, 0, SHAPE_ROAD, {}, INSERT, {"123456789012", KP_MINUS},
     "************", 11, FORWARD, 0, -123456789012},
    {"minus completes a full road number typed over", 0, 0, SHAPE_ROAD, {}, OVERWRITE, {"123456789012", "-"},
     "************", 12, FORWARD, 0, -123456789012},
    {"a negative value shows its sign when editing starts", -1200, 0, SHAPE_6, {}, OVERWRITE, {}, "-1,200", 0, STAY,
     0},
    {"a digit that leaves the sign no slot is taken", -1200, 0, SHAPE_6, {}, OVERWRITE, {"7", ENTER}, "******", 1,
     FORWARD, 0, -71200},
    {"overwriting a negative value keeps its sign", -1200, 0, SHAPE_6, {}, OVERWRITE, {RIGHT, "7", ENTER}, "-7,200",
     3, FORWARD, 0, -7200},
    // cursor keys and styles
    {"Left switches to overwrite style", 0, 2, SHAPE_9, {}, INSERT, {LEFT, "7"}, "    70.00", 5, STAY, 0},
    {"Right from the units slot goes to the decimals", 0, 2, SHAPE_9, {}, INSERT, {RIGHT, "5"}, "     0.50", 8, STAY,
     0},
    {"Right on the last slot beeps", 0, 2, SHAPE_9, {}, OVERWRITE, {END, RIGHT}, "     0.00", 8, STAY, 1},
    {"Right without decimals beeps on the units slot", 0, 0, SHAPE_6, {}, INSERT, {RIGHT}, "     0", 5, STAY, 1},
    {"Left on the first slot beeps", 0, 2, SHAPE_9, {}, OVERWRITE, {LEFT}, "     0.00", 0, STAY, 1},
    {"End goes to the last slot in overwrite style", 0, 2, SHAPE_9, {}, INSERT, {END, "7"}, "     0.07", 9, STAY,
     0},
    {"Home in overwrite style goes to the first slot", 0, 2, SHAPE_9, {}, OVERWRITE, {"12", HOME}, "12,000.00", 0,
     STAY, 0},
    {"Home in adding-machine style goes to the units slot", 0, 2, SHAPE_9, {}, INSERT, {"12", HOME}, "    12.00", 5,
     STAY, 0},
    {"Ins switches to overwrite style on the first slot", 0, 2, SHAPE_9, {}, INSERT, {INS, "1"}, "10,000.00", 1,
     STAY, 0},
    {"Ins back to adding-machine style clears on the first digit", 123450, 2, SHAPE_9, {}, OVERWRITE,
     {"9", INS, "1"}, "     1.00", 5, STAY, 0},
    {"Ctrl+Home clears the number", 123450, 2, SHAPE_9, {}, OVERWRITE, {RIGHT, CTRL_HOME}, "     0.00", 0, STAY, 0},
    {"Ctrl+Home in adding-machine style", 123450, 2, SHAPE_9, {}, INSERT, {CTRL_HOME}, "     0.00", 5, STAY, 0},
    {"Ctrl+End clears the slots from the cursor on", 123456, 2, SHAPE_9, {}, OVERWRITE, {RIGHT, RIGHT, CTRL_END},
     " 1,000.00", 3, STAY, 0},
    {"Ctrl+End in adding-machine style clears the units and decimals", 0, 2, SHAPE_9, {}, INSERT,
     {"1234567", CTRL_END}, "12,340.00", 5, STAY, 0},
    {"digits typed after Ctrl+End go on from what it left", 0, 2, SHAPE_9, {}, INSERT, {"123", CTRL_END, "5"},
     " 1,205.00", 5, STAY, 0},
    {"Ctrl+End before any digit: the first digit still clears", 123456, 2, SHAPE_9, {}, INSERT, {CTRL_END, "5"},
     "     5.00", 5, STAY, 0},
    {"comma, Tab and letters beep", 0, 2, SHAPE_9, {}, INSERT, {",", TAB, SHIFT_TAB, "a", DEL}, "     0.00", 5, STAY,
     5},
    // leaving
    {"Down completes", 123450, 2, SHAPE_9, {}, INSERT, {DOWN}, " 1,234.50", 5, FORWARD, 0, 123450},
    {"Esc after typing restores the value at entry", 123450, 2, SHAPE_9, {}, INSERT, {"9", ESC}, " 1,234.50", 5,
     STAY, 0},
    {"a second Esc moves back", 123450, 2, SHAPE_9, {}, INSERT, {"9", ESC, ESC}, " 1,234.50", 5, BACKWARD, 0},
    {"Esc restores the style at entry", 123450, 2, SHAPE_9, {}, INSERT, {LEFT, "9", ESC}, " 1,234.50", 5, STAY, 0},
    {"Up restores and moves back", 123450, 2, SHAPE_9, {}, INSERT, {"9", UP}, " 1,234.50", 5, BACKWARD, 0},
    {"a required zero stays, without a beep", 0, 2, SHAPE_9, {.required = true}, INSERT, {ENTER, DOWN, "-"},
     "     0.00", 5, STAY, 0},
    {"a required number completes once it is not zero", 0, 2, SHAPE_9, {.required = true}, INSERT, {"5", ENTER},
     "     5.00", 5, FORWARD, 0, 500},
    // rounding and numbers too large
    {"the value shows rounded half up", 2555, 3, SHAPE_9, {}, INSERT, {}, "     2.56", 5, STAY, 0},
    {"an untouched value keeps its precision", 2555, 3, SHAPE_9, {}, INSERT, {ENTER}, "     2.56", 5, FORWARD, 0,
     2555},
    {"an edited value is stored in the variable's places", 2555, 3, SHAPE_9, {}, OVERWRITE, {END, "7", ENTER},
     "     2.57", 9, FORWARD, 0, 2570},
    {"a number for fewer places than the shape", 5, 0, SHAPE_9, {}, INSERT, {"7", ENTER}, "     7.00", 5, FORWARD, 0,
     7},
    {"a number too large shows asterisks", 12345600, 2, SHAPE_9, {}, INSERT, {}, "*********", 5, STAY, 0},
    {"editing a number too large starts from zero", 12345600, 2, SHAPE_9, {}, INSERT, {"5"}, "     5.00", 5, STAY, 0},
    {"overwriting a number too large starts from zero", 12345600, 2, SHAPE_9, {}, OVERWRITE, {"5"}, "50,000.00", 1,
     STAY, 0},
    {"moving over asterisks edits nothing", 12345600, 2, SHAPE_9, {}, INSERT, {RIGHT}, "*********", 7, STAY, 0},
    {"an untouched number too large keeps its value", 12345600, 2, SHAPE_9, {}, INSERT, {RIGHT, ENTER}, "*********",
     7, FORWARD, 0, 12345600},
    {"Ctrl+Home clears a number too large", 12345600, 2, SHAPE_9, {}, INSERT, {CTRL_HOME, ENTER}, "     0.00", 5,
     FORWARD, 0, 0},
    {"signs beep while asterisks show", 12345600, 2, SHAPE_9, {}, INSERT, {"-", "+"}, "*********", 5, STAY, 2},
};
// clang-format on

TEST(NumberEditor, KeyByKey) {
    for (const auto& c : NUMBER_CASES) {
        SCOPED_TRACE(c.what);
        // Copied for each case, as the editor changes the mode it is given.
        TypingMode mode = c.mode;
        // A value too large for the shape starts as asterisks. The first digit then begins a new
        // number from zero, while moving the cursor alone leaves the value as it is.
        NumberEditor editor(c.units, c.places, c.shape, c.attrs, mode);
        Outcome out = press(editor, c.keys);
        EXPECT_EQ(out.keys_taken, c.keys.codes.size()) << "the field moved before the last key";
        // No padding here, unlike the text cases: alignment and leading blanks are part of what a
        // number shape must get right.
        EXPECT_EQ(editor.shown(), c.shown);
        EXPECT_EQ(editor.cursor(), c.cursor);
        EXPECT_STREQ(name(out.move), name(c.move));
        EXPECT_EQ(out.beeps, c.beeps);
        if (out.move == FORWARD) {
            // The value counts in the variable's places, not the shape's. For 2555 with 3 places,
            // Enter alone returns 2555 although 2.56 is shown; after End and '7' the field shows
            // 2.57 and returns 2570. Looking at a number must not round it, and editing stores
            // what is seen.
            EXPECT_EQ(editor.value(), c.value);
        }
    }
}

TEST(NumberEditor, CursorShapeShowsTheStyle) {
    TypingMode mode = INSERT;
    NumberEditor editor(0, 2, SHAPE_9, {}, mode);
    // A number field uses the full block for adding-machine style, where the text fields use the
    // half block for insert mode; overwrite style is the underline in both.
    EXPECT_EQ(editor.cursor_shape(), CursorShape::Block);
    // Any deliberate move over the slots needs overwrite style, so Left changes the style as well
    // as the position. Ins then changes it back.
    editor.key(LEFT);
    EXPECT_EQ(editor.cursor_shape(), CursorShape::Underline);
    editor.key(INS);
    EXPECT_EQ(editor.cursor_shape(), CursorShape::Block);
}

// A number field carries its style over to the next field as the typing mode, even when it was
// changed by Left or a point and not by Ins. Only a mode attribute keeps the earlier mode.
TEST(NumberEditor, LeavingSetsTheTypingModeByTheStyle) {
    struct Case {
        const char* what;
        FieldAttrs attrs;
        TypingMode before;
        KeyList keys;
        // Taken after the keys but before finish(), so it shows the style the field ended in.
        CursorShape shape;  // while edited
        // Block goes with insert and Underline with overwrite when there is no mode attribute;
        // with one, this equals the mode before, whatever the style became.
        TypingMode after;
    };
    const Case cases[] = {
        {"adding-machine style stays insert", {}, INSERT, {"1"}, CursorShape::Block, INSERT},
        {"ended in overwrite style after Left", {}, INSERT, {LEFT}, CursorShape::Underline, OVERWRITE},
        {"ended in adding-machine style after Ins", {}, OVERWRITE, {INS}, CursorShape::Block, INSERT},
        {"ended in overwrite style after a point", {}, INSERT, {"."}, CursorShape::Underline, OVERWRITE},
        {"insert attribute puts the mode back", {.insert = true}, OVERWRITE, {}, CursorShape::Block, OVERWRITE},
        {"overwrite attribute puts the mode back", {.overwrite = true}, INSERT, {INS}, CursorShape::Block, INSERT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TypingMode mode = c.before;
        NumberEditor editor(0, 2, SHAPE_9, c.attrs, mode);
        // The outcome is not needed: none of these keys completes the field, and the style and
        // mode are what counts.
        press(editor, c.keys);
        EXPECT_EQ(editor.cursor_shape(), c.shape);
        // Until this call the shared mode need not match the style, so it is compared only
        // afterwards.
        editor.finish();
        EXPECT_EQ(mode, c.after);
    }
}

// ------------------------------------------------------------------ text box

// The box's rows without their trailing blanks, joined by '|'.
std::string rows_of(const std::string& shown, int cols) {
    std::string out;
    // Takes one row at a time from the flat text, in which row r starts at r * cols. Its length
    // has to be a multiple of cols for the pieces to be whole rows.
    for (std::size_t start = 0; start < shown.size(); start += static_cast<std::size_t>(cols)) {
        std::string row = shown.substr(start, static_cast<std::size_t>(cols));
        // For a blank row find_last_not_of() gives npos, and npos + 1 wraps round to 0, so the
        // whole row is erased. With "ab  " it gives 1 and the erasing starts at 2.
        row.erase(row.find_last_not_of(' ') + 1);
        // The bar goes before each row but the first, so blank rows still count: three of them
        // come out as "||".
        if (start) out += '|';
        out += row;
    }
    return out;
}

struct BoxCase {
    const char* what;
    // Flat text that fills the box row by row, without line breaks: in 10 columns, "abc" and seven
    // blanks and "def" put "def" on the second row.
    const char* value;
    // The last row matters for leaving: Enter and Down complete the box only from column 1 of that
    // row. Elsewhere on it they go to column 1 first, Down with a beep, so completing takes one
    // more key.
    int rows, cols;
    FieldAttrs attrs;
    // Inserting moves the text only up to the next two blanks. Typing X before "abc de  fg" gives
    // "Xabc de fg": one of the two blanks is used up and "fg" keeps its place. Del and Backspace
    // pull back the same stretch and leave "fg" alone too.
    TypingMode mode;
    KeyList keys;
    const char* shown;  // rows as rows_of() gives them
    // Both counted from 0. Past the last cell of the box, the column equals the number of columns:
    // "abcdef" in 2 rows of 3 ends at row 1, column 3. At the end of an earlier row the typing
    // runs on into the next.
    int row, col;
    Move move;
    int beeps;
};

// With this flag, a word that reaches the last column moves to the next row with the cursor: in 10
// columns "hello worlds" becomes "hello" and "worlds", with the cursor at row 1, column 6. A word
// as long as a row stays and is cut, since moving it would gain nothing.
constexpr FieldAttrs WRAP{.word_wrap = true};

// clang-format off
const BoxCase BOX_CASES[] = {
    {"typing runs on into the next row", "", 3, 10, {}, OVERWRITE, {"abcdefghijkl"}, "abcdefghij|kl|", 1, 2, STAY, 0},
    {"typing past the last cell beeps", "", 2, 3, {}, OVERWRITE, {"abcdefg"}, "abc|def", 1, 3, STAY, 1},
    {"Enter goes to column 1 of the next row", "", 3, 10, {}, OVERWRITE, {"ab", ENTER}, "ab||", 1, 0, STAY, 0},
    {"Enter on the last row at column 1 completes", "", 3, 60, {}, OVERWRITE, {ENTER, ENTER, ENTER}, "||", 2, 0,
     FORWARD, 0},
    {"Enter elsewhere on the last row goes to column 1", "", 3, 60, {}, OVERWRITE, {ENTER, ENTER, "x", ENTER},
     "||x", 2, 0, STAY, 0},
    {"Enter on the last row completes once back on column 1", "", 3, 60, {}, OVERWRITE,
     {ENTER, ENTER, "x", ENTER, ENTER}, "||x", 2, 0, FORWARD, 0},
    {"Down keeps the column", "", 3, 10, {}, OVERWRITE, {"ab", DOWN}, "ab||", 1, 2, STAY, 0},
    {"Down on the last row at column 1 completes", "", 3, 10, {}, OVERWRITE, {DOWN, DOWN, DOWN}, "||", 2, 0,
     FORWARD, 0},
    {"Down elsewhere on the last row beeps and goes to column 1", "", 3, 10, {}, OVERWRITE, {DOWN, DOWN, "x", DOWN},
     "||x", 2, 0, STAY, 1},
    {"Up goes to the previous row", "", 3, 10, {}, OVERWRITE, {DOWN, "ab", UP}, "|ab|", 0, 2, STAY, 0},
    {"Up on the first row beeps", "", 3, 10, {}, OVERWRITE, {UP}, "||", 0, 0, STAY, 1},
    {"the page keys beep", "abc", 3, 10, {}, OVERWRITE, {PGUP, PGDN, CTRL_PGUP, CTRL_PGDN}, "abc||", 0, 0, STAY, 4},
    {"Left crosses to the end of the row above", "", 3, 10, {}, OVERWRITE, {DOWN, LEFT}, "||", 0, 9, STAY, 0},
    {"Right crosses to the next row", "", 3, 10, {}, OVERWRITE, {TAB, RIGHT}, "||", 1, 0, STAY, 0},
    {"Right on the last cell beeps", "", 1, 3, {}, OVERWRITE, {RIGHT, RIGHT, RIGHT}, "", 0, 2, STAY, 1},
    {"Left on the first cell beeps", "", 3, 10, {}, OVERWRITE, {LEFT}, "||", 0, 0, STAY, 1},
    {"Home goes to the first non-blank column", "  abc", 3, 10, {}, OVERWRITE, {END, HOME}, "  abc||", 0, 2, STAY,
     0},
    {"Home with only blanks to the left goes to column 1", "  abc", 3, 10, {}, OVERWRITE, {END, HOME, HOME},
     "  abc||", 0, 0, STAY, 0},
    {"End goes after the last non-blank of the row", "ab        cd", 3, 10, {}, OVERWRITE, {END}, "ab|cd|", 0, 2,
     STAY, 0},
    {"End in a full row goes to its last column", "abcdefghij", 3, 10, {}, OVERWRITE, {END}, "abcdefghij||", 0, 9,
     STAY, 0},
    {"Tab goes to column 10", "", 3, 60, {}, OVERWRITE, {TAB}, "||", 0, 9, STAY, 0},
    {"Tab goes to column 60 and then into the next row", "", 3, 60, {}, OVERWRITE,
     {TAB, TAB, TAB, TAB, TAB, TAB, TAB}, "||", 1, 9, STAY, 0},
    {"Tab on the last stop beeps", "", 1, 10, {}, OVERWRITE, {TAB, TAB}, "", 0, 9, STAY, 1},
    {"Shift+Tab goes back into the previous row", "", 3, 10, {}, OVERWRITE, {TAB, TAB, SHIFT_TAB}, "||", 0, 9, STAY,
     0},
    {"Shift+Tab before the first stop beeps", "", 3, 10, {}, OVERWRITE, {TAB, SHIFT_TAB}, "||", 0, 9, STAY, 1},
    {"Backspace in overwrite mode leaves a blank", "abcd", 3, 10, {}, OVERWRITE, {RIGHT, RIGHT, BACKSPACE},
     "a cd||", 0, 1, STAY, 0},
    {"Backspace in insert mode pulls the text up to two blanks", "abc de  fg", 3, 10, {}, INSERT, {RIGHT, BACKSPACE},
     "bc de   fg||", 0, 0, STAY, 0},
    {"Backspace on the first cell beeps", "abc", 3, 10, {}, INSERT, {BACKSPACE}, "abc||", 0, 0, STAY, 1},
    {"Del pulls the text up to the next two blanks", "abc de  fg", 3, 10, {}, OVERWRITE, {DEL}, "bc de   fg||", 0, 0,
     STAY, 0},
    {"Del pulls the text across rows", "abcdefghijkl", 3, 10, {}, OVERWRITE, {DEL}, "bcdefghijk|l|", 0, 0, STAY, 0},
    {"Del with only blanks after the cursor beeps", "ab", 3, 10, {}, OVERWRITE, {END, DEL}, "ab||", 0, 2, STAY, 1},
    {"keypad * pushes the text up to the next two blanks", "abc de  fg", 3, 10, {}, OVERWRITE, {KP_STAR},
     " abc de fg||", 0, 0, STAY, 0},
    {"keypad * with only blanks after the cursor beeps", "ab", 3, 10, {}, OVERWRITE, {END, KP_STAR}, "ab||", 0, 2,
     STAY, 1},
    {"insert typing pushes the text up to the next two blanks", "abc de  fg", 3, 10, {}, INSERT, {"X"},
     "Xabc de fg||", 0, 1, STAY, 0},
    {"insert typing without room beeps", "abcd", 1, 4, {}, INSERT, {"X"}, "abcd", 0, 0, STAY, 1},
    {"Ctrl+Home blanks the row", "abc       def", 3, 10, {}, OVERWRITE, {DOWN, RIGHT, CTRL_HOME}, "abc||", 1, 0,
     STAY, 0},
    {"Ctrl+End blanks to the end of the row", "abcdefghijklm", 3, 10, {}, OVERWRITE, {RIGHT, RIGHT, CTRL_END},
     "ab|klm|", 0, 2, STAY, 0},
    {"Shift+keypad + types the character above", "abc", 3, 10, {}, OVERWRITE, {DOWN, SHIFT_KP_PLUS, SHIFT_KP_PLUS},
     "abc|ab|", 1, 2, STAY, 0},
    {"Shift+keypad + on the first row types a blank", "abc", 3, 10, {}, OVERWRITE, {SHIFT_KP_PLUS}, " bc||", 0, 1,
     STAY, 0},
    {"Ctrl+\\ changes the case of the letter", "aB", 3, 10, {}, OVERWRITE, {CTRL_BACKSLASH, CTRL_BACKSLASH}, "Ab||",
     0, 2, STAY, 0},
    {"Ctrl+Right goes to the next word across rows", "abc       def", 3, 10, {}, OVERWRITE, {CTRL_RIGHT},
     "abc|def|", 1, 0, STAY, 0},
    {"Ctrl+Left goes to the previous word across rows", "abc       def", 3, 10, {}, OVERWRITE,
     {CTRL_RIGHT, CTRL_LEFT}, "abc|def|", 0, 0, STAY, 0},
    {"upper case applies", "ab", 3, 10, {.upper = true}, OVERWRITE, {END, "cd"}, "ABCD||", 0, 4, STAY, 0},
    {"Ins toggles insert mode", "abc", 3, 10, {}, OVERWRITE, {INS, "X"}, "Xabc||", 0, 1, STAY, 0},
    {"other keys beep", "abc", 3, 10, {}, OVERWRITE, {F1, ctrl('y')}, "abc||", 0, 0, STAY, 2},
    {"Esc after typing restores the text and starts again", "abc", 3, 10, {}, OVERWRITE, {DOWN, "X", ESC}, "abc||",
     0, 0, STAY, 0},
    {"a second Esc moves back", "abc", 3, 10, {}, OVERWRITE, {"X", ESC, ESC}, "abc||", 0, 0, BACKWARD, 0},
    {"a required blank box stays, without a beep", "", 3, 60, {.required = true}, OVERWRITE, {ENTER, ENTER, ENTER},
     "||", 2, 0, STAY, 0},
    // word wrap
    {"without word wrap a word is cut at the row end", "", 3, 10, {}, OVERWRITE, {"hello worlds"}, "hello worl|ds|",
     1, 2, STAY, 0},
    {"a word running over the row end moves to the next row", "", 3, 10, WRAP, OVERWRITE, {"hello worlds"},
     "hello|worlds|", 1, 6, STAY, 0},
    {"a word as long as a row stays", "", 3, 10, WRAP, OVERWRITE, {"abcdefghijkl"}, "abcdefghij|kl|", 1, 2, STAY, 0},
    {"a word that ends on the last column moves too", "", 3, 10, WRAP, OVERWRITE, {"hello abcd "}, "hello|abcd|", 1,
     5, STAY, 0},
    {"a letter typed into the last column takes its word along", "", 3, 10, WRAP, OVERWRITE, {"hello abcd"},
     "hello|abcd|", 1, 4, STAY, 0},
    {"a word as long as a row stays across the row end", "ab abcdefghij", 3, 10, WRAP, OVERWRITE, {RIGHT},
     "ab abcdefg|hij|", 0, 1, STAY, 0},
    {"wrapping pushes the following text on, row after row", "one twooooo three", 3, 10, WRAP, OVERWRITE, {RIGHT},
     "one|twooooo|three", 0, 1, STAY, 0},
    {"wrapping in insert mode", "ab cdefgh", 3, 10, WRAP, INSERT, {END, "ij"}, "ab|cdefghij|", 1, 8, STAY, 0},
};
// clang-format on

TEST(TextBoxEditor, KeyByKey) {
    for (const auto& c : BOX_CASES) {
        SCOPED_TRACE(c.what);
        // A copy again, because Ins and the mode attributes write to it.
        TypingMode mode = c.mode;
        TextBoxEditor editor(c.value, c.rows, c.cols, c.attrs, mode);
        Outcome out = press(editor, c.keys);
        EXPECT_EQ(out.keys_taken, c.keys.codes.size()) << "the box moved before the last key";
        // An assertion that stops the test, since rows_of() cuts the text by columns and would
        // give misleading rows for any other length.
        ASSERT_EQ(editor.shown().size(), static_cast<std::size_t>(c.rows * c.cols));
        // Trailing blanks are dropped on both sides, so a blank left at the end of a row does not
        // show here; the cursor checks below cover where the typing stopped.
        EXPECT_EQ(rows_of(editor.shown(), c.cols), c.shown);
        EXPECT_EQ(editor.cursor_row(), c.row);
        EXPECT_EQ(editor.cursor_col(), c.col);
        EXPECT_STREQ(name(out.move), name(c.move));
        EXPECT_EQ(out.beeps, c.beeps);
        // What is handed over is the whole box with its blanks, not the trimmed rows compared
        // above.
        if (out.move == FORWARD) {
            EXPECT_EQ(editor.value(), editor.shown());
        }
    }
}

TEST(TextBoxEditor, NotesBoxKeepsAllOneHundredEightyCharacters) {
    std::string notes(180, 'x');
    // Marks the last cell of the first row (59) and of the box (179), where text lost or shifted
    // at a row end would show.
    notes[59] = 'a';
    notes[179] = 'z';
    TypingMode mode = OVERWRITE;
    TextBoxEditor editor(notes, 3, 60, {}, mode);
    EXPECT_EQ(editor.shown(), notes);
    // Two Downs reach column 1 of the last row, where the first Enter completes the box. press()
    // stops there, so the second Enter is not handed over.
    EXPECT_EQ(press(editor, {DOWN, DOWN, ENTER, ENTER}).move, FORWARD);
    EXPECT_EQ(editor.value(), notes);
}

TEST(TextBoxEditor, ModeAttributePutsTheModeBack) {
    TypingMode mode = OVERWRITE;
    {
        TextBoxEditor editor("", 3, 60, {.insert = true}, mode);
        EXPECT_EQ(editor.cursor_shape(), CursorShape::HalfBlock);
        // Ins turns insert off inside the field, and leaving still puts back the overwrite mode
        // from before, not the state Ins left behind.
        editor.key(INS);
        EXPECT_EQ(editor.cursor_shape(), CursorShape::Underline);
        editor.finish();
    }
    EXPECT_EQ(mode, OVERWRITE);
    {
        // Without an attribute the same key has a lasting effect: the mode goes from overwrite to
        // insert and stays there after finish().
        TextBoxEditor editor("", 3, 60, {}, mode);
        editor.key(INS);
        editor.finish();
    }
    EXPECT_EQ(mode, INSERT);
}

// ------------------------------------------------------- any key sequence

// Every key an editor may be handed, with the characters that matter most.
std::vector<int> every_key() {
    std::vector<int> codes = {
        ESC,       ENTER,     BACKSPACE,      TAB,         KP_STAR,   HOME,     UP,        PGUP,
        KP_MINUS,  LEFT,      RIGHT,          KP_PLUS,     END,       DOWN,     PGDN,      INS,
        DEL,       SHIFT_TAB, SHIFT_KP_PLUS,  SHIFT_SPACE, CTRL_HOME, CTRL_END, CTRL_LEFT, CTRL_RIGHT,
        CTRL_PGUP, CTRL_PGDN, CTRL_BACKSLASH, F1};
    // The blank is listed twice and so comes up twice as often as the others, which gives the
    // word, wrap and push rules more gaps to work on.
    for (int c : {'0', '1', '5', '9', ' ', ' ', '.', ',', '-', '+', 'a', 'Z'}) codes.push_back(c);
    // Codes outside printable ASCII, which an editor has to take or refuse without upsetting its
    // text or cursor.
    codes.insert(codes.end(), {0x84, 0xFF, 1});
    return codes;
}

TEST(Editors, AnyKeySequenceKeepsTheFieldConsistent) {
    const auto codes = every_key();
    // A fixed seed gives the same keys in each run, so a failure can be repeated. Adding a key to
    // every_key() or a draw anywhere below changes all the sequences that follow.
    std::mt19937 random(20240611);
    auto any_key = [&] { return codes[random() % codes.size()]; };
    // Kept outside the loop: each editor starts in the mode the one before left, as fields on a
    // form do.
    TypingMode mode = OVERWRITE;
    for (int round = 0; round < 300; ++round) {
        // Different divisors mix the attributes from round to round. insert and overwrite take the
        // remainders 1 and 2 of the same division by 7, so they are never set together.
        const FieldAttrs attrs{.required = round % 5 == 0,
                               .upper = round % 3 == 0,
                               .left_justify = round % 4 == 0,
                               .insert = round % 7 == 1,
                               .overwrite = round % 7 == 2,
                               .word_wrap = round % 2 == 0};
        std::string text = "ab cd";
        {
            TextEditor editor(text, 8, attrs, mode);
            for (int i = 0; i < 60; ++i) {
                Step step = editor.key(any_key());
                ASSERT_EQ(editor.shown().size(), 8u);
                ASSERT_GE(editor.cursor(), 0);
                // The cursor may stand at 8, one past the last column, after a character typed
                // there. Code that reads the text at the cursor has to allow for it.
                ASSERT_LE(editor.cursor(), 8);
                // A field that has moved is left, so it gets no further keys; a round may
                // therefore end well before 60.
                if (step.move != STAY) break;
            }
            // Called whether the field moved or ran out of keys, so that the mode is settled
            // before the next editor takes it over.
            editor.finish();
        }
        {
            const NumberShape shape = round % 2 ? SHAPE_9 : SHAPE_6;
            // The large number fits neither shape, so rounds 0, 11, 22 and so on start from
            // asterisks. The others start negative, at -1,200 in SHAPE_6 and -12.00 in SHAPE_9,
            // which brings the sign into play.
            std::int64_t units = round % 11 == 0 ? 99999999999 : -1200;
            // The value gets as many places as the shape has, so no rounding comes between them
            // and the stored value can be formatted again and compared with the shown text.
            NumberEditor editor(units, shape.decimals(), shape, attrs, mode);
            for (int i = 0; i < 60; ++i) {
                Step step = editor.key(any_key());
                ASSERT_EQ(editor.shown().size(), static_cast<std::size_t>(shape.width()));
                ASSERT_GE(editor.cursor(), 0);
                ASSERT_LE(editor.cursor(), shape.width());
                if (step.move == FORWARD) {
                    // What is stored shows as what was edited.
                    ASSERT_EQ(format_number(editor.value(), shape.decimals(), shape), editor.shown());
                    // Holds for every key that completes the field, the signs included: a required
                    // number must not leave as zero.
                    if (attrs.required) {
                        ASSERT_NE(editor.value(), 0);
                    }
                }
                if (step.move != STAY) break;
            }
            editor.finish();
        }
        {
            // The text has 33 characters for 30 cells, so the box starts with its text cut and
            // little room, and in the even rounds word wrap works on it as well.
            TextBoxEditor editor("one two three four five six seven", 3, 10, attrs, mode);
            for (int i = 0; i < 80; ++i) {
                Step step = editor.key(any_key());
                ASSERT_EQ(editor.shown().size(), 30u);
                ASSERT_GE(editor.cursor_row(), 0);
                // The row stays below 3 even when the box is full; only the column may go one past
                // the end, to 10.
                ASSERT_LT(editor.cursor_row(), 3);
                ASSERT_GE(editor.cursor_col(), 0);
                ASSERT_LE(editor.cursor_col(), 10);
                if (step.move != STAY) break;
            }
            editor.finish();
        }
    }
}

}  // namespace
}  // namespace screen
