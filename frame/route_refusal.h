#pragma once

#include <optional>

#include "frame/door_settings.h"
#include "frame/refusal.h"

namespace frame {

// Whether the settings ask for what the output route cannot give, once the route
// is known (`output_shows_screen`: the board goes to a screen, not out as plain
// text). Asked before anything is drawn.
std::optional<Refusal> RouteRefusal(const DoorSettings& settings, bool output_shows_screen);

}  // namespace frame
