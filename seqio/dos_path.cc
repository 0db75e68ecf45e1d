/*
 * Turns a file name into an absolute DOS path and recognizes names that start with a device and a
 * colon. The path is built in two stages: the name is first rooted, with the drive's current
 * directory put in front when it is relative, and then rebuilt component by component behind the
 * drive's root. Bad names raise a run-time error instead of returning a result.
 */
#include "seqio/dos_path.h"

#include <algorithm>
#include <array>

#include "base/ascii.h"
#include "base/run_time_error.h"

namespace seqio {
namespace {

// Counts the whole path, drive and root included.
constexpr std::size_t kLongestPath = 129;
constexpr std::string_view kForbiddenInName = "*?\"+,:;<=>[]|";
constexpr std::array<std::string_view, 9> kDeviceNames{"KYBD", "SCRN", "CONS", "COM1", "COM2",
                                                       "LPT1", "LPT2", "LPT3", "PIPE"};

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsForbidden(char c) {
  // Without the cast, bytes from 0x80 on would count as control characters where char is signed.
  return static_cast<unsigned char>(c) < 0x20 || kForbiddenInName.find(c) != std::string_view::npos;
}

// Everything after the drive, made absolute with the drive's current directory.
std::string RootedPath(char drive, std::string_view after_drive, host::Files& dos) {
  // A rooted name never asks for the current directory, so it cannot fail for the lack of one.
  if (!after_drive.empty() && IsSeparator(after_drive.front())) return std::string(after_drive);
  const std::optional<std::string> current = dos.CurrentDirectory(drive);
  if (!current) base::RaiseRunTimeError(base::ErrorNumber::kDeviceUnavailable);
  std::string rooted = "\\" + *current;
  if (rooted.back() != '\\') rooted += '\\';
  rooted += after_drive;
  return rooted;
}

// At the root, ".." is an error. From "C:\DATA" the last backslash is at 2, so the maximum with 3
// keeps the root's own: "C:\".
void DropLastComponent(std::string& full, std::size_t root_length) {
  if (full.size() == root_length) base::RaiseRunTimeError(base::ErrorNumber::kBadFileName);
  full.erase(std::max(full.rfind('\\'), root_length));
}

void AppendComponent(std::string& full, std::string_view component) {
  if (std::count(component.begin(), component.end(), '.') > 1) base::RaiseRunTimeError(base::ErrorNumber::kBadFileName);
  if (full.back() != '\\') full += '\\';
  full += component;
  // Checked at every step, so a path that grows too long fails even if a later ".." would shorten
  // it.
  if (full.size() > kLongestPath) base::RaiseRunTimeError(base::ErrorNumber::kBadFileName);
}

}  // namespace

bool NamesDevice(std::string_view name) {
  if (name.size() < 5 || name[4] != ':') return false;
  const std::string device = base::ToUpper(name.substr(0, 4));
  return std::find(kDeviceNames.begin(), kDeviceNames.end(), device) != kDeviceNames.end();
}

std::string FullDosPath(std::string_view name, host::Files& dos) {
  const std::string upper = base::ToUpper(name);
  // A view into `upper`, which must outlive it.
  std::string_view after_drive = upper;
  char drive = dos.CurrentDrive();
  if (upper.size() >= 2 && upper[1] == ':') {
    drive = upper[0];
    after_drive.remove_prefix(2);
  }
  if (std::any_of(after_drive.begin(), after_drive.end(), IsForbidden))
    base::RaiseRunTimeError(base::ErrorNumber::kBadFileName);

  const std::string rooted = RootedPath(drive, after_drive, dos);
  std::string full{drive, ':', '\\'};
  const std::size_t root_length = full.size();
  std::size_t start = 0;
  while (start <= rooted.size()) {
    // With no separator left, `end` is the size and the next `start` lies past it, which ends the
    // loop.
    const std::size_t end = std::min(rooted.find_first_of("\\/", start), rooted.size());
    const std::string_view component = std::string_view(rooted).substr(start, end - start);
    start = end + 1;
    if (component.empty() || component == ".") continue;
    if (component == "..") {
      DropLastComponent(full, root_length);
    } else {
      AppendComponent(full, component);
    }
  }
  return full;
}

}  // namespace seqio
