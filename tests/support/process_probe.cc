/*
 * Reads the state of a process from its text files under /proc, polls conditions against a
 * deadline, and asks stty for a terminal's settings. Each probe opens its file afresh, so the
 * answers are snapshots that may be out of date at once. A process that is gone yields empty text,
 * which each probe turns into its own fallback value.
 */
#include "support/process_probe.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace testing_host {
namespace {

// The fields of /proc/PID/stat after the name, which may hold spaces.
std::istringstream StatFields(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The name may itself hold ')', so the last one on the line ends it.
  const std::size_t name_end = line.rfind(')');
  return std::istringstream(name_end == std::string::npos ? std::string() : line.substr(name_end + 1));
}

std::string FieldOf(const std::string& file, const std::string& key) {
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with(key)) return line.substr(key.size());
  }
  return {};
}

}  // namespace

char ProcessProbe::State(int pid) {
  std::istringstream fields = StatFields(pid);
  char state = '?';
  fields >> state;
  return state;
}

// With no process the extractions fail and both counters stay 0.
long ProcessProbe::CpuTicks(int pid) {
  std::istringstream fields = StatFields(pid);
  // state ppid pgrp session tty_nr tpgid flags minflt cminflt majflt cmajflt utime stime
  std::string skipped;
  // Skips state to cmajflt, eleven fields, which leaves utime next.
  for (int i = 0; i < 11; ++i) fields >> skipped;
  long user = 0;
  long system = 0;
  fields >> user >> system;
  return user + system;
}

long ProcessProbe::BytesRead(int pid) {
  const std::string value = FieldOf("/proc/" + std::to_string(pid) + "/io", "rchar:");
  return value.empty() ? -1 : std::stol(value);
}

bool ProcessProbe::Ignores(int pid, int signal) {
  const std::string mask = FieldOf("/proc/" + std::to_string(pid) + "/status", "SigIgn:");
  if (mask.empty()) return false;
  // Signal n is bit n - 1 of the hexadecimal mask: signal 13 is ignored when 0x1000 is set.
  return ((std::stoull(mask, nullptr, 16) >> (signal - 1)) & 1) != 0;
}

long ProcessProbe::BlockedIn(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
  std::string number;
  in >> number;
  if (number.empty() || number == "running") return -1;
  return std::stol(number);
}

bool PollUntil(const std::function<bool()>& ready, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // Tested before the clock, so `ready` runs at least once even with a limit of zero.
    if (ready()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::string TerminalSettingsOf(const std::string& device) {
  std::string output;
  // With stderr joined in, a failing stty returns its error text as the result.
  FILE* pipe = popen(("stty -g -F '" + device + "' 2>&1").c_str(), "r");
  if (pipe == nullptr) return {};
  char buffer[512];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
  pclose(pipe);
  return output;
}

}  // namespace testing_host
