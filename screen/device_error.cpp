/*
 * Shows a disk or device fault in a window and waits until the user picks an action by its letter.
 * Both entry points build the line that names the source and tell ask() how many choices to offer.
 * The letter that comes back becomes the answer, except for Abort, which leaves as an EndProgram
 * exception.
 */
#include "screen/service_window.h"

#include "values/ascii.h"

namespace screen {

namespace {

constexpr int INSIDE = 51;  // columns 14-64

struct Choice {
    char letter;
    std::string_view text;
    std::string_view word;
};

// The order counts: ask() offers entries from the front, so a disk error gets Retry and Abort, a
// device error all four.
constexpr Choice CHOICES[] = {
    {'R', "(R)etry  - After correcting error", "Retry"},
    {'A', "(A)bort  - End this program!", "Abort"},
    {'F', "(F)ail   - Return error to program", "Fail"},
    {'I', "(I)gnore - Error is not important", "Ignore"},
};

// The printable characters of a UTF-8 line in code page 437, at most
// INSIDE of them: control characters dropped, characters without a form
// (and bytes that are not UTF-8) shown as '?'.
std::string printable(std::string_view utf8) {
    std::u8string kept;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x20 || b == 0x7F) continue;
        // C1 control characters, U+0080 to U+009F
        if (b == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) < 0xA0 &&
            static_cast<unsigned char>(utf8[i + 1]) >= 0x80) {
            // The loop's own step passes the lead byte 0xC2 and this one the byte after it, so
            // both are dropped.
            ++i;
            continue;
        }
        kept += static_cast<char8_t>(b);
    }
    // Cut after conversion, when each character is one byte; cutting the UTF-8 could split a
    // character.
    return Chars::from_utf8(kept).substr(0, INSIDE);
}

// Shows the window with the first `choices` choices and returns the letter chosen.
char ask(std::string_view what, std::string_view fault, std::string_view reason, int choices) {
    using namespace detail;
    const Attr colour = on(WHITE, RED);
    Window window{.height = 10, .width = 55, .row = 7, .col = 12, .colour = colour, .see_through = true};
    add_box(window.items, 9, 54, colour);
    if (!reason.empty()) window.items.push_back(Literal{.row = 2, .col = 3, .text = printable(reason)});
    window.items.push_back(Literal{.row = 3, .col = 3, .text = what.substr(0, INSIDE)});
    window.items.push_back(Literal{.row = 4, .col = 3, .text = fault.substr(0, INSIDE)});
    window.items.push_back(Literal{.row = 5, .col = 3, .text = "Action:"});
    for (int i = 0; i < choices; ++i) {
        window.items.push_back(Literal{.row = 5 + i, .col = 19, .text = CHOICES[i].text});
        window.items.push_back(
            Literal{.row = 5 + i, .col = 20, .text = std::string(1, CHOICES[i].letter), .colour = blinking(colour)});
    }
    ServiceWindow open(window);
    // A screen position: the window's top left is row 7, column 12, so this is window row 5,
    // column 11, just after "Action:".
    place_cursor(11, 22);
    for (;;) {
        int key = wait_key();
        const char letter = values::to_upper(static_cast<char>(key));
        // The range test keeps out keys that would match only after the cast to char, such as
        // 0x152, whose low byte is the code of R.
        for (int i = 0; i < choices && key >= 1 && key <= 255; ++i) {
            if (CHOICES[i].letter != letter) continue;
            state().display.write(11, 22, CHOICES[i].word, colour);
            if (letter == 'A') throw EndProgram{1};
            return letter;
        }
        beep();
    }
}

DeviceAnswer answer_of(char letter) {
    return letter == 'F' ? DeviceAnswer::Fail : letter == 'I' ? DeviceAnswer::Ignore : DeviceAnswer::Retry;
}

}  // namespace

DeviceAnswer disk_error(char drive, bool writing, std::string_view fault) {
    std::string what = std::string("Error on disk ") + drive + ": during " + (writing ? "write" : "read");
    return answer_of(ask(what, fault, {}, 2));
}

DeviceAnswer device_error(std::string_view device, std::string_view fault, std::string_view reason) {
    return answer_of(ask("Error on " + std::string(device), fault, reason, 4));
}

}  // namespace screen
