#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "board/board_driver.h"
#include "frame/command_line.h"
#include "frame/door_settings.h"
#include "frame/program.h"
#include "host/posix_descriptor_kind.h"
#include "host/posix_file_contents.h"
#include "host/posix_host.h"
#include "host/posix_messages.h"

namespace {

host::FileContents ReadDropFile(const std::string& path) {
  return host::ReadFileContents(path, frame::kLargestDropFile);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const frame::CommandLine command_line = frame::ParseCommandLine(arguments);
  switch (command_line.action) {
    case frame::CommandLine::Action::kShowHelp:
      host::WriteToStandardOutput(frame::UsageText());
      return 0;
    case frame::CommandLine::Action::kShowVersion:
      host::WriteToStandardOutput(frame::VersionText());
      return 0;
    case frame::CommandLine::Action::kRefuse:
      host::WriteToStandardError(command_line.refusal.line + "\n");
      return frame::kRefusedExitCode;
    case frame::CommandLine::Action::kRun:
      break;
  }
  // Nothing reaches the caller before the settings are known to be sound.
  const auto settled = frame::SettleDoorSettings(command_line.options, {ReadDropFile, host::KindOfDescriptor});
  if (const auto* refusal = std::get_if<frame::Refusal>(&settled)) {
    host::WriteToStandardError(refusal->line + "\n");
    return frame::kRefusedExitCode;
  }
  const frame::DoorSettings& settings = std::get<frame::DoorSettings>(settled);
  host::PosixHost host(settings.connection);
  return frame::RunProgram(host, board::RunEntry);
}
