/*
 * Gives a test both ends of a connected Unix stream socket pair and reads what arrives at the
 * caller's end. ReadUntil gathers bytes in received_ over its calls, while Received drains what is
 * waiting into a string of its own, so bytes taken by one are not seen by the other.
 */
#include "support/socket_pair_connection.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace test_support {

SocketPairConnection::SocketPairConnection() {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) throw std::runtime_error("socketpair failed");
  caller = ends[0];
  door = ends[1];
  // A started program must not inherit this end: its copy would hold the connection open after the
  // caller closes it.
  fcntl(caller, F_SETFD, FD_CLOEXEC);
}

SocketPairConnection::~SocketPairConnection() {
  close(caller);
  close(door);
}

std::string SocketPairConnection::Received() const {
  std::string received;
  char buffer[4096];
  for (ssize_t got; (got = recv(caller, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;) {
    received.append(buffer, static_cast<std::size_t>(got));
  }
  return received;
}

std::string SocketPairConnection::ReadUntil(const std::function<bool(const std::string&)>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done(received_)) {
    // Worked out anew each round, so a trickle of bytes can't stretch the wait.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd ready{caller, POLLIN, 0};
    if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) != 1) break;
    char buffer[4096];
    const ssize_t got = read(caller, buffer, sizeof buffer);
    if (got <= 0) break;
    received_.append(buffer, static_cast<std::size_t>(got));
  }
  return received_;
}

}  // namespace test_support
