/*
 * Sorts a descriptor by asking the kernel a few questions in turn, where the first that fits
 * decides; a failed fcntl or fstat counts as closed.
 */
#include "host/posix_descriptor_kind.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

DescriptorKind KindOfDescriptor(int descriptor) {
  if (descriptor < 0 || fcntl(descriptor, F_GETFD) < 0) return DescriptorKind::kClosed;
  struct stat status {};
  if (fstat(descriptor, &status) != 0) return DescriptorKind::kClosed;
  if (S_ISSOCK(status.st_mode)) return DescriptorKind::kSocket;
  if (isatty(descriptor)) return DescriptorKind::kTerminal;
  if (S_ISREG(status.st_mode)) return DescriptorKind::kFile;
  return DescriptorKind::kOther;
}

}  // namespace host
