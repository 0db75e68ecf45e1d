/*
 * Checks how the start-up options and a drop file are settled into one connection with its time
 * limits, or refused with one line that names the place at fault. SettleDoorSettings learns about
 * files and descriptors through the two functions in StartUpQueries. The first three tests answer
 * those from maps in a FakeMachine, so any mix of descriptor kinds can be set up without opening
 * anything. The last two pass the real functions instead and use files on disk and descriptors of
 * this process.
 */
#include "frame/door_settings.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "host/posix_descriptor_kind.h"
#include "host/posix_file_contents.h"
#include "support/temp_directory.h"

namespace {

using Kind = host::CallerConnection::Kind;
using host::DescriptorKind;
using host::Emulation;
using std::chrono::milliseconds;

std::string DropFile(const std::string& comm_type, const std::string& handle, const std::string& time_left,
                     const std::string& emulation) {
  return comm_type + "\r\n" + handle + "\r\n38400\r\nVantrel BBS\r\n1\r\nAnn Smith\r\nannie\r\n100\r\n" + time_left +
         "\r\n" + emulation + "\r\n1\r\n";
}

// A machine of files and descriptors given in the test; it notes what it was asked.
struct FakeMachine {
  // `files` and `descriptors` are the answers, filled in before settling; `files_read` and
  // `descriptors_asked` collect the questions in order, so a test can also show that none were
  // put.
  std::map<std::string, std::string> files;
  std::map<int, DescriptorKind> descriptors;
  std::vector<std::string> files_read;
  std::vector<int> descriptors_asked;

