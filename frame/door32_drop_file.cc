#include "frame/door32_drop_file.h"

#include <array>
#include <optional>
#include <vector>

#include "frame/plain_numbers.h"

namespace frame {
namespace {

constexpr int kLines = 11;

constexpr std::array<std::string_view, kLines> kLineNames = {
    "comm type", "comm or socket handle", "baud rate", "BBS name",  "user record", "real name",
    "alias",     "security level",        "time left", "emulation", "node",
};

std::string_view WithoutSpacesAround(std::string_view line) {
  constexpr std::string_view kSpaces = " \t\r";
  const std::size_t first = line.find_first_not_of(kSpaces);
  if (first == std::string_view::npos) return {};
  return line.substr(first, line.find_last_not_of(kSpaces) - first + 1);
}

// Up to eleven lines, each without its line end and the spaces around it; a last
// line without a line end counts.
std::vector<std::string_view> FirstLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  while (!bytes.empty() && lines.size() < kLines) {
    const std::size_t end = bytes.find('\n');
    lines.push_back(WithoutSpacesAround(bytes.substr(0, end)));
    // A line feed at the very end leaves nothing over, so "a\n" gives one line and not a second,
    // blank one.
    bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
  }
  return lines;
}

class LineReader {
 public:
  LineReader(std::string_view path, const std::vector<std::string_view>& lines) : path_(path), lines_(lines) {}

  std::string_view Text(int line) const { return lines_[static_cast<std::size_t>(line - 1)]; }

  // The line's whole number, or the refusal that names it.
  std::variant<int, Refusal> Number(int line, std::string_view wanted) const {
    // A blank line, a sign, a decimal point or a value above 2^31 - 1 all end in the refusal
    // below.
    if (const std::optional<int> number = ParseWholeNumber(Text(line))) return *number;
    return NotA(line, wanted);
  }

  Refusal NotA(int line, std::string_view wanted) const {
    if (Text(line).empty()) return Refuse(line, "empty, not " + std::string(wanted));
    return Refuse(line, QuotedForMessage(Text(line)) + " is not " + std::string(wanted));
  }

  Refusal Refuse(int line, std::string_view what) const {
    return Refusal{"qtboard: " + QuotedForMessage(path_) + " " + Door32LineName(line) + ": " + std::string(what)};
  }

 private:
  std::string_view path_;
  // Held by reference: the vector has to outlive the reader.
  const std::vector<std::string_view>& lines_;
};

}  // namespace

std::string Door32LineName(int line) {
  return "line " + std::to_string(line) + " (" + std::string(kLineNames[static_cast<std::size_t>(line - 1)]) + ")";
}

Refusal Door32Unreadable(std::string_view path, std::string_view failure) {
  return Refusal{"qtboard: " + QuotedForMessage(path) + ": " + std::string(failure)};
}

std::variant<Door32DropFile, Refusal> ParseDoor32DropFile(std::string_view path, std::string_view bytes) {
  const std::vector<std::string_view> lines = FirstLines(bytes);
  if (lines.empty()) return Door32Unreadable(path, "the file is empty");
  const LineReader reader(path, lines);
  if (lines.size() < kLines) {
    const int missing = static_cast<int>(lines.size()) + 1;
    return reader.Refuse(
        missing, "missing: the file ends after line " + std::to_string(lines.size()) + " of " + std::to_string(kLines));
  }

  Door32DropFile drop_file;
  drop_file.path = std::string(path);

  constexpr std::string_view kCommTypes = "a comm type: 0 (local), 1 (serial) or 2 (telnet)";
  const auto comm_type = reader.Number(1, kCommTypes);
  if (const Refusal* refusal = std::get_if<Refusal>(&comm_type)) return *refusal;
  // Number gives no negative value, so the upper bound alone keeps the cast below within the three
  // enumerators.
  if (std::get<int>(comm_type) > 2) return reader.NotA(1, kCommTypes);
  drop_file.comm_type = static_cast<Door32DropFile::CommType>(std::get<int>(comm_type));

  if (drop_file.comm_type != Door32DropFile::CommType::kLocal) {
    const auto handle = reader.Number(2, "a descriptor number");
    if (const Refusal* refusal = std::get_if<Refusal>(&handle)) return *refusal;
    drop_file.handle = std::get<int>(handle);
  }

  const auto minutes = reader.Number(9, "a number of minutes");
  if (const Refusal* refusal = std::get_if<Refusal>(&minutes)) return *refusal;
  drop_file.time_left = std::chrono::minutes(std::get<int>(minutes));

  const auto emulation = reader.Number(10, "an emulation: 0 (ASCII) or 1 and above (ANSI)");
  if (const Refusal* refusal = std::get_if<Refusal>(&emulation)) return *refusal;
  drop_file.emulation = std::get<int>(emulation);

  drop_file.baud_rate = reader.Text(3);
  drop_file.host_name = reader.Text(4);
  drop_file.user_record = reader.Text(5);
  drop_file.real_name = reader.Text(6);
  drop_file.alias = reader.Text(7);
  drop_file.security_level = reader.Text(8);
  drop_file.node = reader.Text(11);
  return drop_file;
}

}  // namespace frame
