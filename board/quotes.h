#pragma once

namespace board {

// The latest record of one quote series file.
struct Series {
  float date = 0;
  float open = 0;
  float high = 0;
  float low = 0;
  float close = 0;
  float volume = 0;
  float open_interest = 0;
};

// The six series the board shows, each named after its file, in loading order.
struct Quotes {
  Series sp;
  Series ts;
  Series tb;
  Series tr;
  Series ed;
  Series mb;
};

}  // namespace board
