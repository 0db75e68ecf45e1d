/*
 * Checks how DOS paths on drive C are matched to a host directory, and which status each failed
 * open gives. The fixture puts the drive inside a second directory that holds a secret file, so
 * that a path or link leading out has something real to reach. The tests lay out files, links and
 * special files first, then build a PosixFiles on the drive's root and open paths through it. One
 * test calls the component-by-component walk directly with a directory descriptor.
 */
#include "host/posix_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_directory.h"

namespace {

using Status = host::Files::OpenStatus;
namespace fs = std::filesystem;

class PosixFilesTest : public testing::Test {
 protected:
  PosixFilesTest() {
    // The drive is a directory inside another, so links can point just outside it.
    outside_.Write("SECRET.ASC", "secret");
    fs::create_directory(root());
  }

  // Follows outside_, which owns the directory and everything below it, the drive included.
  fs::path root() const { return outside_.path() / "drive"; }
  void Write(const fs::path& relative, const std::string& contents) const {
    outside_.Write(fs::path("drive") / relative, contents);
  }

  // The contents of the file opened at `path`, or how the open failed.
  std::string Contents(host::PosixFiles& files, std::string_view path) const {
    const host::Files::OpenResult opened = files.OpenForReading(path);
    if (opened.status != Status::kOpened) return "status " + std::to_string(static_cast<int>(opened.status));
    std::string contents;
    // The chunk is deliberately shorter than the contents, so a file takes several reads: "lower"
    // comes as 3 bytes, then 2, then a count of 0 that marks the end.
    std::array<std::uint8_t, 3> chunk{};
    for (;;) {
      const host::Files::ReadResult read = files.Read(opened.handle, chunk);
      // Failure is tested before the count, so that a failed read is not taken for the end of the
      // file.
      if (read.failed) return "read failed";
      if (read.count == 0) break;
      contents.append(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(read.count));
    }
    EXPECT_TRUE(files.Close(opened.handle));
    return contents;
  }

