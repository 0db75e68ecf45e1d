#include <string>
#include <string_view>
#include <vector>

#include "board/board_driver.h"
#include "frame/command_line.h"
#include "frame/program.h"
#include "host/posix_host.h"
#include "host/posix_messages.h"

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
  host::PosixHost host;
  return frame::RunProgram(host, board::RunEntry);
}
