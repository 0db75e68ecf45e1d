#pragma once

#include "board/quotes.h"

namespace board {

// A price above 2 is taken to be quoted in hundredths: it becomes a hundredth of
// itself. 2 and below stay.
float ScalePrice(float price);

// Scales open, high, low and close of every series; dates, volumes and open
// interest stay as read.
void ScalePrices(Quotes& quotes);

}  // namespace board
