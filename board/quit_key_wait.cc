#include "board/quit_key_wait.h"

#include <span>
#include <string>

#include "console/screen.h"

namespace board {
namespace {

using Clock = TimeLimits::Clock;

constexpr int kLimitRow = 25;    // the board's last row, below the text viewport
constexpr int kLimitColor = 14;  // yellow: news, not a failure
// Long enough to read the line before the end clears the screen.
constexpr std::chrono::milliseconds kLimitLineShown{2000};

}  // namespace

QuitKeyWait::QuitKeyWait(frame::Services& services, host::Host& host, const QuitWaitSettings& settings)
    : console_(services.console), services_(&services), host_(&host), watcher_(settings.watcher) {
  TimeLimits limits(settings.time_left, settings.idle, host.system().Now());
  if (limits.any()) limits_ = limits;
}

void QuitKeyWait::BoardDrawn(const Quotes& shown) {
  if (watcher_ == nullptr) return;
  live_.emplace(*services_, host_->files(), *watcher_, shown, [this] { return console_.KeyWaiting(); });
}

std::optional<Clock::time_point> QuitKeyWait::Deadline() const {
  std::optional<Clock::time_point> deadline = limits_ ? limits_->Deadline() : std::nullopt;
  if (live_) {
    if (const std::optional<Clock::time_point> reload = live_->Deadline();
        reload && (!deadline || *reload < *deadline)) {
      deadline = reload;
    }
  }
  return deadline;
}

std::optional<console::Text> QuitKeyWait::ReadKey() {
  if (host_ == nullptr) return console_.ReadKey();
  host::System& system = host_->system();
  for (;;) {
    const Clock::time_point now = system.Now();
    if (limits_) {
      if (const std::optional<TimeLimits::Limit> run_out = limits_->RunOut(now)) {
        TellTheCaller(*run_out);
        return std::nullopt;
      }
    }
    const std::optional<int> watched = live_ ? live_->Descriptor() : std::nullopt;
    const std::span<const int> watched_fds = watched ? std::span<const int>(&*watched, 1) : std::span<const int>();
    const console::KeyWaitEnd end = console_.WaitForKey({Deadline(), watched_fds});
    if (end.kind == console::KeyWaitEnd::Kind::kKey) {
      // A key first: a load that falls due with it waits for the next wait, so
      // that Q is not held up by it.
      if (limits_) limits_->TakeKey(system.Now());
      return end.key;
    }
    if (live_) live_->ReloadIfDue(system.Now());
  }
}

// The line stays on the screen for a moment before the end clears it; where the
// text goes out as plain lines it is one more line, and nothing clears it.
void QuitKeyWait::TellTheCaller(TimeLimits::Limit limit) {
  std::string line = limits_->Line(limit);
  if (!console_.ShowsScreen()) {
    console_.WriteText(line, console::Ending::kEndOfLine);
    console_.Flush();
    return;
  }
  // The whole row, over whatever stood there (an update's failure line).
  line.resize(console::Screen::kWidth, ' ');
  console_.SetColor(kLimitColor);
  console_.MoveCursor(kLimitRow, 1);
  console_.WriteText(line, console::Ending::kNone);
  console_.EndOutput();
  console_.Flush();
  host_->system().Pause(kLimitLineShown);
}

}  // namespace board
