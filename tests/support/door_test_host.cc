/*
 * Plays both ends of a telnet call to a door program over a loopback connection. DoorTestHost
 * listens from construction on, so a caller can connect to its port before AcceptAndStartDoor
 * takes the connection, negotiates, writes the drop file and forks the door. The accepted socket
 * is what ties these steps together: its descriptor number goes into the drop file and the same
 * number stays open across the exec. WaitForExit reaps the door and then hangs up. The caller is
 * either a real telnet client in a pane or a bare socket from ConnectToLoopback.
 */
#include "support/door_test_host.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>
#include <tuple>

namespace testing_host {
namespace {

constexpr unsigned char kIac = 255;
constexpr unsigned char kSb = 250;
constexpr unsigned char kSe = 240;
constexpr unsigned char kWill = 251;
constexpr unsigned char kDo = 253;
constexpr unsigned char kBinary = 0;
constexpr unsigned char kEcho = 1;
constexpr unsigned char kSga = 3;
constexpr unsigned char kNaws = 31;

using Clock = std::chrono::steady_clock;

// Never negative, because poll takes a negative timeout as waiting without limit; a passed
// deadline gives 0, a mere look.
int MillisecondsUntil(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// The caller's answer to one of the greeting's questions, found in what it sent.
bool Answered(const std::string& received, unsigned char asked_with, unsigned char option) {
  // A DO or DONT answers a WILL, a WILL or WONT answers a DO.
  const unsigned char first = asked_with == kWill ? kDo : kWill;
  // Each refusal is numbered one above its acceptance: DO 253 and DONT 254, WILL 251 and WONT 252.
  // So WILL ECHO counts as answered by 255 253 1 as well as by 255 254 1.
  for (std::size_t i = 0; i + 2 < received.size(); ++i) {
    const auto verb = static_cast<unsigned char>(received[i + 1]);
    if (static_cast<unsigned char>(received[i]) == kIac && (verb == first || verb == first + 1) &&
        static_cast<unsigned char>(received[i + 2]) == option) {
      return true;
    }
  }
  return false;
}

// The size in the first complete IAC SB NAWS ... IAC SE, if one came.
std::optional<std::pair<int, int>> WindowSizeIn(const std::string& received) {
  const std::string start = {static_cast<char>(kIac), static_cast<char>(kSb), static_cast<char>(kNaws)};
  const std::size_t at = received.find(start);
  if (at == std::string::npos) return std::nullopt;
  std::string size;
  for (std::size_t i = at + start.size(); i < received.size(); ++i) {
    const auto byte = static_cast<unsigned char>(received[i]);
    if (byte == kIac) {
      // An IAC at the very end may be half of a pair whose other byte has yet to arrive, so the
      // report counts as incomplete.
      if (i + 1 >= received.size()) return std::nullopt;
      if (static_cast<unsigned char>(received[i + 1]) == kSe) break;
      // A data byte of 255 is sent doubled; skipping one keeps it a single byte. A width of 255
      // arrives as 0 255 255 and is stored as 0 255.
      ++i;  // IAC IAC
    }
    size += static_cast<char>(byte);
  }
  if (size.size() != 4) return std::nullopt;
  const auto byte = [&size](int i) { return static_cast<unsigned char>(size[static_cast<std::size_t>(i)]); };
  // Width, then height, high byte first: 0 80 0 25 gives 80 x 25.
  return std::make_pair(byte(0) << 8 | byte(1), byte(2) << 8 | byte(3));
}

}  // namespace

DoorTestHost::DoorTestHost() : DoorTestHost(Setup{}) {}

DoorTestHost::DoorTestHost(const Setup& setup) : setup_(setup) {
  // Close-on-exec keeps the listening socket out of the door, which is to inherit only the
  // caller's connection.
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) throw std::runtime_error("socket failed");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;  // any free port
  socklen_t length = sizeof address;
  if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener_, 1) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(listener_);
    throw std::runtime_error("cannot listen on a loopback port");
  }
  // getsockname has replaced the 0 asked for with the port the system chose.
  port_ = ntohs(address.sin_port);
}

DoorTestHost::~DoorTestHost() {
  // A door already reaped is left alone, as its pid may by now belong to another process.
  if (door_ > 0 && !door_ended_) {
    kill(door_, SIGKILL);
    waitpid(door_, nullptr, 0);
  }
  if (caller_ >= 0) close(caller_);
  close(listener_);
}

