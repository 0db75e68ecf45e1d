#pragma once

#include <filesystem>
#include <string>

#include "frame/program.h"

namespace testing_host {

// What a child process left behind: everything it wrote to standard output, how it
// ended and the most memory it held.
struct ChildOutcome {
  std::string output;
  bool exited = false;  // ended by exit, not by a signal
  int exit_code = -1;
  long peak_resident_kib = 0;
};

// Runs `entry` under frame::RunProgram with the real POSIX host, in a child whose
// working directory is `directory`, standard input the null device and standard
// output a pipe.
ChildOutcome RunProgramInChild(const std::filesystem::path& directory, const frame::ProgramEntry& entry);

// Runs the program binary itself the same way.
ChildOutcome RunBinaryInChild(const std::filesystem::path& directory, const std::string& binary);

}  // namespace testing_host
