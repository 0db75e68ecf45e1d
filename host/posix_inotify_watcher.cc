/*
 * Turns inotify events for one directory into file events for the rules, which decide when a load
 * is due. TakeDueLoad first empties the kernel's queue; each record goes through TakeEvent, which
 * matches its name against the wanted names and passes on the file's index with what happened.
 * That index is the position in upper_names_, so the order of the names must stay fixed as long as
 * rules_ lives.
 */
#include "host/posix_inotify_watcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "base/ascii.h"
#include "host/name_matching.h"

namespace host {
namespace {

// Opens are watched only to see a creator hold the file it made; reads and
// attribute changes do not matter.
constexpr std::uint32_t kWatchedEvents = IN_OPEN | IN_MODIFY | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE | IN_CREATE |
                                         IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_ONLYDIR;
// After these, events of the directory were lost or will not come. A directory
// that is renamed keeps its watch, as the loader keeps its descriptor.
constexpr std::uint32_t kLostEvents = IN_Q_OVERFLOW | IN_IGNORED | IN_DELETE_SELF | IN_UNMOUNT;

struct EventBit {
  std::uint32_t bit;
  FileEvent event;
};
// In the order the kernel reports them within one event.
constexpr std::array<EventBit, 8> kEventBits{{
    {IN_CREATE, FileEvent::kCreated},
    {IN_OPEN, FileEvent::kOpened},
    {IN_MODIFY, FileEvent::kModified},
    {IN_CLOSE_WRITE, FileEvent::kClosedAfterWriting},
    {IN_CLOSE_NOWRITE, FileEvent::kClosedUnwritten},
    {IN_MOVED_FROM, FileEvent::kMovedOut},
    {IN_MOVED_TO, FileEvent::kMovedIn},
    {IN_DELETE, FileEvent::kRemoved},
}};

}  // namespace

std::unique_ptr<PosixInotifyWatcher> PosixInotifyWatcher::Open(const std::string& directory,
                                                               const std::vector<std::string>& dos_names) {
  // Non-blocking, because ReadEvents reads until nothing is left and would otherwise hang there.
  const int descriptor = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (descriptor < 0) return nullptr;
  if (inotify_add_watch(descriptor, directory.c_str(), kWatchedEvents) < 0) {
    close(descriptor);
    return nullptr;
  }
  std::vector<std::string> upper_names;
  for (const std::string& name : dos_names) upper_names.push_back(base::ToUpper(name));
  return std::unique_ptr<PosixInotifyWatcher>(new PosixInotifyWatcher(descriptor, std::move(upper_names)));
}

// rules_ takes its size from the member, as the parameter has been moved from by then;
// upper_names_ must stay declared before it.
PosixInotifyWatcher::PosixInotifyWatcher(int descriptor, std::vector<std::string> upper_names)
    : descriptor_(descriptor), upper_names_(std::move(upper_names)), rules_(upper_names_.size()) {}

PosixInotifyWatcher::~PosixInotifyWatcher() { close(descriptor_); }

bool PosixInotifyWatcher::TakeDueLoad(Clock::time_point now) {
  ReadEvents(now);
  return rules_.TakeDueLoad(now);
}

void PosixInotifyWatcher::ReadEvents(Clock::time_point now) {
  alignas(inotify_event) std::array<char, 16 * 1024> buffer;
  for (;;) {
    const ssize_t length = read(descriptor_, buffer.data(), buffer.size());
    if (length < 0 && errno == EINTR) continue;
    if (length <= 0) return;  // EAGAIN: all taken
    for (ssize_t at = 0; at < length;) {
      inotify_event event;
      std::memcpy(&event, buffer.data() + at, sizeof event);
      const char* name = buffer.data() + at + sizeof event;
      // event.len counts the zero bytes that pad the name, so the name ends at the first zero.
      // A.DAT with a len of 16 takes 16 bytes of header and 16 of name, and the next record starts
      // 32 bytes on.
      TakeEvent(event.mask, event.len > 0 ? std::string_view(name, strnlen(name, event.len)) : std::string_view(), now);
      at += static_cast<ssize_t>(sizeof event + event.len);
    }
  }
}

void PosixInotifyWatcher::TakeEvent(std::uint32_t mask, std::string_view name, Clock::time_point now) {
  // Tested before the name, because a queue overflow carries none and would be dropped below.
  if ((mask & kLostEvents) != 0) {
    rules_.TakeLostEvents(now);
    return;
  }
  if (name.empty()) return;
  for (std::size_t file = 0; file < upper_names_.size(); ++file) {
    // The search goes on after a match, so every entry the name stands for gets the event.
    if (!StandsForDosName(name, upper_names_[file])) continue;
    for (const EventBit& bit : kEventBits) {
      if ((mask & bit.bit) != 0) rules_.Take(file, bit.event, now);
    }
  }
}

}  // namespace host