bool DoorTestHost::AcceptAndStartDoor(const std::vector<std::string>& command,
                                      const std::filesystem::path& working_directory) {
  pollfd waiting{listener_, POLLIN, 0};
  if (poll(&waiting, 1, 10'000) != 1) return false;
  // Without close-on-exec: the door inherits this descriptor.
  caller_ = accept(listener_, nullptr, nullptr);
  if (caller_ < 0) return false;
  // The greeting must be finished before the fork: door and host share one socket, and answers
  // still unread would reach the door as input. The drop file, too, has to exist before the door
  // looks for it.
  if (setup_.greet_in_telnet) Greet();
  WriteDropFile();

  const std::string error_file = (directory_.path() / "door.stderr").string();
  std::vector<char*> argv;
  for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  door_ = fork();
  if (door_ < 0) return false;
  if (door_ == 0) {
    const int null_device = open("/dev/null", O_RDWR);
    const int errors = open(error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (null_device < 0 || errors < 0 || dup2(null_device, STDIN_FILENO) < 0 || dup2(null_device, STDOUT_FILENO) < 0 ||
        dup2(errors, STDERR_FILENO) < 0) {
      _exit(120);
    }
    close(null_device);
    close(errors);
    if (chdir(working_directory.c_str()) != 0) _exit(121);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return true;
}

void DoorTestHost::Greet() {
  const std::pair<unsigned char, unsigned char> questions[] = {{kWill, kEcho},   {kWill, kSga},  {kDo, kSga},
                                                               {kWill, kBinary}, {kDo, kBinary}, {kDo, kNaws}};
  std::string greeting;
  // Appending a list of characters keeps the zero byte that stands for BINARY, where a C string
  // would end at it.
  for (const auto& [verb, option] : questions)
    greeting += {static_cast<char>(kIac), static_cast<char>(verb), static_cast<char>(option)};
  if (write(caller_, greeting.data(), greeting.size()) != static_cast<ssize_t>(greeting.size())) return;

  // Every answer, and the size report that follows a yes to NAWS, or 5 s.
  const std::string will_naws = {static_cast<char>(kIac), static_cast<char>(kWill), static_cast<char>(kNaws)};
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  std::string received;
  for (;;) {
    bool all_answered = true;
    for (const auto& [verb, option] : questions) all_answered = all_answered && Answered(received, verb, option);
    // A yes to NAWS only promises a size; the report follows as a message of its own and may come
    // in a later read.
    const bool size_pending = received.find(will_naws) != std::string::npos && !WindowSizeIn(received);
    if (all_answered && !size_pending) break;
    pollfd ready{caller_, POLLIN, 0};
    if (poll(&ready, 1, MillisecondsUntil(deadline)) != 1) break;
    char buffer[512];
    const ssize_t got = read(caller_, buffer, sizeof buffer);
    if (got <= 0) break;
    received.append(buffer, static_cast<std::size_t>(got));
  }
  // Without a complete report both stay 0, whether the caller refused, fell silent or hung up.
  if (const auto size = WindowSizeIn(received)) std::tie(columns_, rows_) = *size;
}

void DoorTestHost::WriteDropFile() const {
  std::ofstream file(drop_file_path(), std::ios::binary);
  // Whole minutes, rounded down: 90 seconds are written as 1.
  const long minutes = std::chrono::duration_cast<std::chrono::minutes>(setup_.time_left).count();
  file << "2\r\n"
       << caller_ << "\r\n"
       << "38400\r\nqtboard test host\r\n1\r\nTest Caller\r\ntester\r\n100\r\n"
       << minutes << "\r\n"
       << setup_.emulation << "\r\n"
       << "1\r\n";
}

std::optional<int> DoorTestHost::WaitForExit(std::chrono::milliseconds limit) {
  if (door_ <= 0) return std::nullopt;
  const auto deadline = Clock::now() + limit;
  int status = 0;
  for (;;) {
    const pid_t ended = waitpid(door_, &status, WNOHANG);
    if (ended == door_) break;
    if (ended < 0 && errno != EINTR) return std::nullopt;
    if (Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Set as soon as the door is reaped, even if a signal ended it, so that the destructor does not
  // kill or wait for it again.
  door_ended_ = true;
  // The call is over: the host hangs up its end too.
  close(caller_);
  // Keeps the destructor from closing the same number twice, which could by then name another open
  // file.
  caller_ = -1;
  if (!WIFEXITED(status)) return std::nullopt;
  return WEXITSTATUS(status);
}

std::string DoorTestHost::DoorErrorOutput() const {
  std::ifstream file(directory_.path() / "door.stderr", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// luit translates between the door's code page 437 and the pane's UTF-8. The sleep takes over when
// the client ends, so the pane's command does not finish with the call.
TelnetCaller::TelnetCaller(int port, int columns, int rows)
    : pane_("env LANG=C.UTF-8 LC_ALL=C.UTF-8 luit -encoding 'CP 437' telnet 127.0.0.1 " + std::to_string(port) +
                "; exec sleep 600",
            directory_.path().string(), columns, rows) {}

int ConnectToLoopback(int port) {
  // A copy inherited by a started program would hold the connection open after the test had closed
  // its own.
  const int caller = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  if (connect(caller, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return -1;
  return caller;
}

}  // namespace testing_host
