#include "host/telnet_filter.h"

#include <cstddef>
// After <cstddef>: the library's header uses size_t without including it.
#include <libtelnet.h>

#include <new>
#include <utility>

namespace host {
namespace {

// The options the door agrees to; the library refuses every other one.
// ECHO and SGA on our side are what a host's character-at-a-time session rests
// on; BINARY lets code page 437 through untouched; NAWS brings the window size.
constexpr telnet_telopt_t kOptions[] = {
    {TELNET_TELOPT_ECHO, TELNET_WILL, TELNET_DONT},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_NAWS, TELNET_WONT, TELNET_DO},
    {-1, 0, 0},
};

constexpr char kCr = '\r';
constexpr std::string_view kSubnegotiationTooLong = "subnegotiation buffer size limit";

int BigEndian16(std::string_view bytes) {
  return static_cast<unsigned char>(bytes[0]) << 8 | static_cast<unsigned char>(bytes[1]);
}

}  // namespace

void TelnetFilter::Release::operator()(telnet_t* telnet) const { telnet_free(telnet); }

TelnetFilter::TelnetFilter(bool ask_window_size) : telnet_(telnet_init(kOptions, &TelnetFilter::OnEvent, 0, this)) {
  if (!telnet_) throw std::bad_alloc();
  if (ask_window_size) telnet_negotiate(telnet_.get(), TELNET_DO, TELNET_TELOPT_NAWS);
}

TelnetFilter::~TelnetFilter() = default;

void TelnetFilter::OnEvent(telnet_t*, telnet_event_t* event, void* filter) {
  static_cast<TelnetFilter*>(filter)->Handle(*event);
}

void TelnetFilter::Handle(const telnet_event_t& event) {
  switch (event.type) {
    case TELNET_EV_DATA:
      if (!in_overlong_subnegotiation_) AddKeys(std::string_view(event.data.buffer, event.data.size));
      break;
    case TELNET_EV_SEND:
      outgoing_.append(event.data.buffer, event.data.size);
      break;
    case TELNET_EV_SUBNEGOTIATION:
      if (event.sub.telopt == TELNET_TELOPT_NAWS) AddWindowSize(std::string_view(event.sub.buffer, event.sub.size));
      break;
    case TELNET_EV_DO:
    case TELNET_EV_DONT:
      if (event.neg.telopt == TELNET_TELOPT_BINARY) caller_takes_binary_ = event.type == TELNET_EV_DO;
      break;
    case TELNET_EV_WARNING:
      // The library leaves the error code unset; its message is all it says.
      if (std::string_view(event.error.msg).starts_with(kSubnegotiationTooLong)) in_overlong_subnegotiation_ = true;
      break;
    case TELNET_EV_IAC:
      if (event.iac.cmd == TELNET_SE) in_overlong_subnegotiation_ = false;
      break;
    default:
      // The other commands (IP, AYT, BREAK, ...), the other options' events and
      // the library's errors: none of them is a key.
      break;
  }
}

void TelnetFilter::AddKeys(std::string_view data) {
  for (const char byte : data) {
    const bool ends_line_break = key_was_cr_ && (byte == '\n' || byte == '\0');
    key_was_cr_ = byte == kCr;
    if (ends_line_break) continue;
    received_.push_back(CallerEvent{CallerEvent::Kind::kKey, static_cast<std::uint8_t>(byte), {}});
  }
}

void TelnetFilter::AddWindowSize(std::string_view report) {
  // Width and height, two bytes each; anything else is no report.
  if (report.size() != 4) return;
  const WindowSize size{BigEndian16(report), BigEndian16(report.substr(2))};
  received_.push_back(CallerEvent{CallerEvent::Kind::kWindowSize, 0, size});
}

std::vector<CallerEvent> TelnetFilter::Receive(std::string_view bytes) {
  received_.clear();
  if (!bytes.empty()) telnet_recv(telnet_.get(), bytes.data(), bytes.size());
  return std::move(received_);
}

void TelnetFilter::Send(std::string_view bytes) {
  std::string framed;
  framed.reserve(bytes.size() + 1);
  for (const char byte : bytes) {
    if (sent_cr_last_ && byte != '\n' && !caller_takes_binary_) framed += '\0';
    sent_cr_last_ = byte == kCr;
    framed += byte;
  }
  telnet_send(telnet_.get(), framed.data(), framed.size());
}

std::string TelnetFilter::TakeOutgoing() { return std::exchange(outgoing_, {}); }

}  // namespace host
