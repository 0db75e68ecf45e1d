#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "frame/command_line.h"
#include "frame/refusal.h"
#include "host/caller_connection.h"
#include "host/descriptor_kind.h"
#include "host/file_contents.h"

namespace frame {

// How this run of the door is to go, from the command line and the drop file.
struct DoorSettings {
  host::CallerConnection connection;
  std::optional<std::chrono::milliseconds> time_left;
  std::optional<std::chrono::milliseconds> idle;
  bool watch = false;
  bool operator==(const DoorSettings&) const = default;
};

// What settling the settings asks of the machine: the drop file's bytes, and
// what an inherited descriptor is.
struct StartUpQueries {
  std::function<host::FileContents(const std::string& path)> read_file;
  std::function<host::DescriptorKind(int descriptor)> kind_of_descriptor;
};

// A drop file is a few hundred bytes; anything much larger is not one.
constexpr std::size_t kLargestDropFile = 64 * 1024;

// The drop file first, then the options over its lines; a connection on an
// inherited descriptor must be one of the kind asked for (a socket, or a
// terminal for a serial line). Without an emulation a connection of its own
// gets plain text.
std::variant<DoorSettings, Refusal> SettleDoorSettings(const DoorOptions& options, const StartUpQueries& queries);

}  // namespace frame
