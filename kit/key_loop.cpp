/*
 * Wraps the screen's accept so that a loop can tell the user's key from one left by its caller,
 * and holds the exits and calls the loops share.
 */
#include "kit/key_loop.h"

#include <cstdint>

#include "screen/keys.h"
#include "screen/screen.h"

namespace kit {

namespace keys = screen::keys;

KeyLoop::KeyLoop(int start_field) {
    if (start_field != 1) screen::select_field(start_field);
}

void KeyLoop::standard_alerts() {
    screen::clear_alerts();
    screen::alert(keys::CTRL_ESC);
    screen::alert(keys::F10);
}

Accepted KeyLoop::accept() {
    // Has to be asked before screen::accept(), while the coming field is still the next one.
    const bool callers_key = first_ && screen::next_field() == 1;
    first_ = false;
    screen::accept();
    return Accepted{.key = callers_key ? 0 : screen::key_code(), .field = screen::current_field()};
}

Accepted KeyLoop::next() {
    standard_alerts();
    return accept();
}

bool leaves(const Accepted& accepted) {
    return accepted.key == keys::CTRL_ESC || (accepted.field == 1 && accepted.key == keys::ESC);
}

bool complete_on_f10(int key) {
    if (key != keys::F10) return false;
    screen::complete_from_current_field();
    return true;
}

// A null procedure still selects return_to, so a menu choice without a call brings the menu back.
void call(Procedure procedure, int return_to) {
    if (procedure != nullptr) procedure();
    screen::select_field(return_to);
}

void call_keeping_request(Procedure procedure) {
    // Destroyed after call() returns, so a REQUEST set by the procedure is dropped.
    const KeepRequest keep;
    call(procedure, screen::current_field());
}

}  // namespace kit
