#include "frame/program.h"

#include <algorithm>
#include <new>
#include <string>
#include <string_view>

#include "base/procedure_level.h"
#include "base/run_time_error.h"
#include "frame/end_sequence.h"
#include "frame/fatal_report.h"

namespace frame {
namespace {

constexpr std::string_view kSoftwareArithmeticEntry = "NO87=";

// An entry "NO87=" asks for software arithmetic; its text, if any, is shown.
void AnnounceSoftwareArithmetic(host::System& system, host::StandardHandles& standard) {
  for (const std::string& entry : system.Environment()) {
    if (!entry.starts_with(kSoftwareArithmeticEntry)) continue;
    std::string_view text = std::string_view(entry).substr(kSoftwareArithmeticEntry.size());
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    if (!text.empty()) {
      standard.Write(text);
      standard.Write("\r\n");
      standard.Flush();
    }
    return;
  }
}

console::Routes FixRoutes(host::Host& host) {
  host::StandardHandles& standard = host.standard_handles();
  console::Routes routes{standard};
  if (standard.OutputIsTerminal()) routes.display = &host.OpenDisplay();
  // Raw mode: Ctrl-C and Ctrl-Break are keys like any other for the whole run.
  if (standard.InputIsTerminal()) routes.keyboard = &host.OpenKeyboard();
  return routes;
}

// The console, the channels and the program entry, then the way out.
void RunEntryWithServices(host::Host& host, const ProgramEntry& entry) {
  const console::Routes routes = FixRoutes(host);
  console::Console console(routes);
  seqio::Channels channels(host.files());
  EndSequence end(host.system(), routes, console, channels);
  Services services{console, channels};
  try {
    entry(services);
  } catch (const base::RunTimeError& error) {
    end.Report(error);
  } catch (const base::ProgramEnd&) {
  } catch (const std::bad_alloc&) {
    end.Report(base::RunTimeError{base::NumberOf(base::ErrorNumber::kOutOfMemory), base::CurrentCallSite()});
  }
  end.Run();
}

}  // namespace

int RunProgram(host::Host& host, const ProgramEntry& entry) {
  host::System& system = host.system();
  host::StandardHandles& standard = host.standard_handles();

  const host::SystemVersion version = system.Version();
  if (version.major < 2) return 0;
  try {
    AnnounceSoftwareArithmetic(system, standard);
    if (version.major == 2 && version.minor < 10) {
      standard.Write("\r\nRequires DOS 2.10 or later\r\n");
      standard.Flush();
      return 0;
    }
    RunEntryWithServices(host, entry);
  } catch (const std::bad_alloc&) {
    // Too little memory to set the console up: the report goes out as plain bytes.
    standard.Write(
        FatalReport(base::RunTimeError{base::NumberOf(base::ErrorNumber::kOutOfMemory), base::CurrentCallSite()}));
    standard.Flush();
  }
  return 0;
}

}  // namespace frame
