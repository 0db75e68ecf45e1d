// Arbitrary bytes as a DOOR32.SYS, settled with the command line's options and
// inherited descriptors of every kind: a drop file either serves, with every
// value in its range, or is refused in one line of printable text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "frame/door32_drop_file.h"
#include "frame/door_settings.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

void CheckRefusal(const frame::Refusal& refusal) {
  Check(refusal.line.starts_with("qtboard: "));
  for (const char c : refusal.line) Check(c >= 0x20 && c < 0x7F);
}

void CheckText(std::string_view text) {
  Check(text.find('\n') == std::string_view::npos);
  Check(text.empty() || (text.front() != ' ' && text.back() != ' ' && text.back() != '\r'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the options and how descriptors look; the rest is the file.
  const std::uint8_t choice = data[0];
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  const auto parsed = frame::ParseDoor32DropFile("door32.sys", bytes);
  if (const auto* refusal = std::get_if<frame::Refusal>(&parsed)) {
    CheckRefusal(*refusal);
  } else {
    const auto& drop_file = std::get<frame::Door32DropFile>(parsed);
    const int comm_type = static_cast<int>(drop_file.comm_type);
    Check(comm_type >= 0 && comm_type <= 2);
    Check(comm_type == 0 ? drop_file.handle == -1 : drop_file.handle >= 0);
    Check(drop_file.emulation >= 0 && drop_file.time_left.count() >= 0);
    for (const std::string* text : {&drop_file.baud_rate, &drop_file.host_name, &drop_file.user_record,
                                    &drop_file.real_name, &drop_file.alias, &drop_file.security_level, &drop_file.node})
      CheckText(*text);
  }

  frame::DoorOptions options;
  options.door32_path = "door32.sys";
  if (choice & 1) options.socket = choice >> 4;
  if (choice & 2) options.telnet = true;
  if (choice & 4) options.emulation = host::Emulation::kAnsi;
  if (choice & 8) options.time_left = std::chrono::milliseconds(choice);
  const frame::StartUpQueries queries{
      [&bytes](const std::string&) {
        return host::FileContents{bytes, {}};
      },
      [choice](int descriptor) { return static_cast<host::DescriptorKind>((descriptor + choice) % 5); }};
  const auto settled = frame::SettleDoorSettings(options, queries);
  if (const auto* refusal = std::get_if<frame::Refusal>(&settled)) {
    CheckRefusal(*refusal);
  } else {
    const host::CallerConnection& connection = std::get<frame::DoorSettings>(settled).connection;
    if (connection.kind != host::CallerConnection::Kind::kStandardHandles) {
      Check(connection.descriptor >= 0 && connection.emulation.has_value());
    }
    if (options.socket) Check(connection.descriptor == *options.socket);
  }
  return 0;
}
