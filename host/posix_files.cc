/*
 * Opens files on drive C: for reading by turning a DOS path into a host path, one component at a
 * time. Each component is looked up in a listing of the directory found so far; the finished host
 * path is classified, opened and classified again before its descriptor becomes the handle. Opens
 * below the root go through OpenBelow, and the errno they leave is what the status functions
 * translate, so it must survive any clean-up in between.
 */
#include "host/posix_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "host/name_matching.h"

namespace host {
namespace {

constexpr std::string_view kDriveRoot = "C:\\";

// Resolves `path` below the root only: "..", absolute links and links that climb
// out all fail with EXDEV.
int OpenBelow(int root, const std::string& path, int flags) {
  // Shared by all calls: once openat2 answers ENOSYS, later opens go straight to
  // OpenBelowByWalking.
  static bool kernel_resolves_beneath = true;
  if (kernel_resolves_beneath) {
    open_how how{};
    how.flags = static_cast<std::uint64_t>(flags | O_CLOEXEC);
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    const char* relative = path.empty() ? "." : path.c_str();
    for (;;) {
      const long fd = syscall(SYS_openat2, root, relative, &how, sizeof how);
      if (fd >= 0 || errno != EINTR) {
        if (fd < 0 && errno == ENOSYS) break;
        return static_cast<int>(fd);
      }
    }
    kernel_resolves_beneath = false;
  }
  return OpenBelowByWalking(root, path, flags);
}

// No free handle: DOS says "file not found" for that, whatever the path.
bool OutOfHandles(int error) { return error == EMFILE || error == ENFILE; }

// ENOENT, EMFILE and ENFILE fall to the default alike; OpenForReading tells them apart with
// OutOfHandles.
Files::OpenStatus StatusOfFailedOpen(int error) {
  switch (error) {
    case ENOTDIR:
      return Files::OpenStatus::kPathNotFound;
    case EACCES:
    case EPERM:
    case EXDEV:  // a link that leads out of the drive
    case ELOOP:
      return Files::OpenStatus::kAccessDenied;
    case ENXIO:
    case ENODEV:
      return Files::OpenStatus::kNotAFile;
    default:
      return Files::OpenStatus::kFileNotFound;
  }
}

Files::OpenStatus StatusOfType(mode_t mode) {
  if (S_ISREG(mode)) return Files::OpenStatus::kOpened;
  if (S_ISDIR(mode)) return Files::OpenStatus::kAccessDenied;
  return Files::OpenStatus::kNotAFile;
}

std::vector<std::string_view> Components(std::string_view below_root) {
  std::vector<std::string_view> components;
  while (!below_root.empty()) {
    // For DIR\FILE the first turn takes DIR and drops four characters, the second finds no
    // backslash and takes the rest. An empty piece, as between two backslashes, adds nothing.
    const std::size_t end = std::min(below_root.find('\\'), below_root.size());
    if (end > 0) components.push_back(below_root.substr(0, end));
    below_root.remove_prefix(std::min(end + 1, below_root.size()));
  }
  return components;
}

// The host name of one component in the host directory `directory`; an error
// number when the directory cannot be opened or listed.
struct Lookup {
  std::optional<std::string> name;
  int error = 0;
};

Lookup LookUpName(int root, const std::string& directory, std::string_view dos_name) {
  const int fd = OpenBelow(root, directory, O_RDONLY | O_DIRECTORY);
  if (fd < 0) return {std::nullopt, errno};
  // On success the listing owns fd and closedir closes it; only when fdopendir fails must it be
  // closed by hand.
  DIR* listing = fdopendir(fd);
  if (listing == nullptr) {
    const int error = errno;
    close(fd);
    return {std::nullopt, error};
  }
  NameMatch match(dos_name);
  while (const dirent* entry = readdir(listing)) {
    const std::string_view name = entry->d_name;
    // These two are in every listing and must not be matched, or a host path could step back up.
    if (name != "." && name != "..") match.Consider(name);
  }
  closedir(listing);
  // No name together with error 0 means the directory was listed but nothing in it matched.
  return {match.chosen(), 0};
}

Files::OpenStatus TypeOfOpenFile(int fd) {
  struct stat status {};
  return fstat(fd, &status) == 0 ? StatusOfType(status.st_mode) : Files::OpenStatus::kAccessDenied;
}

// What lies at `path` without opening it: a device or a FIFO must not even be opened.
Files::OpenStatus Classify(int root, const std::string& path) {
  const int fd = OpenBelow(root, path, O_PATH);
  if (fd < 0) return StatusOfFailedOpen(errno);
  const Files::OpenStatus type = TypeOfOpenFile(fd);
  close(fd);
  return type;
}

Files::OpenResult OpenRegularFile(int root, const std::string& path) {
  const Files::OpenStatus type = Classify(root, path);
  if (type != Files::OpenStatus::kOpened) return {type, -1};
  // Non-blocking and checked again, in case something else now stands at the path.
  const int fd = OpenBelow(root, path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return {StatusOfFailedOpen(errno), -1};
  const Files::OpenStatus opened_type = TypeOfOpenFile(fd);
  if (opened_type != Files::OpenStatus::kOpened) {
    close(fd);
    return {opened_type, -1};
  }
  // Non-blocking mode was wanted for the open alone, so it is taken off before the handle is given
  // out.
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    close(fd);
    return {Files::OpenStatus::kAccessDenied, -1};
  }
  return {Files::OpenStatus::kOpened, fd};
}

}  // namespace

int OpenBelowByWalking(int root, const std::string& path, int flags) {
  int directory = root;
  std::string_view rest = path.empty() ? std::string_view(".") : std::string_view(path);
  for (;;) {
    const std::size_t slash = rest.find('/');
    const std::string component(rest.substr(0, slash));
    const bool last = slash == std::string_view::npos;
    // For a/b/c, a and b are opened only as directories to step through; the caller's flags apply
    // to c.
    const int component_flags = last ? flags : O_PATH | O_DIRECTORY;
    int fd = -1;
    do {
      fd = openat(directory, component.c_str(), component_flags | O_NOFOLLOW | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    // The root belongs to the caller and stays open. Each directory in between is closed once the
    // next open has been tried, with errno kept for the caller.
    if (directory != root) {
      const int error = errno;
      close(directory);
      errno = error;
    }
    if (fd < 0 || last) return fd;
    directory = fd;
    rest.remove_prefix(slash + 1);
  }
}

PosixFiles::PosixFiles() : PosixFiles(".") {}

// A root that cannot be opened does not stop construction: the error is kept, and OpenForReading
// answers from it.
PosixFiles::PosixFiles(const std::string& root)
    : root_(open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)), root_error_(root_ < 0 ? errno : 0) {}

PosixFiles::~PosixFiles() {
  if (root_ >= 0) close(root_);
}

std::optional<std::string> PosixFiles::CurrentDirectory(char drive) {
  if (drive != 'C') return std::nullopt;
  return std::string();
}

Files::OpenResult PosixFiles::OpenForReading(std::string_view path) {
  // No other drive exists: DOS says "path not found" for a path on one.
  if (!path.starts_with(kDriveRoot)) return {OpenStatus::kPathNotFound, -1};
  const std::vector<std::string_view> components = Components(path.substr(kDriveRoot.size()));
  if (components.empty()) return {OpenStatus::kAccessDenied, -1};  // the root directory
  if (root_ < 0) return {OutOfHandles(root_error_) ? OpenStatus::kFileNotFound : OpenStatus::kPathNotFound, -1};

  std::string host_path;
  for (std::size_t i = 0; i < components.size(); ++i) {
    const bool last = i + 1 == components.size();
    const Lookup found = LookUpName(root_, host_path, components[i]);
    // A failed lookup concerns the directory, so a missing one becomes "path not found", while
    // running out of handles stays "file not found", although StatusOfFailedOpen gives both the
    // same status.
    if (found.error != 0) {
      const OpenStatus status = StatusOfFailedOpen(found.error);
      const bool directory_missing = status == OpenStatus::kFileNotFound && !OutOfHandles(found.error);
      return {directory_missing ? OpenStatus::kPathNotFound : status, -1};
    }
    // With C:\A\B, no match for A is a missing path, and no match for B a missing file.
    if (!found.name) return {last ? OpenStatus::kFileNotFound : OpenStatus::kPathNotFound, -1};
    if (!host_path.empty()) host_path += '/';
    host_path += *found.name;
  }
  return OpenRegularFile(root_, host_path);
}

// The end of the file comes back as success with a count of zero; an interrupted read is tried
// again.
Files::ReadResult PosixFiles::Read(int handle, std::span<std::uint8_t> into) {
  for (;;) {
    const ssize_t got = read(handle, into.data(), into.size());
    if (got >= 0) return {false, static_cast<std::size_t>(got)};
    if (errno != EINTR) return {true, 0};
  }
}

bool PosixFiles::Close(int handle) { return close(handle) == 0; }

}  // namespace host
