// The screen service's key table: the key codes of the keyboard, as the
// procedures name them (screen::keys::ESC, screen::keys::F(10)).
#pragma once

#include "platform/key_codes.h"

namespace screen {

namespace keys = platform::keys;

}  // namespace screen
