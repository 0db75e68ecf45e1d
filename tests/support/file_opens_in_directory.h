#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

namespace testing_host {

// The opens of the files in a directory, as its inotify events tell them: how
// often each file was opened, and how often closed by a reader (a load), not a
// writer. Names are as the directory holds them.
class FileOpensInDirectory {
 public:
  explicit FileOpensInDirectory(const std::filesystem::path& directory);
  ~FileOpensInDirectory();
  FileOpensInDirectory(const FileOpensInDirectory&) = delete;
  FileOpensInDirectory& operator=(const FileOpensInDirectory&) = delete;

  // Counted from the start, with the events so far.
  int OpensOf(const std::string& name);
  int ReadsOf(const std::string& name);
  // Waits until `name` has been opened more than `opens` times; false after `limit`.
  bool WaitForOpens(const std::string& name, int opens, std::chrono::milliseconds limit = std::chrono::seconds(10));

 private:
  // Takes in the events queued, waiting up to `wait_ms` for the first.
  void Take(int wait_ms);

  int descriptor_;
  std::map<std::string, int> opens_;
  std::map<std::string, int> reads_;
};

}  // namespace testing_host
