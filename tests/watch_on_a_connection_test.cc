// --watch on a caller's connection of its own: the ANSI route is live, the plain
// one is refused before the caller gets anything.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/socket_pair_connection.h"
#include "support/temp_directory.h"
#include "testing/series_files.h"

namespace {

const std::string kRecord = "941230,456.35,457.00,455.10,456.20,1000,2000\r\n";
const std::string kWatchRefused =
    "qtboard: option '--watch' needs a screen, and this caller gets plain text (output redirected, or ASCII "
    "emulation)\n";

using Connection = test_support::SocketPairConnection;

// Member order matters: the program is destroyed first, then the connection and the directory it
// was started with. The optional lets the constructor write the series files and complete the
// options before the program starts.
struct DoorOnAConnection {
  explicit DoorOnAConnection(std::vector<std::string> options) {
    for (const std::string_view name : testing_host::kSeriesFileNames) directory.Write(name, kRecord);
    // Goes in front, so {"--watch"} becomes --socket, the descriptor's number, --watch.
    options.insert(options.begin(), {"--socket", std::to_string(connection.door)});
    program.emplace(options, directory.path());
  }
  testing_host::TempDirectory directory;
  Connection connection;
  std::optional<testing_host::BackgroundProgram> program;
};

TEST(WatchOnAConnection, PlainTextIsRefusedWithNothingSentToTheCaller) {
  // The first set names no emulation and is expected to be refused like the two that ask for
  // ASCII.
  for (const std::vector<std::string>& options : std::vector<std::vector<std::string>>{
           {"--watch"}, {"--emulation", "ascii", "--watch"}, {"--telnet", "--emulation", "ascii", "--watch"}}) {
    DoorOnAConnection door(options);
    EXPECT_EQ(door.program->WaitForExit(), 2) << options.size();
    EXPECT_EQ(door.program->ErrorOutput(), kWatchRefused);
    // While the test holds its own copy of the door's end, the caller's end sees no end of stream,
    // even after the program has exited. The predicate below never matches, so the read collects
    // whatever was sent. The -1 keeps a closed descriptor's number, which the system may hand out
    // again, from staying in the connection.
    close(door.connection.door);
    door.connection.door = -1;
    EXPECT_EQ(door.connection.ReadUntil([](const std::string&) { return false; }), "") << options.size();
  }
}

TEST(WatchOnAConnection, OverAnsiARenamedFileReachesTheCaller) {
  DoorOnAConnection door({"--emulation", "ansi", "--watch"});
  const auto has = [](const std::string& text) {
    return [text](const std::string& received) { return received.find(text) != std::string::npos; };
  };
  const std::string first = door.connection.ReadUntil(has("<Q>uit"));
  ASSERT_TRUE(has("<Q>uit")(first));
  // The later read returns the first screen's bytes too; this length cuts them off, leaving only
  // the update.
  const std::size_t board = first.size();

  // Written in full under another name, then renamed over SP.ASC in the same directory, so the
  // door finds either the old file or the whole new one, never half a record.
  door.directory.Write("SP.NEW", kRecord + "941231,457.35,458.00,456.10,999.99,1100,2100\r\n");
  std::filesystem::rename(door.directory.path() / "SP.NEW", door.directory.path() / "SP.ASC");
  // The close price's new digits, 9.9999, go out on their own.
  const std::string update = door.connection.ReadUntil(has("9.9999")).substr(board);
  EXPECT_NE(update.find("9.9999"), std::string::npos) << update;
  // The size limit tells an update of the changed digits from a redraw of the whole board.
  EXPECT_LT(update.size(), 100u) << update;
  ASSERT_EQ(write(door.connection.caller, "q", 1), 1);
  EXPECT_EQ(door.program->WaitForExit(), 0);
}

}  // namespace
