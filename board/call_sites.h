#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/code_location.h"

namespace board {

// A place in the board procedure where it calls a service: the code location a
// fatal report names when the service fails. Only the table below makes them, so
// every call names one of its sites.
class CallSite {
 public:
  constexpr base::CodeLocation location() const { return {base::kCodeSegment, offset_}; }

 private:
  friend struct CallSites;
  friend struct SeriesCallSites;
  constexpr explicit CallSite(std::uint16_t offset) : offset_(offset) {}

  std::uint16_t offset_;
};

// The calls that load one series, made once for each.
struct SeriesCallSites {
  CallSite open_input;
  CallSite at_end_of_file;
  CallSite begin_read;
  std::array<CallSite, 7> read_number_field;  // date, open, high, low, close, volume, open interest
  CallSite end_read;
  CallSite skip_superseded_records;
  CallSite close_file;

 private:
  friend struct CallSites;
  constexpr SeriesCallSites(std::uint16_t open, std::uint16_t at_end, std::uint16_t begin,
                            std::array<std::uint16_t, 7> fields, std::uint16_t end, std::uint16_t skip,
                            std::uint16_t close)
      : open_input(open),
        at_end_of_file(at_end),
        begin_read(begin),
        read_number_field{CallSite(fields[0]), CallSite(fields[1]), CallSite(fields[2]), CallSite(fields[3]),
                          CallSite(fields[4]), CallSite(fields[5]), CallSite(fields[6])},
        end_read(end),
        skip_superseded_records(skip),
        close_file(close) {}
};

// Every call site of the board procedure with the offset its reports give. The
// offsets are fixed here, so no edit elsewhere moves one.
struct CallSites {
  // The run sequence and the quit loop.
  static constexpr CallSite kClearForLoading{0x40F0};
  static constexpr CallSite kCursorWhileLoading{0x40F8};
  static constexpr CallSite kQuitLineColor{0x4090};
  static constexpr CallSite kQuitLinePlace{0x4098};
  static constexpr CallSite kQuitLine{0x40A0};
  static constexpr CallSite kQuitKey{0x40A8};
  static constexpr CallSite kColorsAtTheEnd{0x4120};
  static constexpr CallSite kClearAtTheEnd{0x4150};

  // Loading, for SP, Ts, TB, tr, ED and MB in turn; SkipSupersededRecords never
  // fails, so no report names its sites.
  static constexpr std::array<SeriesCallSites, 6> kSeries{{
      {0x80E0, 0x80E8, 0x80F0, {0x80F8, 0x8100, 0x8108, 0x8110, 0x8118, 0x8120, 0x8128}, 0x8130, 0x8138, 0x8140},
      {0x80E1, 0x80E9, 0x80F1, {0x80F9, 0x8101, 0x8109, 0x8111, 0x8119, 0x8121, 0x8129}, 0x8131, 0x8139, 0x8141},
      {0x80E2, 0x80EA, 0x80F2, {0x80FA, 0x8102, 0x810A, 0x8112, 0x811A, 0x8122, 0x812A}, 0x8132, 0x813A, 0x8142},
      {0x80E3, 0x80EB, 0x80F3, {0x80FB, 0x8103, 0x810B, 0x8113, 0x811B, 0x8123, 0x812B}, 0x8133, 0x813B, 0x8143},
      {0x80E4, 0x80EC, 0x80F4, {0x80FC, 0x8104, 0x810C, 0x8114, 0x811C, 0x8124, 0x812C}, 0x8134, 0x813C, 0x8144},
      {0x80E5, 0x80ED, 0x80F5, {0x80FD, 0x8105, 0x810D, 0x8115, 0x811D, 0x8125, 0x812D}, 0x8135, 0x813D, 0x8145},
  }};

  // The titles and the rules.
  static constexpr CallSite kTitleColors{0xC0F8};
  static constexpr CallSite kClearForTheBoard{0xC100};
  static constexpr std::array<CallSite, 3> kLinesAboveTheTitle{CallSite(0xC108), CallSite(0xC110), CallSite(0xC118)};
  static constexpr CallSite kTitle{0xC120};
  static constexpr CallSite kTitleRulePlace{0xC128};
  static constexpr CallSite kTitleRule{0xC130};  // the rule's RepeatChar and its WriteText
  static constexpr CallSite kHeadingColor{0xC138};
  static constexpr CallSite kHeadingPlace{0xC140};
  static constexpr CallSite kHeading{0xC148};
  static constexpr CallSite kHeadingRulePlace{0xC150};
  static constexpr CallSite kHeadingRule{0xC158};
  static constexpr CallSite kLinesBelowTheHeadingPlace{0xC160};
  static constexpr std::array<CallSite, 2> kLinesBelowTheHeading{CallSite(0xC168), CallSite(0xC170)};
  static constexpr CallSite kColumnHeaderPlace{0xC178};
  static constexpr CallSite kColumnHeaderColor{0xC180};
  static constexpr CallSite kColumnHeader{0xC188};
  static constexpr CallSite kColumnRulePlace{0xC190};
  static constexpr CallSite kColumnRule{0xC198};

  // The four price rows, each made by the same calls, and the date row.
  static constexpr CallSite kPriceColor{0xC2C0};
  static constexpr CallSite kPriceLabel{0xC1C0};
  static constexpr CallSite kSpacesBeforePrice{0xC1D8};
  static constexpr CallSite kPrice{0xC1E0};  // SP, Ts, TB, tr and MB
  static constexpr CallSite kEndOfThePrices{0xC1F8};
  static constexpr CallSite kSpacesBeforeTheLastPrice{0xC200};
  static constexpr CallSite kLastPrice{0xC208};  // ED
  static constexpr CallSite kDateLabel{0xC238};
  static constexpr CallSite kSpacesBeforeTheDates{0xC240};
  static constexpr CallSite kItemBeforeDate{0xC250};
  static constexpr CallSite kDate{0xC258};  // SP, Ts, TB, tr and ED
  static constexpr CallSite kSpaceAfterDate{0xC260};
  static constexpr CallSite kItemBeforeTheExtraSpace{0xC270};
  static constexpr CallSite kExtraSpace{0xC278};
  static constexpr CallSite kItemBeforeTheLastDate{0xC280};
  static constexpr CallSite kLastDate{0xC288};  // MB
  static constexpr std::array<CallSite, 3> kLinesBelowTheBoard{CallSite(0xC2D8), CallSite(0xC2E0), CallSite(0xC2E8)};
};

}  // namespace board
