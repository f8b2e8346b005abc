/*
 * Shows a message in a red box over the screen and holds the program until a key decides: Enter
 * returns to the caller, Esc or Ctrl+Q throws EndProgram.
 */
#include "screen/service_window.h"

namespace screen {

namespace {

constexpr int TEXT_WIDTH = 46;  // columns 18-63

void run_stop(std::string message) {
    using namespace detail;
    Window window{.height = 8, .width = 51, .row = 10, .col = 16, .colour = on(WHITE, RED), .see_through = true};
    add_box(window.items, 7, 50, on(WHITE, RED));
    window.items.push_back(Literal{.row = 2, .col = 3, .text = centre(STOP_TITLE, TEXT_WIDTH)});
    window.items.push_back(Literal{.row = 4, .col = 3, .text = centre(message, TEXT_WIDTH)});
    window.items.push_back(
        Literal{.row = 6, .col = 3, .text = centre("Press Esc to quit program, Enter to continue", TEXT_WIDTH)});
    // The open window points at its definition, so window is filled before this line and, being
    // declared first, outlives it. Both ways out of the loop close the window through this
    // destructor.
    ServiceWindow open(window);
    for (;;) {
        int key = wait_key();
        if (key == keys::ESC || key == keys::CTRL_ESC || key == keys::ctrl('q')) throw EndProgram{};
        if (key == keys::ENTER || key == keys::CTRL_ENTER) return;
        beep();
    }
}

}  // namespace

void stop(std::string_view text) {
    std::string clipped = clip(text);
    if (clipped.empty()) {
        stop();
        return;
    }
    // The quotes leave room for 44 characters; a 45-character text fills the line and loses its
    // closing quote.
    run_stop(("'" + clipped + "'").substr(0, TEXT_WIDTH));
}

void stop() { run_stop("NO REASON GIVEN"); }

}  // namespace screen