  testing_host::TempDirectory outside_;
};

TEST_F(PosixFilesTest, MatchesEachComponentWithoutRegardToCase) {
  Write("sp.asc", "lower");
  Write("Ts.ASC", "mixed");
  Write("TS.ASC", "upper");
  Write("Data/Sub/tr.asc", "deep");
  host::PosixFiles files(root().string());
  EXPECT_EQ(Contents(files, "C:\\SP.ASC"), "lower");
  // Both Ts.ASC and TS.ASC match without regard to case; the one spelled exactly as asked must
  // win. This needs a host file system that tells the two names apart.
  EXPECT_EQ(Contents(files, "C:\\TS.ASC"), "upper");
  EXPECT_EQ(Contents(files, "C:\\DATA\\SUB\\TR.ASC"), "deep");
}

TEST_F(PosixFilesTest, TellsWhyAnOpenFails) {
  Write("SP.ASC", "x");
  Write("DATA/X.ASC", "x");
  fs::create_directory(root() / "EMPTY");
  // The FIFO has no writer, so an open that blocked on it would hang the test.
  ASSERT_EQ(mkfifo((root() / "PIPE.ASC").c_str(), 0600), 0);
  // A link is judged by what it leads to: this one counts as a FIFO, and the dangling one below as
  // a missing file.
  fs::create_symlink("PIPE.ASC", root() / "TOPIPE.ASC");
  fs::create_symlink("NOWHERE.ASC", root() / "DANGLING.ASC");
  fs::create_symlink("../SECRET.ASC", root() / "OUT.ASC");
  fs::create_symlink(outside_.path() / "SECRET.ASC", root() / "ABSOLUTE.ASC");
  fs::create_symlink("..", root() / "UP");
  fs::create_symlink("/dev/null", root() / "NULL.ASC");

  const int socket_fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socket_path = (root() / "SOCKET.ASC").string();
  // The path is copied into a fixed array. Strictly less leaves room for the terminating NUL that
  // the copy includes.
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, socket_path.c_str(), socket_path.size() + 1);
  // Binding is enough to create the socket's entry in the directory; nothing has to listen on it.
  ASSERT_EQ(bind(socket_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

  host::PosixFiles files(root().string());
  // A missing last component is a missing file, but a missing or non-directory component before it
  // is a path not found. An existing directory opened as a file is access denied, the same status
  // as a link that leaves the drive.
  const std::vector<std::pair<std::string, Status>> cases{
      {"C:\\MISSING.ASC", Status::kFileNotFound},
      {"C:\\DANGLING.ASC", Status::kFileNotFound},
      {"C:\\NODIR\\X.ASC", Status::kPathNotFound},
      {"C:\\SP.ASC\\X.ASC", Status::kPathNotFound},
      {"D:\\SP.ASC", Status::kPathNotFound},
      {"C:\\DATA", Status::kAccessDenied},
      {"C:\\EMPTY", Status::kAccessDenied},
      {"C:\\", Status::kAccessDenied},
      {"C:\\PIPE.ASC", Status::kNotAFile},
      {"C:\\TOPIPE.ASC", Status::kNotAFile},
      {"C:\\SOCKET.ASC", Status::kNotAFile},
      // Nothing leads out of the drive, by a link or otherwise.
      {"C:\\OUT.ASC", Status::kAccessDenied},
      {"C:\\ABSOLUTE.ASC", Status::kAccessDenied},
      {"C:\\NULL.ASC", Status::kAccessDenied},
      {"C:\\UP\\SECRET.ASC", Status::kAccessDenied},
      {"C:\\..\\SECRET.ASC", Status::kPathNotFound},
  };
  for (const auto& [path, status] : cases) {
    SCOPED_TRACE(path);
    const host::Files::OpenResult opened = files.OpenForReading(path);
    EXPECT_EQ(opened.status, status);
    // Every refusal must leave the handle at -1, so no descriptor number is handed out with a
    // failure.
    EXPECT_EQ(opened.handle, -1);
  }
  close(socket_fd);
}

TEST_F(PosixFilesTest, FollowsLinksThatStayOnTheDrive) {
  Write("SP.ASC", "target");
  fs::create_directory(root() / "LINKS");
  // The target is taken from the LINKS directory, so ".." reaches the drive's root and no further.
  // The same ".." in a link placed in the root itself would leave the drive.
  fs::create_symlink("../SP.ASC", root() / "LINKS" / "SP.ASC");
  fs::create_directory_symlink("LINKS", root() / "ALIAS");
  host::PosixFiles files(root().string());
  EXPECT_EQ(Contents(files, "C:\\LINKS\\SP.ASC"), "target");
  EXPECT_EQ(Contents(files, "C:\\ALIAS\\SP.ASC"), "target");
}

// The walk that stands in for the kernel's own resolution on older kernels.
TEST_F(PosixFilesTest, WalkingOpensBelowTheRootAndFollowsNoLink) {
  Write("DATA/SP.ASC", "below");
  fs::create_directory_symlink("..", root() / "UP");
  fs::create_symlink(outside_.path() / "SECRET.ASC", root() / "OUT.ASC");
  // The walk starts from this descriptor and takes a relative host path with forward slashes, not
  // a DOS path.
  const int drive = open(root().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(drive, 0);
  // Closes the descriptor it is given, so the caller must not use it again. One read of up to 16
  // bytes is enough for the short text here.
  const auto read_all = [](int fd) {
    std::string text(16, '\0');
    const ssize_t got = read(fd, text.data(), text.size());
    close(fd);
    return text.substr(0, got > 0 ? static_cast<std::size_t>(got) : 0);
  };
  const int below = host::OpenBelowByWalking(drive, "DATA/SP.ASC", O_RDONLY);
  ASSERT_GE(below, 0);
  EXPECT_EQ(read_all(below), "below");
  // The secret file does exist behind this link, so the failure comes from refusing the link and
  // not from a missing name.
  EXPECT_LT(host::OpenBelowByWalking(drive, "UP/SECRET.ASC", O_RDONLY), 0);
  EXPECT_LT(host::OpenBelowByWalking(drive, "OUT.ASC", O_RDONLY), 0);
  EXPECT_LT(host::OpenBelowByWalking(drive, "DATA/NONE.ASC", O_RDONLY), 0);
  // Reads the errno of the walk just above, so no other system call may be put between the two.
  EXPECT_EQ(errno, ENOENT);
  close(drive);
}

TEST_F(PosixFilesTest, RefusesADeviceNodeWithoutOpeningIt) {
  // Making a device node takes privileges that an ordinary user lacks, so the test is skipped
  // where the call fails.
  if (mknod((root() / "ZERO.ASC").c_str(), S_IFCHR | 0600, makedev(1, 5)) != 0) {
    GTEST_SKIP() << "cannot make a device node here";
  }
  host::PosixFiles files(root().string());
  EXPECT_EQ(files.OpenForReading("C:\\ZERO.ASC").status, Status::kNotAFile);
}

TEST_F(PosixFilesTest, RefusesAFileThatMayNotBeRead) {
  // The superuser can read a file whatever its mode says, so the open would succeed and the check
  // would mean nothing.
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  Write("LOCKED.ASC", "x");
  fs::permissions(root() / "LOCKED.ASC", fs::perms::none);
  host::PosixFiles files(root().string());
  EXPECT_EQ(files.OpenForReading("C:\\LOCKED.ASC").status, Status::kAccessDenied);
}

TEST_F(PosixFilesTest, DriveCIsTheOnlyDriveAndItsRootIsCurrent) {
  host::PosixFiles files(root().string());
  EXPECT_EQ(files.CurrentDrive(), 'C');
  EXPECT_EQ(files.CurrentDirectory('C'), std::string());
  // nullopt marks a drive that is not there, a different answer from the one for a drive whose
  // root is current.
  EXPECT_EQ(files.CurrentDirectory('D'), std::nullopt);
}

}  // namespace
