#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace testing_host {

// A fresh directory under the system's temporary directory, removed with all it
// holds when the object goes.
class TempDirectory {
 public:
  TempDirectory();
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes `contents` to the file at `relative`, making the directories on the way.
  void Write(const std::filesystem::path& relative, std::string_view contents) const;
  std::string Read(const std::filesystem::path& relative) const;
  bool Exists(const std::filesystem::path& relative) const { return std::filesystem::exists(path_ / relative); }

 private:
  std::filesystem::path path_;
};

}  // namespace testing_host
