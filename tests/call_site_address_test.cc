// The fatal report's address of every call site in the board procedure, pinned by
// the site's name: the table in board/call_sites.h must keep giving them.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "base/code_location.h"
#include "board/call_sites.h"
#include "support/call_site_runs.h"
#include "support/expected_report.h"
#include "testing/series_files.h"

namespace {

using board::CallSite;
using board::CallSites;
using board::SeriesCallSites;
using testing_host::LoadFailure;

constexpr std::uint16_t kSegment = 0x2C4E;

struct PinnedSite {
  const char* name;
  std::vector<CallSite> sites;         // one per series where the call is made once per series
  std::vector<std::uint16_t> offsets;  // the offset each reports
  bool reaches_host;                   // a run touches standard output or the files while it is current
};

// The same call of each series' load, in loading order.
std::vector<CallSite> EverySeries(CallSite SeriesCallSites::*call) {
  std::vector<CallSite> sites;
  for (const SeriesCallSites& series : CallSites::kSeries) sites.push_back(series.*call);
  return sites;
}
std::vector<CallSite> EverySeriesField(int field) {
  std::vector<CallSite> sites;
  for (const SeriesCallSites& series : CallSites::kSeries) sites.push_back(series.read_number_field.at(field));
  return sites;
}
std::vector<std::uint16_t> SixFrom(std::uint16_t first) {
  return {first,
          static_cast<std::uint16_t>(first + 1),
          static_cast<std::uint16_t>(first + 2),
          static_cast<std::uint16_t>(first + 3),
          static_cast<std::uint16_t>(first + 4),
          static_cast<std::uint16_t>(first + 5)};
}

const std::vector<PinnedSite>& Pinned() {
  using S = CallSites;
  static const std::vector<PinnedSite> pinned{
      {"kClearForLoading", {S::kClearForLoading}, {0x40F0}, false},
      {"kCursorWhileLoading", {S::kCursorWhileLoading}, {0x40F8}, false},
      {"kQuitLineColor", {S::kQuitLineColor}, {0x4090}, false},
      {"kQuitLinePlace", {S::kQuitLinePlace}, {0x4098}, false},
      {"kQuitLine", {S::kQuitLine}, {0x40A0}, true},
      {"kQuitKey", {S::kQuitKey}, {0x40A8}, true},
      {"kColorsAtTheEnd", {S::kColorsAtTheEnd}, {0x4120}, false},
      {"kClearAtTheEnd", {S::kClearAtTheEnd}, {0x4150}, true},
      {"open_input", EverySeries(&SeriesCallSites::open_input), SixFrom(0x80E0), true},
      {"at_end_of_file", EverySeries(&SeriesCallSites::at_end_of_file), SixFrom(0x80E8), true},
      {"begin_read", EverySeries(&SeriesCallSites::begin_read), SixFrom(0x80F0), false},
      {"read_number_field date", EverySeriesField(0), SixFrom(0x80F8), false},
      {"read_number_field open", EverySeriesField(1), SixFrom(0x8100), false},
      {"read_number_field high", EverySeriesField(2), SixFrom(0x8108), false},
      {"read_number_field low", EverySeriesField(3), SixFrom(0x8110), false},
      {"read_number_field close", EverySeriesField(4), SixFrom(0x8118), false},
      {"read_number_field volume", EverySeriesField(5), SixFrom(0x8120), false},
      {"read_number_field open interest", EverySeriesField(6), SixFrom(0x8128), false},
      {"end_read", EverySeries(&SeriesCallSites::end_read), SixFrom(0x8130), false},
      {"skip_superseded_records", EverySeries(&SeriesCallSites::skip_superseded_records), SixFrom(0x8138), false},
      {"close_file", EverySeries(&SeriesCallSites::close_file), SixFrom(0x8140), true},
      {"kTitleColors", {S::kTitleColors}, {0xC0F8}, false},
      {"kClearForTheBoard", {S::kClearForTheBoard}, {0xC100}, false},
      {"kLinesAboveTheTitle",
       {S::kLinesAboveTheTitle.begin(), S::kLinesAboveTheTitle.end()},
       {0xC108, 0xC110, 0xC118},
       true},
      {"kTitle", {S::kTitle}, {0xC120}, true},
      {"kTitleRulePlace", {S::kTitleRulePlace}, {0xC128}, false},
      {"kTitleRule", {S::kTitleRule}, {0xC130}, true},
      {"kHeadingColor", {S::kHeadingColor}, {0xC138}, false},
      {"kHeadingPlace", {S::kHeadingPlace}, {0xC140}, false},
      {"kHeading", {S::kHeading}, {0xC148}, true},
      {"kHeadingRulePlace", {S::kHeadingRulePlace}, {0xC150}, false},
      {"kHeadingRule", {S::kHeadingRule}, {0xC158}, true},
      {"kLinesBelowTheHeadingPlace", {S::kLinesBelowTheHeadingPlace}, {0xC160}, false},
      {"kLinesBelowTheHeading",
       {S::kLinesBelowTheHeading.begin(), S::kLinesBelowTheHeading.end()},
       {0xC168, 0xC170},
       true},
      {"kColumnHeaderPlace", {S::kColumnHeaderPlace}, {0xC178}, false},
      {"kColumnHeaderColor", {S::kColumnHeaderColor}, {0xC180}, false},
      {"kColumnHeader", {S::kColumnHeader}, {0xC188}, true},
      {"kColumnRulePlace", {S::kColumnRulePlace}, {0xC190}, false},
      {"kColumnRule", {S::kColumnRule}, {0xC198}, true},
      {"kPriceColor", {S::kPriceColor}, {0xC2C0}, false},
      {"kPriceLabel", {S::kPriceLabel}, {0xC1C0}, true},
      {"kSpacesBeforePrice", {S::kSpacesBeforePrice}, {0xC1D8}, true},
      {"kPrice", {S::kPrice}, {0xC1E0}, true},
      {"kEndOfThePrices", {S::kEndOfThePrices}, {0xC1F8}, false},
      {"kSpacesBeforeTheLastPrice", {S::kSpacesBeforeTheLastPrice}, {0xC200}, true},
      {"kLastPrice", {S::kLastPrice}, {0xC208}, true},
      {"kDateLabel", {S::kDateLabel}, {0xC238}, true},
      {"kSpacesBeforeTheDates", {S::kSpacesBeforeTheDates}, {0xC240}, true},
      {"kItemBeforeDate", {S::kItemBeforeDate}, {0xC250}, false},
      {"kDate", {S::kDate}, {0xC258}, true},
      {"kSpaceAfterDate", {S::kSpaceAfterDate}, {0xC260}, true},
      {"kItemBeforeTheExtraSpace", {S::kItemBeforeTheExtraSpace}, {0xC270}, false},
      {"kExtraSpace", {S::kExtraSpace}, {0xC278}, true},
      {"kItemBeforeTheLastDate", {S::kItemBeforeTheLastDate}, {0xC280}, false},
      {"kLastDate", {S::kLastDate}, {0xC288}, true},
      {"kLinesBelowTheBoard",
       {S::kLinesBelowTheBoard.begin(), S::kLinesBelowTheBoard.end()},
       {0xC2D8, 0xC2E0, 0xC2E8},
       true},
  };
  return pinned;
}

const PinnedSite& Named(const std::string& name) {
  for (const PinnedSite& site : Pinned()) {
    if (site.name == name) return site;
  }
  throw std::logic_error("no pinned site " + name);
}

TEST(CallSiteAddress, EverySiteOfTheTableKeepsItsPinnedAddress) {
  std::set<std::uint16_t> offsets;
  std::size_t pinned = 0;
  for (const PinnedSite& site : Pinned()) {
    SCOPED_TRACE(site.name);
    ASSERT_EQ(site.sites.size(), site.offsets.size());
    for (std::size_t k = 0; k < site.sites.size(); ++k) {
      EXPECT_EQ(site.sites[k].location(), (base::CodeLocation{kSegment, site.offsets[k]})) << "entry " << k;
      offsets.insert(site.offsets[k]);
      ++pinned;
    }
  }
  // Every site and every series its own address.
  EXPECT_EQ(offsets.size(), pinned);
}

// A whole run to Q: the sites current while the host is reached are exactly those pinned so.
TEST(CallSiteAddress, ARunReachesTheHostFromThePinnedSites) {
  std::set<std::uint16_t> expected;
  for (const PinnedSite& site : Pinned()) {
    if (site.reaches_host) expected.insert(site.offsets.begin(), site.offsets.end());
  }
  EXPECT_EQ(testing_host::SitesThatReachTheHost(), expected);
}

std::string ExpectedReport(std::string_view message, const std::string& site, std::size_t series) {
  return testing_host::ExpectedReport(message, base::CodeLocation{kSegment, Named(site).offsets.at(series)});
}

// Every loading call that can fail, failed in each series: the report gives its pinned address.
TEST(CallSiteAddress, EachFailingLoadCallReportsItsPinnedAddress) {
  const std::vector<std::string> fields{"date", "open", "high", "low", "close", "volume", "open interest"};
  for (std::size_t series = 0; series < testing_host::kSeriesFileNames.size(); ++series) {
    SCOPED_TRACE("series " + std::to_string(series));
    EXPECT_EQ(testing_host::ReportOfFailingLoad(series, LoadFailure::kMissingFile),
              ExpectedReport("File not found", "open_input", series));
    EXPECT_EQ(testing_host::ReportOfFailingLoad(series, LoadFailure::kFailingRead),
              ExpectedReport("Path/File access error", "at_end_of_file", series));
    for (int field = 0; field < 7; ++field) {
      EXPECT_EQ(testing_host::ReportOfFailingLoad(series, LoadFailure::kOverflow, field),
                ExpectedReport("Overflow", "read_number_field " + fields[static_cast<std::size_t>(field)], series));
    }
  }
  EXPECT_EQ(testing_host::ReportOfFailingLoad(0, LoadFailure::kFailingClose),
            ExpectedReport("Path/File access error", "close_file", 0));
}

}  // namespace
