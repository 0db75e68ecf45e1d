#pragma once

#include <functional>
#include <string>

namespace test_support {

// A connection as a host holds it: the caller's end here, the door's end to be
// inherited by the door under its descriptor number.
class SocketPairConnection {
 public:
  SocketPairConnection();
  ~SocketPairConnection();
  SocketPairConnection(const SocketPairConnection&) = delete;
  SocketPairConnection& operator=(const SocketPairConnection&) = delete;

  // What has come so far, without waiting.
  std::string Received() const;
  // Everything that has come, once `done` holds of it, the door lets go, or 10 s pass.
  std::string ReadUntil(const std::function<bool(const std::string&)>& done);

  int caller = -1;
  int door = -1;

 private:
  std::string received_;
};

}  // namespace test_support
