#include "board/quote_loading.h"

#include <array>
#include <string_view>

namespace board {
namespace {
using Calls = CallsFrom<PartOf(__FILE__)>;
constexpr int kChannel = 1;
constexpr int kFieldsPerRecord = 7;
struct SeriesFile {
  std::string_view name;
  Series Quotes::*series;
};

constexpr std::array<SeriesFile, 6> kSeriesFiles{{
    {"SP.ASC", &Quotes::sp},
    {"Ts.ASC", &Quotes::ts},
    {"TB.ASC", &Quotes::tb},
    {"tr.ASC", &Quotes::tr},
    {"ED.ASC", &Quotes::ed},
    {"MB.ASC", &Quotes::mb},
}};

// Each field is stored as soon as it is read (a record cut short leaves the fields before the failure in place), so
// only the last record counts: after each record, those that the next one surely overwrites are passed over unread.
void LoadSeries(Calls calls, seqio::Channels& channels, std::string_view file_name, Series& series) {
  calls.OpenInput(file_name, kChannel);
  for (; !calls.AtEndOfFile(kChannel); channels.SkipSupersededRecords(kChannel, kFieldsPerRecord)) {
    calls.BeginRead(kChannel);
    series.date = calls.ReadNumberField();
    series.open = calls.ReadNumberField();
    series.high = calls.ReadNumberField();
    series.low = calls.ReadNumberField();
    series.close = calls.ReadNumberField();
    series.volume = calls.ReadNumberField();
    series.open_interest = calls.ReadNumberField();
    calls.EndRead();
  }
  calls.CloseFile({kChannel});
}

}  // namespace

void LoadAllSeries(ProcedureCalls& calls, Quotes& quotes) {
  for (unsigned instance = 0; instance < kSeriesFiles.size(); ++instance) {
    // Each series' calls get their own code locations.
    calls.SetInstance(instance);
    LoadSeries(calls, calls.channels(), kSeriesFiles[instance].name, quotes.*kSeriesFiles[instance].series);
  }
  calls.SetInstance(0);
}

std::array<std::string_view, 6> SeriesFileNames() {
  std::array<std::string_view, 6> names;
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = kSeriesFiles[i].name;
  return names;
}

}  // namespace board
