#pragma once

#include <string>

#include "host/posix_terminal.h"
#include "host/standard_handles.h"

namespace host {

// Standard input and output as the caller's connection has them. A terminal
// whose entry cannot place the cursor (TERM=dumb) cannot show the screen: for
// the output it counts as no terminal, and the text goes out as plain lines,
// encoded for that terminal. A handle in non-blocking mode stays so; a wait for
// it is made with poll. The byte read takes one byte at a time, so that what
// the program leaves unread stays for whoever reads next.
class PosixStandardHandles final : public StandardHandles {
 public:
  explicit PosixStandardHandles(PosixTerminal& terminal);
  ~PosixStandardHandles() override;
  PosixStandardHandles(const PosixStandardHandles&) = delete;
  PosixStandardHandles& operator=(const PosixStandardHandles&) = delete;

  bool OutputIsTerminal() override { return terminal_.OutputShowsScreen(); }
  bool InputIsTerminal() override { return terminal_.InputIsTerminal(); }
  void Write(std::string_view bytes) override;
  void Flush() override;
  ByteEvent WaitForByte(const TerminalWait& wait) override;

 private:
  PosixTerminal& terminal_;
  bool plain_terminal_;  // the output a terminal that shows bytes as they come
  std::string pending_;
  bool input_ended_ = false;
};

}  // namespace host
