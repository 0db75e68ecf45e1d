/*
 * Builds the settings of a run in one DoorSettings that each step changes in place: first the drop
 * file's values, then the command line's, then a default emulation. Last, the descriptor is looked
 * up on the machine and compared with the kind of connection the steps arrived at. The first
 * failure, whether in reading, parsing or the descriptor check, ends the work with a Refusal and
 * gives no settings.
 */
#include "frame/door_settings.h"

#include "frame/door32_drop_file.h"

namespace frame {
namespace {

using Kind = host::CallerConnection::Kind;

void TakeDropFile(const Door32DropFile& drop_file, DoorSettings& settings) {
  host::CallerConnection& connection = settings.connection;
  switch (drop_file.comm_type) {
    case Door32DropFile::CommType::kLocal:
      // The door's own standard handles and terminal, as without a drop file.
      break;
    case Door32DropFile::CommType::kSerial:
      connection.kind = Kind::kSerialLine;
      break;
    case Door32DropFile::CommType::kTelnet:
      connection.kind = Kind::kSocket;
      connection.telnet = true;
      break;
  }
  if (connection.kind != Kind::kStandardHandles) {
    connection.descriptor = drop_file.handle;
    connection.emulation = drop_file.understands_ansi() ? host::Emulation::kAnsi : host::Emulation::kAscii;
  }
  settings.time_left = drop_file.time_left;
}

void TakeOptions(const DoorOptions& options, DoorSettings& settings) {
  host::CallerConnection& connection = settings.connection;
  if (options.socket) {
    connection.kind = Kind::kSocket;
    connection.descriptor = *options.socket;
  }
  // Turns telnet on but not off: a drop file of type 2 with --socket 7 keeps telnet and changes
  // the descriptor to 7.
  if (options.telnet) connection.telnet = true;
  if (options.emulation) connection.emulation = options.emulation;
  if (options.time_left) settings.time_left = options.time_left;
  settings.idle = options.idle;
  settings.watch = options.watch;
}

std::string_view NameOf(host::DescriptorKind kind) {
  switch (kind) {
    case host::DescriptorKind::kClosed:
      return "not open";
    case host::DescriptorKind::kSocket:
      return "a socket";
    case host::DescriptorKind::kTerminal:
      return "a terminal";
    case host::DescriptorKind::kFile:
      return "a regular file";
    case host::DescriptorKind::kOther:
      return "a pipe, a directory or a device";
  }
  return "";
}

// Nothing when the descriptor is of the kind the connection needs.
std::optional<std::string> DescriptorFault(const host::CallerConnection& connection, const StartUpQueries& queries) {
  if (connection.kind == Kind::kStandardHandles) return std::nullopt;
  const bool socket = connection.kind == Kind::kSocket;
  const host::DescriptorKind wanted = socket ? host::DescriptorKind::kSocket : host::DescriptorKind::kTerminal;
  const host::DescriptorKind found = queries.kind_of_descriptor(connection.descriptor);
  if (found == wanted) return std::nullopt;
  std::string fault = "descriptor " + std::to_string(connection.descriptor) + " is " + std::string(NameOf(found));
  // A descriptor that is not open needs no second half: "descriptor 5 is not open", but
  // "descriptor 5 is a regular file, not a socket".
  if (found != host::DescriptorKind::kClosed) fault += socket ? ", not a socket" : ", not a serial line (a terminal)";
  return fault;
}

}  // namespace

std::variant<DoorSettings, Refusal> SettleDoorSettings(const DoorOptions& options, const StartUpQueries& queries) {
  DoorSettings settings;
  if (options.door32_path) {
    const std::string& path = *options.door32_path;
    const host::FileContents contents = queries.read_file(path);
    if (!contents.bytes) return Door32Unreadable(path, contents.failure);
    auto parsed = ParseDoor32DropFile(path, *contents.bytes);
    if (Refusal* refusal = std::get_if<Refusal>(&parsed)) return std::move(*refusal);
    TakeDropFile(std::get<Door32DropFile>(parsed), settings);
  }
  TakeOptions(options, settings);

  host::CallerConnection& connection = settings.connection;
  if (connection.kind != Kind::kStandardHandles && !connection.emulation)
    connection.emulation = host::Emulation::kAscii;
  if (const std::optional<std::string> fault = DescriptorFault(connection, queries)) {
    // Without --socket a checked descriptor can have come only from the drop file, so the path is
    // present here.
    const std::string source =
        options.socket ? "option '--socket'" : QuotedForMessage(*options.door32_path) + " " + Door32LineName(2);
    return Refusal{"qtboard: " + source + ": " + *fault};
  }
  return settings;
}

}  // namespace frame
