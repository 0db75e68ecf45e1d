#pragma once

#include "frame/program.h"

namespace board {

// The program entry: the board driver once, then a cleared screen and the orderly end.
void RunEntry(frame::Services& services);

// Loads the six series, scales them, draws the board and waits for Q.
void RunBoardDriver(frame::Services& services);

}  // namespace board
