/*
 * Builds the text of a fatal error from its number, a fixed module name and its code location.
 */
#include "frame/fatal_report.h"

#include <cstdio>

#include "frame/message_table.h"

namespace frame {
namespace {

constexpr std::string_view kModuleName = "QTBOARD ";

}  // namespace

std::string FatalReport(const base::RunTimeError& error) {
  // Nine characters, as in 2C4E:0008, and the terminating null.
  char address[10];
  std::snprintf(address, sizeof address, "%04X:%04X", unsigned{error.location.segment},
                unsigned{error.location.offset});
  std::string report = "\r\n";
  report += MessageText(error.number);
  report += " in ";
  report += "module ";
  report += kModuleName;
  report += " at address ";
  report += address;
  report += "\r\n";
  return report;
}

}  // namespace frame
