#pragma once

#include <string>

#include "host/files.h"

namespace host {

// Drive C: is a host directory, by default the working directory at start-up: its
// root, and its only current directory. Names below it are matched without regard
// to case, and no name, link or ".." leads out of it.
class PosixFiles final : public Files {
 public:
  PosixFiles();
  explicit PosixFiles(const std::string& root);
  ~PosixFiles() override;
  PosixFiles(const PosixFiles&) = delete;
  PosixFiles& operator=(const PosixFiles&) = delete;

  char CurrentDrive() override { return 'C'; }
  std::optional<std::string> CurrentDirectory(char drive) override;
  OpenResult OpenForReading(std::string_view path) override;
  ReadResult Read(int handle, std::span<std::uint8_t> into) override;
  bool Close(int handle) override;

 private:
  int root_;        // a descriptor of the directory that is the root of drive C:
  int root_error_;  // why it could not be opened, if it could not
};

// Opens `path` ("/"-separated host names below `root`) one component at a time,
// following no link: where the kernel cannot resolve a path beneath a directory
// itself, this keeps every open inside the drive all the same.
int OpenBelowByWalking(int root, const std::string& path, int flags);

}  // namespace host
