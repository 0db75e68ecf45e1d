/*
 * Checks that a price above 2 is scaled by a hundredth in single precision, that 2 and anything
 * below it, negatives included, stays as it is, and that ScalePrices does this to the open, high,
 * low and close of the six series but to no other field.
 */
#include "board/price_scaling.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PriceScaling, APriceAboveTwoBecomesAHundredthOfItself) {
  struct ScalingCase {
    float price;
    float scaled;
  };
  // Each product is the Single nearest to price × (the Single nearest 0.01).
  const std::vector<ScalingCase> cases{
      {456.35f, 4.5634999f},  // shown as 4.5635
      {98.5f, 0.98499995f},   // shown as 0.9850
      {2.01f, 0.0201f},      {1500.0f, 15.0f}, {100.0f, 1.0f}, {2.0000002f, 0.020000001f}, {2.0f, 2.0f},
      {1.5f, 1.5f},          {0.0f, 0.0f},     {-5.0f, -5.0f}, {-456.35f, -456.35f},
  };
  for (const ScalingCase& c : cases) {
    // EXPECT_EQ compares floats exactly, so the last bit counts. 2.0000002f is the next float
    // above 2, which pins the limit.
    EXPECT_EQ(board::ScalePrice(c.price), c.scaled) << c.price;
  }
}

TEST(PriceScaling, OnlyThePricesOfEverySeriesAreScaled) {
  // Date, volume and open interest are all above 2, so scaling them by mistake would show.
  const board::Series read{940615.0f, 456.35f, 98.5f, 2.0f, 1500.0f, 1234.0f, 5678.0f};
  board::Quotes quotes{read, read, read, read, read, read};
  board::ScalePrices(quotes);
  for (const board::Series* s : {&quotes.sp, &quotes.ts, &quotes.tb, &quotes.tr, &quotes.ed, &quotes.mb}) {
    EXPECT_EQ(s->date, 940615.0f);
    EXPECT_EQ(s->open, board::ScalePrice(456.35f));
    EXPECT_EQ(s->high, board::ScalePrice(98.5f));
    EXPECT_EQ(s->low, 2.0f);
    EXPECT_EQ(s->close, 15.0f);
    EXPECT_EQ(s->volume, 1234.0f);
    EXPECT_EQ(s->open_interest, 5678.0f);
  }
}

}  // namespace
