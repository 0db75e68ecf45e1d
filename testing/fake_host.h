#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/host.h"

namespace testing_host {

// A host in memory: scripted answers in, every byte and screen out.
class FakeSystem final : public host::System {
 public:
  host::SystemVersion version{3, 30};
  std::vector<std::string> environment;
  std::chrono::milliseconds paused{0};

  host::SystemVersion Version() override { return version; }
  bool memory_runs_out = false;  // asking for the environment throws std::bad_alloc

  std::vector<std::string> Environment() override {
    if (memory_runs_out) throw std::bad_alloc();
    return environment;
  }
  void Pause(std::chrono::milliseconds length) override { paused += length; }
};

class FakeStandardHandles final : public host::StandardHandles {
 public:
  bool output_is_terminal = false;
  bool input_is_terminal = false;
  std::string input;   // bytes standard input will give
  std::string output;  // bytes flushed to standard output
  std::string unflushed;

  bool OutputIsTerminal() override { return output_is_terminal; }
  bool InputIsTerminal() override { return input_is_terminal; }
  void Write(std::string_view bytes) override { unflushed.append(bytes); }
  void Flush() override {
    output += unflushed;
    unflushed.clear();
  }
  // When `input` runs out, a wait with a deadline times out; one without ends.
  host::ByteEvent WaitForByte(const host::TerminalWait& wait) override;

 private:
  std::size_t read_ = 0;
};

class FakeDisplay final : public host::Display {
 public:
  std::optional<host::DisplayMemory> shown;  // the last memory presented
  int presents = 0;
  int repaints = 0;
  bool restored = false;

  void Present(const host::DisplayMemory& memory) override {
    shown = memory;
    ++presents;
  }
  void Repaint() override { ++repaints; }
  void Restore(const host::DisplayMemory& memory) override {
    shown = memory;
    restored = true;
  }
};

class FakeKeyboard final : public host::Keyboard {
 public:
  static constexpr int kScreenLost = -1;    // in `keys`: the terminal lost the screen here
  static constexpr int kWatchedReady = -2;  // in `keys`: the wait's first watched descriptor has input here

  std::deque<int> keys;         // codes to deliver; empty: the terminal is gone, or a deadline passes
  std::size_t waiting = 0;      // how many of the first `keys` are typed already
  std::deque<int> typed_ahead;  // keys that DiscardTypeAhead drops
  int discards = 0;
  bool restored = false;

  host::KeyEvent WaitForKey(const host::TerminalWait& wait) override;
  bool KeyWaiting() override { return !typed_ahead.empty() || (waiting > 0 && !keys.empty() && keys.front() >= 0); }
  void DiscardTypeAhead() override {
    typed_ahead.clear();
    ++discards;
  }
  void Restore() override { restored = true; }
};

class FakeFiles final : public host::Files {
 public:
  std::map<std::string, std::string> files;    // full DOS path -> contents
  std::string current_directory;               // of drive C:, as CurrentDirectory gives it
  std::map<std::string, OpenStatus> refusals;  // full DOS path -> how its open fails
  std::set<std::string> failing_reads;         // full DOS paths whose reads fail
  bool closes_fail = false;
  std::size_t largest_read = SIZE_MAX;  // the most bytes one host read gives, as a pipe may
  std::vector<std::string> opened;      // every path asked for, in order
  int host_reads = 0;

  char CurrentDrive() override { return 'C'; }
  std::optional<std::string> CurrentDirectory(char drive) override;
  OpenResult OpenForReading(std::string_view path) override;
  ReadResult Read(int handle, std::span<std::uint8_t> into) override;
  bool Close(int handle) override;
  int open_count() const { return static_cast<int>(open_.size()); }

 private:
  struct Open {
    std::string path;
    std::size_t position = 0;
  };
  std::map<int, Open> open_;
  int next_handle_ = 5;
};

class FakeHost final : public host::Host {
 public:
  FakeSystem system_double;
  FakeStandardHandles standard_double;
  FakeFiles files_double;
  FakeDisplay display_double;
  FakeKeyboard keyboard_double;

  host::System& system() override { return system_double; }
  host::StandardHandles& standard_handles() override { return standard_double; }
  host::Files& files() override { return files_double; }
  host::Display& OpenDisplay() override { return display_double; }
  host::Keyboard& OpenKeyboard() override { return keyboard_double; }
};

}  // namespace testing_host
