/*
 * Tests host::TelnetFilter in both directions: Receive turns a caller's Telnet bytes into key and
 * window size events, while Send and the filter's own answers queue bytes that TakeOutgoing hands
 * over. The helpers build the protocol's byte sequences and the expected events, and ReceiveAll
 * feeds a list of pieces through one filter, so that state has to survive from one piece to the
 * next. The constructor's flag says whether the filter starts by asking for the window size; tests
 * that look at something else pass false to begin with an empty queue.
 */
#include "host/telnet_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host {

// GoogleTest finds this through argument-dependent lookup, which is why it stands in the event's
// namespace; a failed comparison then shows readable events.
void PrintTo(const CallerEvent& event, std::ostream* out) {
  if (event.kind == CallerEvent::Kind::kKey) {
    *out << "key " << static_cast<int>(event.key);
  } else {
    *out << "size " << event.size.columns << "x" << event.size.rows;
  }
}

}  // namespace host

namespace {

using host::CallerEvent;
using host::TelnetFilter;
using host::WindowSize;

constexpr char kIac = '\xFF';
constexpr char kSb = '\xFA';
constexpr char kSe = '\xF0';
constexpr char kWill = '\xFB';
constexpr char kWont = '\xFC';
constexpr char kDo = '\xFD';
constexpr char kDont = '\xFE';
// A zero byte, so strings that hold it are built from braces or with a length; a plain literal
// would end there.
constexpr char kBinary = 0;
constexpr char kEcho = 1;
constexpr char kSga = 3;
constexpr char kTtype = 24;
constexpr char kNaws = 31;
constexpr char kLinemode = 34;

std::string Command(char verb, char option) { return {kIac, verb, option}; }

// IAC SB NAWS with the four size bytes, each IAC among them doubled.
std::string WindowSizeReport(int columns, int rows) {
  std::string report = {kIac, kSb, kNaws};
  // High byte first: 81 goes out as 0, 81 and 256 as 1, 0. A width of 255 becomes 0, 255, 255, as
  // the doubled byte stands for one.
  for (const int byte : {columns >> 8, columns & 0xFF, rows >> 8, rows & 0xFF}) {
    report += static_cast<char>(byte);
    if (byte == 0xFF) report += kIac;
  }
  return report + kIac + kSe;
}

// The cast makes '\xFF' key 255 even where char is signed.
CallerEvent Key(char key) { return {CallerEvent::Kind::kKey, static_cast<std::uint8_t>(key), {}}; }
CallerEvent Size(int columns, int rows) { return {CallerEvent::Kind::kWindowSize, 0, {columns, rows}}; }

std::vector<CallerEvent> Keys(const std::string& keys) {
  std::vector<CallerEvent> events;
  for (const char key : keys) events.push_back(Key(key));
  return events;
}

// Everything `pieces` come to, one Receive each.
std::vector<CallerEvent> ReceiveAll(TelnetFilter& filter, const std::vector<std::string>& pieces) {
  std::vector<CallerEvent> events;
  for (const std::string& piece : pieces) {
    for (const CallerEvent& event : filter.Receive(piece)) events.push_back(event);
  }
  return events;
}

std::vector<CallerEvent> ReceiveAll(const std::vector<std::string>& pieces) {
  // A fresh filter for each call, so nothing is carried over from one expectation to the next.
  TelnetFilter filter(false);
  return ReceiveAll(filter, pieces);
}

TEST(TelnetFilter, KeysPassAndIacIacIsTheKey255) {
  // An arrow key's escape sequence is not interpreted: it comes out as three separate keys, ESC,
  // '[' and 'A'.
  EXPECT_EQ(ReceiveAll({"qx1 \x03\x1b[A"}), Keys("qx1 \x03\x1b[A"));
  EXPECT_EQ(ReceiveAll({std::string("\xC4\x80\x00", 3)}), Keys(std::string("\xC4\x80\x00", 3)));
  // The literal is split because "\xFFb" would be read as a single hex escape with b as its last
  // digit.
  EXPECT_EQ(ReceiveAll({std::string{'a', kIac, kIac, 'b'}}), Keys("a\xFF"
                                                                  "b"));
  // The pair is cut in the middle here, so the filter has to remember the first IAC until the next
  // Receive.
  EXPECT_EQ(ReceiveAll({std::string{'a', kIac}, std::string{kIac, 'b'}}), Keys("a\xFF"
                                                                               "b"));
}

TEST(TelnetFilter, CrNulAndCrLfAreOneKeyHoweverTheyAreSplit) {
  // A CR swallows one NUL or LF directly after it and no more. In CR, CR, LF, LF the second CR
  // takes the first LF, and the last LF is a key again.
  const struct {
    std::vector<std::string> pieces;
    std::string keys;
  } cases[] = {
      {{std::string("q\r\0x", 4)}, "q\rx"},
      {{"q\r\nx"}, "q\rx"},
      {{"\r", "\n"}, "\r"},
      {{"\r", std::string(1, '\0'), "x"}, "\rx"},
      {{"\rx"}, "\rx"},
      {{"\r\r\n"}, "\r\r"},
      {{"\r", "\r", "\n", "\n"}, "\r\r\n"},  // a LF of its own is a key
      {{"\n\n"}, "\n\n"},
      {{std::string("\0\0", 2)}, std::string("\0\0", 2)},
      // A command between them does not part them.
      {{std::string{'\r', kIac, '\xF1', '\n'}}, "\r"},
  };
  for (const auto& t : cases) {
    EXPECT_EQ(ReceiveAll(t.pieces), Keys(t.keys)) << testing::PrintToString(t.pieces);
  }
  // The CR is there at once, not when the next byte comes.
  TelnetFilter filter(false);
  EXPECT_EQ(filter.Receive("\r"), Keys("\r"));
}

TEST(TelnetFilter, AWindowSizeReportOfAnySizeIsASizeAndNoKey) {
  // 113 and 81 are the codes of 'q' and 'Q', so a size byte that leaked would show up as a key.
  // 255 has to be undoubled, 256 has a zero low byte, and 0 and 65535 are the ends of the 16-bit
  // range.
  const WindowSize sizes[] = {{80, 25}, {81, 25}, {40, 12}, {113, 81}, {255, 255}, {256, 100}, {0, 0}, {65535, 1}};
  for (const WindowSize& size : sizes) {
    const std::string report = WindowSizeReport(size.columns, size.rows);
    EXPECT_EQ(ReceiveAll({report}), std::vector<CallerEvent>{Size(size.columns, size.rows)})
        << size.columns << "x" << size.rows;
  }
  // Neither a report of the wrong length nor one of another option is a size.
  EXPECT_EQ(ReceiveAll({std::string{kIac, kSb, kNaws, 0, 'Q', 0, kIac, kSe}}), std::vector<CallerEvent>{});
  // Five size bytes here and three above, where a size has four; neither may leave a key behind.
  EXPECT_EQ(ReceiveAll({std::string{kIac, kSb, kNaws, 0, 'Q', 0, 25, 0, kIac, kSe}}), std::vector<CallerEvent>{});
}

TEST(TelnetFilter, AReportSplitAtAnyByteComesOutTheSame) {
  const std::string stream = "a" + WindowSizeReport(81, 25) + "Q" + WindowSizeReport(255, 40) + "q";
  const std::vector<CallerEvent> expected = {Key('a'), Size(81, 25), Key('Q'), Size(255, 40), Key('q')};
  // The first and last rounds pass an empty piece, and the ones between cut through every part of
  // the stream, including the doubled IAC of the width 255.
  for (std::size_t split = 0; split <= stream.size(); ++split) {
    EXPECT_EQ(ReceiveAll({stream.substr(0, split), stream.substr(split)}), expected) << "split at " << split;
  }
  // The hardest split: each byte arrives in a Receive of its own.
  std::vector<std::string> bytes;
  for (const char byte : stream) bytes.emplace_back(1, byte);
  EXPECT_EQ(ReceiveAll(bytes), expected);
}

TEST(TelnetFilter, CommandsNegotiationsAndOtherSubnegotiationsLeaveNoKey) {
  const std::string commands[] = {
      {kIac, '\xF1'},  // NOP
      {kIac, '\xF6'},  // AYT
      {kIac, '\xF4'},  // IP
      {kIac, '\xF3'},  // BREAK
      {kIac, '\xF9'},  // GA
      {kIac, '\xF2'},  // DM
      {kIac, '\xF7'},  // EC
      {kIac, '\xF8'},  // EL
      {kIac, '\xF5'},  // AO
      {kIac, '\xEC'},  // EOF
      Command(kWill, kTtype),
      Command(kWont, kEcho),
      Command(kDont, kBinary),
      std::string{kIac, kSb, kTtype, 0} + "ANSI" + std::string{kIac, kSe},
      std::string{kIac, kSb, '\x27', 0, 0} + "USER" + std::string{1} + "qq" + std::string{kIac, kSe},
      std::string{kIac, kSb, '\xC8'} + "quit Q q" + std::string{kIac, kIac, kIac, kSe},
      std::string{kIac, kSb, kLinemode, 1, 3, kIac, kSe},
  };
  // The x and y around each command show that decoding is undisturbed before it and picks up
  // directly after it. Some bodies hold q or Q, which would appear as keys if they leaked, and one
  // holds a doubled IAC, which is data and must not end it.
  for (const std::string& command : commands) {
    EXPECT_EQ(ReceiveAll({"x" + command + "y"}), Keys("xy")) << testing::PrintToString(command);
  }
}

TEST(TelnetFilter, ASubnegotiationLongerThanTheLibraryKeepsLeavesNoKeyEither) {
  for (const std::size_t length : {16'000, 16'384, 16'385, 40'000}) {
    // After the run of q's come a doubled IAC and one more q, so ending the body too early would
    // leave extra keys. The size report behind it shows that the filter still parses normally
    // after an oversized body.
    const std::string long_one =
        std::string{kIac, kSb, kTtype} + std::string(length, 'q') + std::string{kIac, kIac, 'q', kIac, kSe};
    EXPECT_EQ(ReceiveAll({"x" + long_one + "y" + WindowSizeReport(81, 25)}),
              (std::vector<CallerEvent>{Key('x'), Key('y'), Size(81, 25)}))
        << length;
  }
}

TEST(TelnetFilter, AsksOnlyForTheWindowSizeAndOnlyWhenTold) {
  TelnetFilter asking(true);
  EXPECT_EQ(asking.TakeOutgoing(), Command(kDo, kNaws));
  // Taking the bytes empties the queue, so the request is handed over only once.
  EXPECT_EQ(asking.TakeOutgoing(), "");
  // The caller's yes is no question: nothing goes back.
  asking.Receive(Command(kWill, kNaws) + WindowSizeReport(80, 25));
  EXPECT_EQ(asking.TakeOutgoing(), "");

  TelnetFilter quiet(false);
  EXPECT_EQ(quiet.TakeOutgoing(), "");
}

TEST(TelnetFilter, AnswersNegotiationsAsTheProtocolWants) {
  // WILL is answered with DO or DONT, and DO with WILL or WONT. Direction matters: echo is agreed
  // to only on the door's side and the window size only on the caller's. Repeating a request for
  // an option already on brings no second answer, but a refused one is refused each time.
  const struct {
    std::string from_caller;
    std::string answer;
  } cases[] = {
      // What a host's session rests on is kept.
      {Command(kDo, kEcho), Command(kWill, kEcho)},
      {Command(kDo, kSga), Command(kWill, kSga)},
      {Command(kWill, kSga), Command(kDo, kSga)},
      {Command(kDo, kBinary), Command(kWill, kBinary)},
      {Command(kWill, kBinary), Command(kDo, kBinary)},
      {Command(kWill, kNaws), Command(kDo, kNaws)},
      // What the door does not do is refused.
      {Command(kWill, kEcho), Command(kDont, kEcho)},
      {Command(kDo, kNaws), Command(kWont, kNaws)},
      {Command(kDo, kTtype), Command(kWont, kTtype)},
      {Command(kWill, kTtype), Command(kDont, kTtype)},
      {Command(kWill, kLinemode), Command(kDont, kLinemode)},
      {Command(kDo, '\xC8'), Command(kWont, '\xC8')},
      // Said twice, answered once; no loop.
      {Command(kDo, kEcho) + Command(kDo, kEcho), Command(kWill, kEcho)},
      {Command(kDo, kTtype) + Command(kDo, kTtype), Command(kWont, kTtype) + Command(kWont, kTtype)},
      // Taking back what was agreed is agreed to.
      {Command(kDo, kEcho) + Command(kDont, kEcho), Command(kWill, kEcho) + Command(kWont, kEcho)},
      // Refusals of what was never on need no answer.
      {Command(kDont, kEcho) + Command(kWont, kSga), ""},
  };
  for (const auto& t : cases) {
    // Agreed options stay with the filter and change later answers, so each case needs a new one.
    TelnetFilter filter(false);
    // A negotiation is dealt with inside the filter and never reaches the caller of Receive as an
    // event.
    EXPECT_EQ(filter.Receive(t.from_caller), std::vector<CallerEvent>{}) << testing::PrintToString(t.from_caller);
    EXPECT_EQ(filter.TakeOutgoing(), t.answer) << testing::PrintToString(t.from_caller);
  }
}

TEST(TelnetFilter, SentBytesHaveIacDoubledAndABareCrFollowedByNul) {
  // A CR at the end of a Send goes out alone, and whether a NUL belongs after it is settled by the
  // next byte: "\r" then "x" gives CR NUL x, "\r" then "\n" gives CR LF, and "\r" then nothing
  // stays a bare CR.
  const struct {
    std::vector<std::string> sends;
    std::string wire;
  } cases[] = {
      {{"a\xFF"
        "b"},
       "a\xFF\xFF"
       "b"},
      {{"\xFF\xFF"}, "\xFF\xFF\xFF\xFF"},
      {{"line\r\n"}, "line\r\n"},
      {{"\r\x1b[5C"}, std::string("\r\0\x1b[5C", 6)},
      {{"\r", "\n"}, "\r\n"},
      {{"\r", "x"}, std::string("\r\0x", 3)},
      {{"\r\r\n"}, std::string("\r\0\r\n", 4)},
      {{"\r", ""}, "\r"},
  };
  for (const auto& t : cases) {
    TelnetFilter filter(false);
    for (const std::string& bytes : t.sends) filter.Send(bytes);
    EXPECT_EQ(filter.TakeOutgoing(), t.wire) << testing::PrintToString(t.sends);
  }

  // The stdio route's bytes (code page 437, CR LF) go out as they are.
  std::string plain;
  // Leaves out the two bytes that are changed on the way: 255, which would be doubled, and a CR,
  // which comes back below with its LF.
  for (int byte = 0; byte < 255; ++byte) {
    if (byte != '\r') plain += static_cast<char>(byte);
  }
  plain += "\r\n";
  TelnetFilter filter(false);
  filter.Send(plain);
  EXPECT_EQ(filter.TakeOutgoing(), plain);
}

TEST(TelnetFilter, ACallerInBinaryTakesABareCrAsItIs) {
  TelnetFilter filter(false);
  filter.Receive(Command(kDo, kBinary));
  EXPECT_EQ(filter.TakeOutgoing(), Command(kWill, kBinary));
  filter.Send("\rx");
  EXPECT_EQ(filter.TakeOutgoing(), "\rx");
  // Once the caller takes binary back, the same "\rx" gets its NUL again: the state at the time of
  // the Send decides.
  filter.Receive(Command(kDont, kBinary));
  EXPECT_EQ(filter.TakeOutgoing(), Command(kWont, kBinary));
  filter.Send("\rx");
  EXPECT_EQ(filter.TakeOutgoing(), std::string("\r\0x", 3));
}

TEST(TelnetFilter, AnswersAndSentBytesLeaveInTheOrderTheyCameAbout) {
  TelnetFilter filter(true);
  filter.Send("board");
  filter.Receive(Command(kDo, kEcho) + "x");
  filter.Send("\xFF");
  // Requests, answers and sent bytes share one queue. The request from the constructor comes
  // first, then the text, then the answer to DO ECHO, then the doubled 255; the key x adds nothing
  // to it.
  EXPECT_EQ(filter.TakeOutgoing(), Command(kDo, kNaws) + "board" + Command(kWill, kEcho) + "\xFF\xFF");
}

}  // namespace
