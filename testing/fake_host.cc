#include "testing/fake_host.h"

#include <algorithm>

namespace testing_host {

host::ByteEvent FakeStandardHandles::WaitForByte(const host::TerminalWait& wait) {
  if (read_ >= input.size()) return {wait.deadline ? host::ByteEvent::Kind::kTimedOut : host::ByteEvent::Kind::kEnded};
  return {host::ByteEvent::Kind::kByte, static_cast<std::uint8_t>(input[read_++])};
}

host::KeyEvent FakeKeyboard::WaitForKey(const host::TerminalWait& wait) {
  if (!typed_ahead.empty()) {
    const int key = typed_ahead.front();
    typed_ahead.pop_front();
    return {host::KeyEvent::Kind::kKey, key};
  }
  for (;;) {
    if (keys.empty()) return {wait.deadline ? host::KeyEvent::Kind::kTimedOut : host::KeyEvent::Kind::kGone};
    const int key = keys.front();
    keys.pop_front();
    if (waiting > 0) --waiting;
    if (key == kScreenLost) return {host::KeyEvent::Kind::kScreenLost};
    // A descriptor nobody watches tells nobody.
    if (key == kWatchedReady && wait.watched.empty()) continue;
    if (key == kWatchedReady) return {host::KeyEvent::Kind::kWatchedReady, 0, wait.watched[0]};
    return {host::KeyEvent::Kind::kKey, key};
  }
}

std::optional<std::string> FakeFiles::CurrentDirectory(char drive) {
  if (drive != 'C') return std::nullopt;
  return current_directory;
}

host::Files::OpenResult FakeFiles::OpenForReading(std::string_view path) {
  opened.emplace_back(path);
  if (const auto refused = refusals.find(opened.back()); refused != refusals.end()) return {refused->second, -1};
  if (!files.contains(opened.back())) return {OpenStatus::kFileNotFound, -1};
  const int handle = next_handle_++;
  open_[handle] = Open{opened.back(), 0};
  return {OpenStatus::kOpened, handle};
}

host::Files::ReadResult FakeFiles::Read(int handle, std::span<std::uint8_t> into) {
  ++host_reads;
  Open& file = open_.at(handle);
  if (failing_reads.contains(file.path)) return {true, 0};
  const std::string& contents = files.at(file.path);
  const std::size_t count = std::min({into.size(), largest_read, contents.size() - file.position});
  std::copy_n(contents.begin() + static_cast<std::ptrdiff_t>(file.position), count, into.begin());
  file.position += count;
  return {false, count};
}

bool FakeFiles::Close(int handle) { return open_.erase(handle) == 1 && !closes_fail; }

}  // namespace testing_host
