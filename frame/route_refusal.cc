#include "frame/route_refusal.h"

namespace frame {

std::optional<Refusal> RouteRefusal(const DoorSettings& settings, bool output_shows_screen) {
  // Plain text cannot take back what it has sent, so it cannot show a new quote.
  if (settings.watch && !output_shows_screen) {
    return Refusal{
        "qtboard: option '--watch' needs a screen, and this caller gets plain text (output redirected, "
        "or ASCII emulation)"};
  }
  return std::nullopt;
}

}  // namespace frame
