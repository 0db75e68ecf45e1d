#pragma once

#include <cstdint>

namespace host {

// What a stat of a series file shows: whether it is there, which file it is, its
// size and its modification time.
struct FileSnapshot {
  bool present = false;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modified_ns = 0;
  friend bool operator==(const FileSnapshot&, const FileSnapshot&) = default;
};

}  // namespace host
