#pragma once

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "frame/refusal.h"
#include "host/caller_connection.h"

namespace frame {

// What the host asked for on the command line. With nothing given the program
// runs as it does without a command line.
struct DoorOptions {
  std::optional<std::string> door32_path;  // --door32 PATH
  std::optional<int> socket;               // --socket FD
  bool telnet = false;                     // --telnet
  std::optional<host::Emulation> emulation;
  std::optional<std::chrono::milliseconds> time_left;  // --time-left MINUTES
  std::optional<std::chrono::milliseconds> idle;       // --idle MINUTES
  bool watch = false;                                  // --watch
  bool operator==(const DoorOptions&) const = default;
};

struct CommandLine {
  enum class Action { kRun, kShowHelp, kShowVersion, kRefuse };
  Action action = Action::kRun;
  DoorOptions options;  // kRun
  Refusal refusal;      // kRefuse
};

// `arguments` without the program's name. Taken from left to right: --help,
// --version or a fault decides at once. Arguments that are no options (a node
// number, say) are passed over, and so is everything after "--".
CommandLine ParseCommandLine(std::span<const std::string_view> arguments);

// What --help shows, line ends included.
std::string UsageText();
// What --version shows, its line end included.
std::string VersionText();

}  // namespace frame