  // Both functions hold `this`, so the machine has to outlive the queries made from it. A path not
  // in `files` gives no contents and an error text, and a number not in `descriptors` counts as
  // closed, so a test lists just what exists.
  frame::StartUpQueries Queries() {
    return {[this](const std::string& path) {
              files_read.push_back(path);
              const auto file = files.find(path);
              if (file == files.end()) return host::FileContents{std::nullopt, "no such file"};
              return host::FileContents{file->second, {}};
            },
            [this](int descriptor) {
              descriptors_asked.push_back(descriptor);
              const auto found = descriptors.find(descriptor);
              return found == descriptors.end() ? DescriptorKind::kClosed : found->second;
            }};
  }
};

frame::DoorOptions WithDropFile(const std::string& path) {
  frame::DoorOptions options;
  options.door32_path = path;
  return options;
}

host::CallerConnection Connection(Kind kind, int descriptor, bool telnet, std::optional<Emulation> emulation) {
  return {kind, descriptor, telnet, emulation};
}

TEST(DoorSettings, WithoutOptionsNothingChangesAndNothingIsAsked) {
  FakeMachine machine;
  const auto settled = frame::SettleDoorSettings({}, machine.Queries());
  ASSERT_TRUE(std::holds_alternative<frame::DoorSettings>(settled));
  // Settings equal to a default-constructed set mean that a start without options adds nothing.
  // The two checks after it show that not even the standard handles were looked at.
  EXPECT_TRUE(std::get<frame::DoorSettings>(settled) == frame::DoorSettings{});
  EXPECT_TRUE(machine.files_read.empty());
  EXPECT_TRUE(machine.descriptors_asked.empty());
}

TEST(DoorSettings, TheDropFileThenTheOptionsOverItsLines) {
  const struct {
    std::string name;
    std::string drop_file;  // empty: none
    void (*set)(frame::DoorOptions&);
    host::CallerConnection connection;
    std::optional<milliseconds> time_left;
  } cases[] = {
      {"telnet, ANSI", DropFile("2", "7", "60", "1"), [](frame::DoorOptions&) {},
       Connection(Kind::kSocket, 7, true, Emulation::kAnsi), milliseconds(3'600'000)},
      {"telnet, ASCII", DropFile("2", "7", "60", "0"), [](frame::DoorOptions&) {},
       Connection(Kind::kSocket, 7, true, Emulation::kAscii), milliseconds(3'600'000)},
      {"serial, RIP", DropFile("1", "8", "5", "3"), [](frame::DoorOptions&) {},
       Connection(Kind::kSerialLine, 8, false, Emulation::kAnsi), milliseconds(300'000)},
      {"local: the standard handles as without a drop file", DropFile("0", "0", "5", "1"), [](frame::DoorOptions&) {},
       Connection(Kind::kStandardHandles, -1, false, std::nullopt), milliseconds(300'000)},
      {"--emulation over line 10", DropFile("2", "7", "60", "1"),
       [](frame::DoorOptions& o) { o.emulation = Emulation::kAscii; },
       Connection(Kind::kSocket, 7, true, Emulation::kAscii), milliseconds(3'600'000)},
      {"--time-left over line 9", DropFile("2", "7", "60", "1"),
       [](frame::DoorOptions& o) { o.time_left = milliseconds(1'500); },
       Connection(Kind::kSocket, 7, true, Emulation::kAnsi), milliseconds(1'500)},
      {"--socket over line 2", DropFile("2", "7", "60", "1"), [](frame::DoorOptions& o) { o.socket = 9; },
       Connection(Kind::kSocket, 9, true, Emulation::kAnsi), milliseconds(3'600'000)},
      {"--socket over a local drop file", DropFile("0", "0", "60", "1"), [](frame::DoorOptions& o) { o.socket = 9; },
       Connection(Kind::kSocket, 9, false, Emulation::kAscii), milliseconds(3'600'000)},
      {"--telnet on a serial line", DropFile("1", "8", "60", "1"), [](frame::DoorOptions& o) { o.telnet = true; },
       Connection(Kind::kSerialLine, 8, true, Emulation::kAnsi), milliseconds(3'600'000)},
      {"--emulation on a local drop file", DropFile("0", "0", "60", "0"),
       [](frame::DoorOptions& o) { o.emulation = Emulation::kAnsi; },
       Connection(Kind::kStandardHandles, -1, false, Emulation::kAnsi), milliseconds(3'600'000)},
      {"--socket alone: plain text", "", [](frame::DoorOptions& o) { o.socket = 9; },
       Connection(Kind::kSocket, 9, false, Emulation::kAscii), std::nullopt},
      {"--socket --telnet --emulation ansi", "",
       [](frame::DoorOptions& o) {
         o.socket = 9;
         o.telnet = true;
         o.emulation = Emulation::kAnsi;
       },
       Connection(Kind::kSocket, 9, true, Emulation::kAnsi), std::nullopt},
      {"--telnet on the standard handles", "", [](frame::DoorOptions& o) { o.telnet = true; },
       Connection(Kind::kStandardHandles, -1, true, std::nullopt), std::nullopt},
  };
  for (const auto& t : cases) {
    FakeMachine machine;
    machine.descriptors = {{7, DescriptorKind::kSocket}, {9, DescriptorKind::kSocket}, {8, DescriptorKind::kTerminal}};
    frame::DoorOptions options;
    if (!t.drop_file.empty()) {
      machine.files["door32.sys"] = t.drop_file;
      options.door32_path = "door32.sys";
    }
    t.set(options);
    options.idle = milliseconds(3'000);
    options.watch = true;
    const auto settled = frame::SettleDoorSettings(options, machine.Queries());
    const auto* settings = std::get_if<frame::DoorSettings>(&settled);
    // The text after << is evaluated only if the assertion fails, and then the variant holds a
    // Refusal, so std::get does not throw when the row passes.
    ASSERT_NE(settings, nullptr) << t.name << ": " << std::get<frame::Refusal>(settled).line;
    EXPECT_TRUE(settings->connection == t.connection) << t.name;
    EXPECT_EQ(settings->time_left, t.time_left) << t.name;
    EXPECT_EQ(settings->idle, milliseconds(3'000)) << t.name;
    EXPECT_TRUE(settings->watch) << t.name;
  }
}

TEST(DoorSettings, ADropFileOrDescriptorThatWillNotServeIsRefused) {
  const struct {
    std::string drop_file;  // empty: none at that path
    std::optional<int> socket_option;
    std::string line;
  } cases[] = {
      {"", std::nullopt, "qtboard: '/bbs/door32.sys': no such file"},
      {DropFile("2", "7", "60", "1"), std::nullopt,
       "qtboard: '/bbs/door32.sys' line 2 (comm or socket handle): descriptor 7 is not open"},
      {DropFile("2", "5", "60", "1"), std::nullopt,
       "qtboard: '/bbs/door32.sys' line 2 (comm or socket handle): descriptor 5 is a regular file, not a socket"},
      {DropFile("2", "4", "60", "1"), std::nullopt,
       "qtboard: '/bbs/door32.sys' line 2 (comm or socket handle): descriptor 4 is a terminal, not a socket"},
      {DropFile("1", "3", "60", "1"), std::nullopt,
       "qtboard: '/bbs/door32.sys' line 2 (comm or socket handle): descriptor 3 is a socket, not a serial line (a "
       "terminal)"},
      {DropFile("1", "6", "60", "1"), std::nullopt,
       "qtboard: '/bbs/door32.sys' line 2 (comm or socket handle): descriptor 6 is a pipe, a directory or a device, "
       "not a serial line (a terminal)"},
      {DropFile("7", "3", "60", "1"), std::nullopt,
       "qtboard: '/bbs/door32.sys' line 1 (comm type): '7' is not a comm type: 0 (local), 1 (serial) or 2 (telnet)"},
      // The descriptor an option names is the one checked, and the option is named.
      {DropFile("2", "3", "60", "1"), 5, "qtboard: option '--socket': descriptor 5 is a regular file, not a socket"},
      {DropFile("0", "0", "60", "1"), 7, "qtboard: option '--socket': descriptor 7 is not open"},
  };
  for (const auto& t : cases) {
    FakeMachine machine;
    // Descriptor 7 is left out so that it counts as closed. The rows pair a comm type with a kind
    // that does not suit it: type 2 with 4 finds a terminal where a socket is due, and type 1 with
    // 3 the reverse.
    machine.descriptors = {{3, DescriptorKind::kSocket},
                           {4, DescriptorKind::kTerminal},
                           {5, DescriptorKind::kFile},
                           {6, DescriptorKind::kOther}};
    if (!t.drop_file.empty()) machine.files["/bbs/door32.sys"] = t.drop_file;
    frame::DoorOptions options = WithDropFile("/bbs/door32.sys");
    options.socket = t.socket_option;
    const auto settled = frame::SettleDoorSettings(options, machine.Queries());
    const auto* refusal = std::get_if<frame::Refusal>(&settled);
    ASSERT_NE(refusal, nullptr) << t.line;
    EXPECT_EQ(refusal->line, t.line);
  }
  // Without a drop file the option alone is checked. This machine is new and knows no descriptors,
  // so 4 is closed here although it was a terminal in the rows above.
  FakeMachine machine;
  frame::DoorOptions options;
  options.socket = 4;
  const auto settled = frame::SettleDoorSettings(options, machine.Queries());
  EXPECT_EQ(std::get<frame::Refusal>(settled).line, "qtboard: option '--socket': descriptor 4 is not open");
}

// The same rules over the real machine: a file on disk and descriptors of this process.
class DoorSettingsOnTheMachine : public testing::Test {
 protected:
  // Throws because gtest's ASSERT macros return from the function they stand in and cannot be used
  // in a constructor.
  DoorSettingsOnTheMachine() {
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, sockets_) != 0) throw std::runtime_error("socketpair failed");
  }
  ~DoorSettingsOnTheMachine() override {
    close(sockets_[0]);
    close(sockets_[1]);
  }

  std::variant<frame::DoorSettings, frame::Refusal> Settle(const std::string& file_name) const {
    return frame::SettleDoorSettings(
        WithDropFile((directory_.path() / file_name).string()),
        {[](const std::string& path) { return host::ReadFileContents(path, frame::kLargestDropFile); },
         host::KindOfDescriptor});
  }

  testing_host::TempDirectory directory_;
  int sockets_[2] = {-1, -1};
};

TEST_F(DoorSettingsOnTheMachine, ALowerCaseDropFileNamingAnInheritedSocket) {
  directory_.Write("door32.sys", DropFile("2", std::to_string(sockets_[1]), "30", "1"));
  const auto settled = Settle("door32.sys");
  const auto* settings = std::get_if<frame::DoorSettings>(&settled);
  ASSERT_NE(settings, nullptr) << std::get<frame::Refusal>(settled).line;
  EXPECT_TRUE(settings->connection == Connection(Kind::kSocket, sockets_[1], true, Emulation::kAnsi));
}

TEST_F(DoorSettingsOnTheMachine, AHandleThatIsAFileOrClosed) {
  directory_.Write("quotes.txt", "not a caller");
  const int file = open((directory_.path() / "quotes.txt").c_str(), O_RDONLY);
  ASSERT_GE(file, 0);
  directory_.Write("DOOR32.SYS", DropFile("2", std::to_string(file), "30", "1"));
  EXPECT_NE(std::get<frame::Refusal>(Settle("DOOR32.SYS")).line.find("is a regular file, not a socket"),
            std::string::npos);
  close(file);
  // The unchanged drop file now names a closed number. Opening the drop file may itself be given
  // that number if it is the lowest free one, so this also needs the file to be closed again
  // before the descriptor is looked at.
  EXPECT_NE(std::get<frame::Refusal>(Settle("DOOR32.SYS")).line.find(" is not open"), std::string::npos);
  EXPECT_NE(std::get<frame::Refusal>(Settle("missing.sys")).line.find("missing.sys': no such file"), std::string::npos);
}

}  // namespace
