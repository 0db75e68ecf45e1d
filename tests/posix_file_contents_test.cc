/*
 * Checks that a small regular file is read whole and unaltered, and that anything else yields no
 * bytes but a reason in words. The size limit is passed with each call, and the files are made in
 * a temporary directory. A result holds either the bytes or a failure text, so the tests look at
 * the optional first.
 */
#include "host/posix_file_contents.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "support/temp_directory.h"

namespace {

using host::ReadFileContents;

TEST(ReadFileContents, ReadsASmallFileWhole) {
  testing_host::TempDirectory directory;
  // The NUL is appended as a string of its own because a literal would end there. It shows, with
  // the byte above 127, that the contents are not treated as text.
  const std::string bytes = "2\r\n7\r\n" + std::string(10'000, 'x') + std::string(1, '\0') + "\xC4\r\n";
  directory.Write("door32.sys", bytes);
  const host::FileContents contents = ReadFileContents((directory.path() / "door32.sys").string(), 64 * 1024);
  ASSERT_TRUE(contents.bytes) << contents.failure;
  EXPECT_EQ(*contents.bytes, bytes);

  directory.Write("empty", "");
  // An empty file must give a present but empty string; a missing optional would not compare
  // equal.
  EXPECT_EQ(ReadFileContents((directory.path() / "empty").string(), 10).bytes, "");
  // The limit is inclusive: ten bytes pass with a limit of 10, and eleven are refused below.
  directory.Write("ten", "0123456789");
  EXPECT_EQ(ReadFileContents((directory.path() / "ten").string(), 10).bytes, "0123456789");
}

TEST(ReadFileContents, SaysWhyWhatIsNoSmallFileIsNotRead) {
  testing_host::TempDirectory directory;
  directory.Write("eleven", "0123456789A");
  directory.Write("sub/file", "");
  const std::string fifo = (directory.path() / "fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The second path uses a regular file as a directory, which is reported like a missing file.
  const struct {
    std::string path;
    std::string failure;
  } cases[] = {
      {(directory.path() / "missing").string(), "no such file"},
      {(directory.path() / "eleven" / "below").string(), "no such file"},
      {(directory.path() / "sub").string(), "is a directory"},
      {(directory.path() / "eleven").string(), "is larger than 10 bytes"},
      // Neither waits for a writer nor reads on for ever.
      {fifo, "is not a regular file"},
      {"/dev/zero", "is not a regular file"},
  };
  for (const auto& t : cases) {
    const host::FileContents contents = ReadFileContents(t.path, 10);
    EXPECT_FALSE(contents.bytes) << t.path;
    EXPECT_EQ(contents.failure, t.failure) << t.path;
  }
}

}  // namespace
