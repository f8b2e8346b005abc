// The version of CARLEDGER: the main menu's title band shows it
// ("CARLEDGER - Version 1.1"), every executable's --version states it and the
// Debian package carries it.
#pragma once

namespace about {

inline constexpr char VERSION[] = "1.1";

}  // namespace about
