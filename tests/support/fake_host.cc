#include "support/fake_host.h"

#include <algorithm>

namespace testing_host {

std::optional<std::uint8_t> FakeStandardHandles::ReadByte() {
  if (read_ >= input.size()) return std::nullopt;
  return static_cast<std::uint8_t>(input[read_++]);
}

// Keys in `typed_ahead` go out before those in `keys`.
std::optional<int> FakeKeyboard::ReadKeyCode() {
  if (!typed_ahead.empty()) {
    const int key = typed_ahead.front();
    typed_ahead.pop_front();
    return key;
  }
  if (keys.empty()) return std::nullopt;
  const int key = keys.front();
  keys.pop_front();
  return key;
}

std::optional<std::string> FakeFiles::CurrentDirectory(char drive) {
  if (drive != 'C') return std::nullopt;
  return std::string();
}

host::Files::OpenResult FakeFiles::OpenForReading(std::string_view path) {
  const auto found = files.find(std::string(path));
  if (found == files.end()) return {OpenStatus::kFileNotFound, -1};
  const int handle = next_handle_++;
  open_[handle] = Open{found->second, 0};
  return {OpenStatus::kOpened, handle};
}

host::Files::ReadResult FakeFiles::Read(int handle, std::span<std::uint8_t> into) {
  Open& file = open_.at(handle);
  // The last read is short and later ones give 0: ten bytes read four at a time come as 4, 4, 2,
  // 0.
  const std::size_t count = std::min(into.size(), file.contents.size() - file.position);
  std::copy_n(file.contents.begin() + static_cast<std::ptrdiff_t>(file.position), count, into.begin());
  file.position += count;
  return {false, count};
}

bool FakeFiles::Close(int handle) { return open_.erase(handle) == 1; }

}  // namespace testing_host
