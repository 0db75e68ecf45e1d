#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_directory.h"
#include "support/tmux_pane.h"

namespace testing_host {

// A BBS host for one caller, as today's hosts run a door: it listens on a
// loopback port, accepts one caller, greets it in telnet, writes a DOOR32.SYS
// (comm type 2, the accepted socket's descriptor number) and starts the door
// with that socket inherited, standard input and output on /dev/null and
// standard error kept in a file. Like a host ending the call, it closes its own
// end of the connection once the door has ended; whatever still runs at the end
// is killed.
class DoorTestHost {
 public:
  struct Setup {
    int emulation = 1;  // line 10 of the drop file
    // The options a BBS turns on before any door runs (WILL ECHO, WILL SGA,
    // DO SGA, DO BINARY, WILL BINARY, DO NAWS); the caller's answers, and its
    // window-size report, are read before the door starts.
    bool greet_in_telnet = true;
    std::chrono::seconds time_left{std::chrono::minutes(60)};  // line 9
  };

  DoorTestHost();
  explicit DoorTestHost(const Setup& setup);
  ~DoorTestHost();
  DoorTestHost(const DoorTestHost&) = delete;
  DoorTestHost& operator=(const DoorTestHost&) = delete;

  int port() const { return port_; }
  // Where the drop file will be written, known before there is a caller.
  std::filesystem::path drop_file_path() const { return directory_.path() / "door32.sys"; }

  // Waits up to 10 s for the caller, then greets it, writes the drop file and
  // starts `command` (its first element the program) in `working_directory`.
  // False when no caller came or the door could not be started.
  bool AcceptAndStartDoor(const std::vector<std::string>& command, const std::filesystem::path& working_directory);

  // The door's exit code once it has exited, nothing if it has not within
  // `limit` (or ended by a signal).
  std::optional<int> WaitForExit(std::chrono::milliseconds limit = std::chrono::seconds(10));
  pid_t door_pid() const { return door_; }
  int caller_socket() const { return caller_; }
  // The window size the caller reported to the greeting, 0 x 0 if none came.
  int caller_columns() const { return columns_; }
  int caller_rows() const { return rows_; }
  // What the door wrote to standard error.
  std::string DoorErrorOutput() const;

 private:
  void Greet();
  void WriteDropFile() const;

  Setup setup_;
  TempDirectory directory_;
  int listener_ = -1;
  int port_ = 0;
  int caller_ = -1;
  pid_t door_ = -1;
  bool door_ended_ = false;
  int columns_ = 0;
  int rows_ = 0;
};

// A caller's connection to 127.0.0.1:`port`, which programs started from here
// do not inherit; -1 when it is refused.
int ConnectToLoopback(int port);

// The caller: the real telnet client in a tmux pane of its own, through luit
// for code page 437, connected to 127.0.0.1:`port`.
class TelnetCaller {
 public:
  explicit TelnetCaller(int port, int columns = 80, int rows = 25);
  const TmuxPane& pane() const { return pane_; }
  // The telnet client's process id, -1 when it is not (or no longer) running.
  int ClientPid() const { return pane_.ProcessNamed("telnet"); }

 private:
  TempDirectory directory_;
  TmuxPane pane_;
};

}  // namespace testing_host
