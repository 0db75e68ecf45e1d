/*
 * Runs a program in a real tmux session and reads its screen back. The constructor starts a
 * detached session on a socket of its own, and the other methods reach that server through Tmux,
 * which builds a shell command line for Run and returns its output. CaptureCells hands each
 * captured line to ParseCapturedLine, which turns the colour codes into cells with ApplySgr. No
 * screen is kept between calls, so a test should let WaitFor see the expected text before it
 * captures or measures anything.
 */
#include "support/tmux_pane.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace testing_host {
namespace {

// Inside single quotes the shell takes everything literally but the quote itself, which has to be
// written as: close, escaped quote, open again. So it's becomes 'it'\''s'.
std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

// Reads to the end of the output before pclose, so the command can't block on a full pipe. The
// exit status isn't handed on; callers have only the text to go by.
std::string Run(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
  std::array<char, 4096> buffer;
  for (std::size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
    output.append(buffer.data(), got);
  pclose(pipe);
  return output;
}

// The newline at the end of the text adds no empty line, but empty lines in between are kept.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Terminals number their colours red-green-blue, the PC blue-green-red.
int PcColour(int terminal_colour) {
  // The table swaps the bits for 1 and 4 and leaves 2 alone, and the bright bit 8 is added back: 1
  // becomes 4, 3 becomes 6, 9 becomes 12. The default -1 and numbers above 15 pass unchanged.
  constexpr int kPcColourOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  if (terminal_colour < 0 || terminal_colour > 15) return terminal_colour;
  return kPcColourOf[terminal_colour & 7] + (terminal_colour & 8);
}

// The codes work on the pen in order, so 0;1;31 first resets it and then sets bold and red. Codes
// not listed here leave it as it is.
void ApplySgr(const std::vector<int>& codes, PaneCell& pen) {
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const int code = codes[i];
    if (code == 0) {
      pen = PaneCell{};
    } else if (code == 1) {
      pen.bold = true;
    } else if (code == 5) {
      pen.blink = true;
    } else if (code == 22) {
      pen.bold = false;
    } else if (code == 25) {
      pen.blink = false;
    } else if (code >= 30 && code <= 37) {
      pen.foreground = PcColour(code - 30);
    } else if (code == 39) {
      pen.foreground = -1;
    } else if (code >= 40 && code <= 47) {
      pen.background = PcColour(code - 40);
    } else if (code == 49) {
      pen.background = -1;
    } else if (code >= 90 && code <= 97) {
      pen.foreground = PcColour(code - 90 + 8);
    } else if (code >= 100 && code <= 107) {
      pen.background = PcColour(code - 100 + 8);
    } else if ((code == 38 || code == 48) && i + 2 < codes.size() && codes[i + 1] == 5) {
      (code == 38 ? pen.foreground : pen.background) = PcColour(codes[i + 2]);
      // Steps over the 5 and the colour number. Read as codes of their own, those of 38;5;1 would
      // switch on blink and bold.
      i += 2;
    }
  }
}

}  // namespace

namespace {

// The lines and corners of the VT100 line-drawing set, which tmux marks with
// SO and SI in a capture.
std::string LineDrawingCharacter(char letter) {
  static const std::map<char, std::string> kShown = {{'q', "\u2500"}, {'x', "\u2502"}, {'l', "\u250C"}, {'k', "\u2510"},
                                                     {'m', "\u2514"}, {'j', "\u2518"}, {'t', "\u251C"}, {'u', "\u2524"},
                                                     {'v', "\u2534"}, {'w', "\u252C"}, {'n', "\u253C"}};
  const auto shown = kShown.find(letter);
  return shown == kShown.end() ? std::string(1, letter) : shown->second;
}

}  // namespace

