#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace testing_host {

// One cell of a captured pane: its character (UTF-8) and its colours as the
// terminal shows them, numbered as the PC numbers them (-1 for the terminal's
// default colour).
struct PaneCell {
  std::string character = " ";
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool blink = false;
};

using PaneCells = std::vector<std::vector<PaneCell>>;  // [row 0-24][column 0-79]

// A real terminal: a detached tmux pane, 80 x 25 unless told otherwise, on a
// server of its own, killed at the end. The command runs through sh in
// `working_directory`.
class TmuxPane {
 public:
  TmuxPane(const std::string& command, const std::string& working_directory, int columns = 80, int rows = 25);
  ~TmuxPane();
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  std::vector<std::string> CaptureText() const;
  PaneCells CaptureCells() const;
  bool CursorVisible() const;
  // `keys` as tmux key names, such as "q" or "C-c".
  void SendKeys(const std::string& keys) const;
  // Gives the pane's window a new size; the program in it gets SIGWINCH.
  void Resize(int columns, int rows) const;
  // Polls the pane until `ready` holds or `limit` passes; false on the timeout.
  bool WaitFor(const std::function<bool(const std::vector<std::string>&)>& ready,
               std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
  // The pane's terminal device.
  std::string TerminalDevice() const;
  // The process called `name` started from the pane, -1 when there is none.
  int ProcessNamed(const std::string& name) const;
  // All of the pane's text, for a failure message.
  std::string Dump() const;

 private:
  std::string Tmux(const std::string& arguments) const;
  std::string socket_;
  std::string socket_path_;
};

// Splits a `capture-pane -e` line into cells, following its SGR sequences.
std::vector<PaneCell> ParseCapturedLine(const std::string& line, PaneCell& pen);

}  // namespace testing_host
