#pragma once

#include <functional>
#include <string>

#include "host/files.h"

namespace board {

// Thrown out of a reload that a waiting key cut short.
struct LoadCutShort {};

// The files as a reload reads them: the host's own, with the name of the file
// last asked for kept (the file a failure is about), and a check before each read
// that may give the reload up.
class ReloadFiles final : public host::Files {
 public:
  // `cut_short`, if set, is asked before each read; true throws LoadCutShort.
  ReloadFiles(host::Files& files, const std::function<bool()>& cut_short) : files_(files), cut_short_(cut_short) {}

  char CurrentDrive() override { return files_.CurrentDrive(); }
  std::optional<std::string> CurrentDirectory(char drive) override { return files_.CurrentDirectory(drive); }
  OpenResult OpenForReading(std::string_view path) override;
  ReadResult Read(int handle, std::span<std::uint8_t> into) override;
  bool Close(int handle) override { return files_.Close(handle); }

  // The last component of the path last asked for, as DOS names it ("TS.ASC");
  // empty before the first.
  const std::string& last_name() const { return last_name_; }

 private:
  host::Files& files_;
  const std::function<bool()>& cut_short_;
  std::string last_name_;
};

}  // namespace board
