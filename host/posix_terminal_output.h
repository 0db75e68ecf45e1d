#pragma once

#include <chrono>
#include <cstddef>
#include <string_view>

#include "host/terminal_output.h"

namespace host {

// The output side of the caller's connection. Bytes go out in full, the writer
// waiting while the other side takes no more (a non-blocking descriptor stays
// so). Once the end is under way the caller is waited for only briefly: the
// door must end even when nobody reads it any more.
class PosixTerminalOutput final : public TerminalOutput {
 public:
  // How long the way out waits, in all, for a caller who reads nothing.
  static constexpr std::chrono::milliseconds kPatienceAtTheEnd{200};

  explicit PosixTerminalOutput(int fd) : fd_(fd) {}

  int fd() const { return fd_; }
  // Gives up quietly on an error such as a caller who hung up.
  void Write(std::string_view bytes) override;
  // Whether a write has failed: on a line of the caller's own, a hang-up.
  bool failed() const { return failed_; }
  TerminalGeometry Measure() override;
  // From now on writes wait at most what is left of kPatienceAtTheEnd.
  void HurryUp();

 private:
  int fd_;
  bool hurried_ = false;
  bool failed_ = false;
  std::chrono::steady_clock::time_point give_up_at_{};
};

// Writes all of `bytes` to `fd`, retrying after signals and waiting while a
// non-blocking `fd` is full; gives up on an error, and then says false.
bool WriteAll(int fd, std::string_view bytes);

// Writes what `fd` takes of `length` bytes within `patience_ms`, never waiting
// longer: a blocking descriptor is made non-blocking for the call and put back.
// Gives the number of bytes left unwritten. Async-signal-safe.
std::size_t WriteWithin(int fd, const char* bytes, std::size_t length, int patience_ms);

}  // namespace host