// The pen belongs to the caller and keeps its state on return, so colours set on one line carry
// over to the next. Line drawing, by contrast, starts switched off on each line.
std::vector<PaneCell> ParseCapturedLine(const std::string& line, PaneCell& pen) {
  std::vector<PaneCell> cells;
  bool line_drawing = false;
  for (std::size_t i = 0; i < line.size();) {
    // SO switches line drawing on and SI off; neither takes up a cell.
    if (line[i] == '\016' || line[i] == '\017') {
      line_drawing = line[i++] == '\016';
      continue;
    }
    if (line[i] == '\033' && i + 1 < line.size() && line[i + 1] == '[') {
      std::size_t end = i + 2;
      while (end < line.size() && !(line[end] >= 0x40 && line[end] <= 0x7E)) ++end;
      // Only SGR sequences have an effect, the rest are skipped. If the line ends inside a
      // sequence, end is line.size() and the step to end + 1 finishes the loop.
      if (end < line.size() && line[end] == 'm') {
        std::vector<int> codes;
        std::istringstream parameters(line.substr(i + 2, end - i - 2));
        for (std::string code; std::getline(parameters, code, ';');)
          codes.push_back(code.empty() ? 0 : std::stoi(code));
        if (codes.empty()) codes.push_back(0);
        ApplySgr(codes, pen);
      }
      i = end + 1;
      continue;
    }
    const auto lead = static_cast<unsigned char>(line[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    PaneCell cell = pen;
    cell.character = line_drawing && length == 1 ? LineDrawingCharacter(line[i]) : line.substr(i, length);
    cells.push_back(cell);
    i += length;
  }
  return cells;
}

// The process id and the clock in the socket name keep test programs that run at the same time on
// separate servers.
TmuxPane::TmuxPane(const std::string& command, const std::string& working_directory, int columns, int rows)
    : socket_("qtboard-test-" + std::to_string(getpid()) + "-" +
              std::to_string(std::chrono::steady_clock::now().time_since_epoch().count())) {
  Tmux("new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " -c " +
       Quote(working_directory) + " " + Quote(command));
  // Asked for now, since after kill-server there is no server left to tell the destructor where
  // its socket lies.
  socket_path_ = Tmux("display -p '#{socket_path}'");
  while (!socket_path_.empty() && socket_path_.back() == '\n') socket_path_.pop_back();
}

TmuxPane::~TmuxPane() {
  Tmux("kill-server");
  // The server leaves its socket behind.
  std::error_code ignored;
  if (!socket_path_.empty()) std::filesystem::remove(socket_path_, ignored);
}

std::string TmuxPane::Tmux(const std::string& arguments) const {
  // The empty configuration keeps the user's own tmux settings out of the tests, and 2>&1 puts
  // tmux's error messages into the returned text.
  return Run("tmux -L " + socket_ + " -f /dev/null " + arguments + " 2>&1");
}

std::vector<std::string> TmuxPane::CaptureText() const { return Lines(Tmux("capture-pane -p")); }

PaneCells TmuxPane::CaptureCells() const {
  PaneCells rows;
  // One pen serves the whole capture, because colours run on across line ends.
  PaneCell pen;
  for (const std::string& line : Lines(Tmux("capture-pane -p -e"))) {
    std::vector<PaneCell> cells = ParseCapturedLine(line, pen);
    // tmux leaves out the trailing blanks of a line: they show the last colours set.
    while (cells.size() < 80) cells.push_back(PaneCell{" ", pen.foreground, pen.background});
    rows.push_back(cells);
  }
  return rows;
}

bool TmuxPane::CursorVisible() const { return Tmux("display -p '#{cursor_flag}'").starts_with("1"); }

// The keys go into the shell line unquoted, so "a b" sends two keys, and a key the shell treats
// specially has to come already quoted.
void TmuxPane::SendKeys(const std::string& keys) const { Tmux("send-keys " + keys); }

void TmuxPane::Resize(int columns, int rows) const {
  Tmux("resize-window -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

// Takes a fresh capture for each try and sleeps 50 ms after a failed one. The limit is checked
// before the try, so with a limit of zero ready is never called.
bool TmuxPane::WaitFor(const std::function<bool(const std::vector<std::string>&)>& ready,
                       std::chrono::milliseconds limit) const {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (ready(CaptureText())) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

std::string TmuxPane::TerminalDevice() const {
  std::string device = Tmux("display -p '#{pane_tty}'");
  while (!device.empty() && device.back() == '\n') device.pop_back();
  return device;
}

// Looks through /proc for a process of that name and climbs its parents until it meets the pane's
// first process, which itself is not a match. Linux cuts the name in stat to 15 characters, so a
// longer one has to be given cut.
int TmuxPane::ProcessNamed(const std::string& name) const {
  const int shell = std::stoi(Tmux("display -p '#{pane_pid}'"));
  // pid (name) state ppid: the name may hold spaces, so read after its ')'.
  const auto parent_and_name = [](const std::filesystem::path& process) {
    std::ifstream stat(process / "stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t open = line.find('(');
    // The last ')' is the one that closes the name: "42 (my (x)) S 7" gives the name "my (x)" and
    // the parent 7.
    const std::size_t close = line.rfind(')');
    // A process can end between the listing and the read. Its line is then empty, and the -1 and
    // empty name make the search pass over it.
    if (open == std::string::npos || close == std::string::npos) return std::make_pair(-1, std::string());
    std::istringstream rest(line.substr(close + 1));
    std::string state;
    int parent = -1;
    rest >> state >> parent;
    return std::make_pair(parent, line.substr(open + 1, close - open - 1));
  };
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string pid = entry.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    auto [parent, command] = parent_and_name(entry.path());
    if (command != name) continue;
    // A direct child of the pane's process matches at depth 0, and at most eight ancestors are
    // tried. The climb also stops at process 1 and at the -1 of a process that has gone.
    for (int depth = 0; parent > 1 && depth < 8; ++depth) {
      if (parent == shell) return std::stoi(pid);
      parent = parent_and_name(std::filesystem::path("/proc") / std::to_string(parent)).first;
    }
  }
  return -1;
}

std::string TmuxPane::Dump() const { return Tmux("capture-pane -p -e"); }

}  // namespace testing_host
