#pragma once

#include "board/quit_key_wait.h"
#include "frame/program.h"
#include "host/host.h"

namespace board {

// The program entry: the board driver once, then a cleared screen and the orderly end.
void RunEntry(frame::Services& services);
// The same, with the quit loop's wait watching what the host asked for besides the keys.
void RunDoorEntry(frame::Services& services, host::Host& host, const QuitWaitSettings& settings);

// Loads the six series, scales them, draws the board and waits for Q, or for a
// time limit to run out.
void RunBoardDriver(frame::Services& services, QuitKeyWait& keys);
void RunBoardDriver(frame::Services& services);

}  // namespace board
