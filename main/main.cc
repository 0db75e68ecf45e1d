#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "board/board_driver.h"
#include "board/quote_loading.h"
#include "frame/command_line.h"
#include "frame/door_settings.h"
#include "frame/program.h"
#include "frame/route_refusal.h"
#include "host/posix_descriptor_kind.h"
#include "host/posix_file_contents.h"
#include "host/posix_host.h"
#include "host/posix_messages.h"
#include "host/posix_series_watcher.h"

namespace {

host::FileContents ReadDropFile(const std::string& path) {
  return host::ReadFileContents(path, frame::kLargestDropFile);
}

// The series files of the working directory, where the loader opens them.
std::unique_ptr<host::SeriesWatcher> WatchTheSeriesFiles() {
  const auto names = board::SeriesFileNames();
  return host::WatchSeriesFiles(".", std::vector<std::string>(names.begin(), names.end()),
                                std::chrono::steady_clock::now());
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
  // The route is known once the host is: still nothing has been drawn.
  if (const auto refusal = frame::RouteRefusal(settings, host.standard_handles().OutputIsTerminal())) {
    host::WriteToStandardError(refusal->line + "\n");
    return frame::kRefusedExitCode;
  }
  // Before the first load, so that a change made during it is not missed.
  const std::unique_ptr<host::SeriesWatcher> watcher = settings.watch ? WatchTheSeriesFiles() : nullptr;
  const board::QuitWaitSettings wait{settings.time_left, settings.idle, watcher.get()};
  return frame::RunProgram(host, [&](frame::Services& services) { board::RunDoorEntry(services, host, wait); });
}
