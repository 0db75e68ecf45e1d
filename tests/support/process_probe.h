#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace testing_host {

// What /proc tells about a running process.
struct ProcessProbe {
  // The state letter of /proc/PID/stat (S sleeping, T stopped, ...); '?' when gone.
  static char State(int pid);
  // User and system CPU time used so far, in clock ticks.
  static long CpuTicks(int pid);
  // Bytes the process has read so far (rchar), -1 when unknown.
  static long BytesRead(int pid);
  // Whether the process ignores `signal` (SigIgn in /proc/PID/status).
  static bool Ignores(int pid, int signal);
  // The number of the system call the process is blocked in (/proc/PID/syscall);
  // -1 when it runs or is gone.
  static long BlockedIn(int pid);
};

// Polls `ready` every 20 ms until it holds or `limit` passes; false on the timeout.
bool PollUntil(const std::function<bool()>& ready, std::chrono::milliseconds limit = std::chrono::seconds(10));

// The settings of a terminal device as `stty -g` prints them.
std::string TerminalSettingsOf(const std::string& device);

}  // namespace testing_host
