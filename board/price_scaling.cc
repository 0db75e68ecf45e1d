#include "board/price_scaling.h"

#include <array>

namespace board {
namespace {

constexpr float kHundredth = 0.01f;

// The order the scaling goes through the series.
constexpr std::array<Series Quotes::*, 6> kScalingOrder{&Quotes::sp, &Quotes::ts, &Quotes::tb,
                                                        &Quotes::ed, &Quotes::tr, &Quotes::mb};

}  // namespace

float ScalePrice(float price) {
  if (price <= 2.0f) return price;
  // The exact product of the two Singles, rounded once when stored.
  return static_cast<float>(static_cast<double>(price) * static_cast<double>(kHundredth));
}

void ScalePrices(Quotes& quotes) {
  for (Series Quotes::*member : kScalingOrder) {
    Series& series = quotes.*member;
    series.open = ScalePrice(series.open);
    series.high = ScalePrice(series.high);
    series.low = ScalePrice(series.low);
    series.close = ScalePrice(series.close);
  }
}

}  // namespace board
