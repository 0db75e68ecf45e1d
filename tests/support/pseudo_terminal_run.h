#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testing_host {

// The built program on a pseudo-terminal of its own, 80 x 25, as the leader of
// its session, in `directory` with nothing in its environment but
// `environment`. The test holds the other side and reads it only when asked.
class ProgramOnPseudoTerminal {
 public:
  // With `output_full`, the terminal's output queue is full before the program
  // starts: its first write waits for a reader who never comes.
  ProgramOnPseudoTerminal(const std::filesystem::path& directory, const std::vector<std::string>& environment,
                          bool output_full = false);
  ~ProgramOnPseudoTerminal();
  ProgramOnPseudoTerminal(const ProgramOnPseudoTerminal&) = delete;
  ProgramOnPseudoTerminal& operator=(const ProgramOnPseudoTerminal&) = delete;

  pid_t pid() const { return pid_; }
  // Reads until the transcript holds `marker` (true), or until the program has
  // ended or 10 s pass (false).
  bool ReadUntil(const std::string& marker);
  // Reads until the program has ended and all it sent is read (true), or 10 s pass.
  bool ReadToTheEnd();
  const std::string& transcript() const { return transcript_; }
  void Type(const std::string& keys) const;
  // Fills the terminal's output queue from this side until it takes no more,
  // as a caller who stops reading leaves it.
  void FillOutputQueue() const;
  // The terminal's settings now, and as they were before the program started.
  std::string Settings() const;
  const std::string& settings_found() const { return settings_found_; }
  // The wait status once the program has ended, waiting at most `limit`.
  std::optional<int> WaitForEnd(std::chrono::milliseconds limit);

 private:
  // Reads until `done` holds or the program has ended and all it sent is read.
  bool Read(const std::function<bool()>& done);
  bool Reap();

  int master_ = -1;
  // Held open from this side for as long as the program runs: a terminal that
  // nobody holds is hung up, and the program might not have opened it yet.
  int terminal_ = -1;
  std::string terminal_name_;
  std::string settings_found_;
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::string transcript_;
};

// What the program sent to its terminal over a whole run, and how it ended.
struct PseudoTerminalRun {
  std::string transcript;
  bool saw_marker = false;
  int exit_code = -1;  // -1 when it did not exit by itself
};

// Runs the program on a pseudo-terminal as above; once its output holds
// `marker`, types `keys`, then reads until the program lets go of the terminal
// (10 s at most for each).
PseudoTerminalRun RunOnPseudoTerminal(const std::filesystem::path& directory,
                                      const std::vector<std::string>& environment, const std::string& marker,
                                      const std::string& keys);

}  // namespace testing_host
