// Whether an X server that the window library could not open answered and
// turned the program away (it wants a cookie the program lacks), or did not
// answer at all: the two call for different help.
#pragma once

#include <optional>
#include <string>

namespace plat {

// The X server at `display` (a DISPLAY value: ":N", "unix:N", "HOST:N", with
// an optional ".SCREEN") asked for a connection without any authorization:
// its reason when it answers and refuses ("Authorization required, but no
// authorization protocol specified"), nothing when it accepts, does not
// answer within a few seconds, or the value names no server this can reach.
std::optional<std::string> X11ServerRefusal(const std::string& display);

}  // namespace plat
