// The key loop every procedure runs over its window.
//
// A procedure opens its window, makes a KeyLoop and then, once per turn,
// sets its alerts and accepts:
//
//   auto window = screen::open(WINDOW);
//   kit::KeyLoop loop;
//   for (;;) {
//       const kit::Accepted a = loop.next();           // Ctrl+Esc and F10 alerted
//       if (kit::leaves(a)) return;                     // Ctrl+Esc, Esc at field 1
//       if (kit::complete_on_f10(a.key)) continue;
//       switch (a.field) { ... }
//   }
//
// The rules the loop keeps for every procedure:
// - Ctrl+Esc and F10 are alerted before every accept (standard_alerts());
//   a procedure alerts its own keys after them.
// - The first accept of a loop that starts at field 1 passes the window's
//   leading placeholder with the key code the caller ended with (the Enter
//   that chose a menu item, the F1 that opened a help window, the Esc that
//   closed another window): it is not the user's answer to this window, and
//   the loop reports it as key 0, which is what a field completed without a
//   key (an F10 completion) reports too.
// - After a called procedure returns, the next accept starts at the field
//   it was called from (call()): the accept would otherwise pass the fields
//   before it with the key code the called procedure ended with.
#pragma once

#include "kit/request.h"

namespace kit {

using Procedure = void (*)();

// What an accept returned: the key that ended it (0 for none of the
// user's) and the field it returned at.
struct Accepted {
    int key = 0;
    int field = 0;
};

class KeyLoop {
public:
    // Made right after the window opens. start_field: the field the first
    // accept starts at (a table starts at its rows).
    explicit KeyLoop(int start_field = 1);

    // Clears the alerts and alerts Ctrl+Esc and F10.
    static void standard_alerts();
    // One accept, with the alerts as they are set.
    Accepted accept();
    // standard_alerts(), then accept().
    Accepted next();

private:
    bool first_ = true;
};

// The ways out every procedure has alike: Ctrl+Esc anywhere, and Esc that
// steps back onto the leading placeholder (field 1).
bool leaves(const Accepted& accepted);

// F10: stores what every field shows and completes the screen from the
// field the last accept returned from; true when key was F10.
bool complete_on_f10(int key);

// Calls a procedure (none: nothing) and has the next accept start at
// return_to.
void call(Procedure procedure, int return_to);

// Calls a procedure keeping REQUEST around the call, from the field the
// last accept returned at, to which the next accept returns.
void call_keeping_request(Procedure procedure);

}  // namespace kit
