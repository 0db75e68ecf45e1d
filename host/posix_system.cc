/*
 * Copies the process environment entry by entry into strings, a null `environ` giving an empty
 * list, and pauses by sleeping the calling thread.
 */
#include "host/posix_system.h"

#include <thread>

extern char** environ;

namespace host {

std::vector<std::string> PosixSystem::Environment() {
  std::vector<std::string> entries;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) entries.emplace_back(*entry);
  return entries;
}

void PosixSystem::Pause(std::chrono::milliseconds length) { std::this_thread::sleep_for(length); }

}  // namespace host
