#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct telnet_t;
union telnet_event_t;

namespace host {

// The caller's window, as a telnet window-size report gives it; 0 where the
// caller did not say.
struct WindowSize {
  int columns = 0;
  int rows = 0;
  bool operator==(const WindowSize&) const = default;
};

// What the caller's bytes come to once telnet is taken out of them.
struct CallerEvent {
  enum class Kind { kKey, kWindowSize };
  Kind kind = Kind::kKey;
  std::uint8_t key = 0;  // kKey
  WindowSize size;       // kWindowSize
  bool operator==(const CallerEvent&) const = default;
};

// The telnet protocol of the caller's connection, without the connection: the
// caller's bytes go in and come out as keys and window sizes; every command,
// negotiation and subnegotiation is taken out of them, and CR NUL and CR LF are
// one key, CR. Negotiations the door does not support are refused as the
// protocol wants. What is to go to the caller (answers and the door's own bytes)
// gathers in one outgoing stream.
//
// A door runs inside a session its host has set up, and the host goes on with
// that session after the door: so the door asks for nothing but the window size,
// and takes ECHO, SGA and BINARY (which the host may well have turned on) when
// the caller offers or asks for them, instead of turning them off.
class TelnetFilter {
 public:
  explicit TelnetFilter(bool ask_window_size = true);
  ~TelnetFilter();
  TelnetFilter(const TelnetFilter&) = delete;
  TelnetFilter& operator=(const TelnetFilter&) = delete;

  // Bytes from the caller, in the order they came, however they are split.
  std::vector<CallerEvent> Receive(std::string_view bytes);
  // Bytes for the caller: each IAC doubled, a CR not followed by LF sent as CR NUL
  // (unless the caller takes binary).
  void Send(std::string_view bytes);
  // Everything for the caller since the last call, in order.
  std::string TakeOutgoing();

 private:
  struct Release {
    void operator()(telnet_t* telnet) const;
  };

  static void OnEvent(telnet_t* telnet, telnet_event_t* event, void* filter);
  void Handle(const telnet_event_t& event);
  void AddKeys(std::string_view data);
  void AddWindowSize(std::string_view report);

  std::unique_ptr<telnet_t, Release> telnet_;
  std::vector<CallerEvent> received_;
  std::string outgoing_;
  bool key_was_cr_ = false;    // a LF or NUL right after it is part of it
  bool sent_cr_last_ = false;  // the next byte sent decides whether a NUL goes first
  bool caller_takes_binary_ = false;
  // The library keeps so much of a subnegotiation and hands on the rest as data,
  // up to the IAC SE that ends it.
  bool in_overlong_subnegotiation_ = false;
};

}  // namespace host
