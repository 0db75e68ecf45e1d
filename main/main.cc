#include "board/board_driver.h"
#include "frame/program.h"
#include "host/posix_host.h"

int main() {
  host::PosixHost host;
  return frame::RunProgram(host, board::RunEntry);
}
