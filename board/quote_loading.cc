#include "board/quote_loading.h"

#include <array>
#include <string_view>

#include "board/call_sites.h"

namespace board {
namespace {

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
static_assert(CallSites::kSeries.size() == kSeriesFiles.size(), "each series its own call sites");

// Each field is stored as soon as it is read (a record cut short leaves the fields before the failure in place), so
// only the last record counts: after each record, those that the next one surely overwrites are passed over unread.
void LoadSeries(ProcedureCalls& calls, const SeriesCallSites& sites, std::string_view file_name, Series& series) {
  calls.OpenInput(sites.open_input, file_name, kChannel);
  while (!calls.AtEndOfFile(sites.at_end_of_file, kChannel)) {
    calls.BeginRead(sites.begin_read, kChannel);
    series.date = calls.ReadNumberField(sites.read_number_field[0]);
    series.open = calls.ReadNumberField(sites.read_number_field[1]);
    series.high = calls.ReadNumberField(sites.read_number_field[2]);
    series.low = calls.ReadNumberField(sites.read_number_field[3]);
    series.close = calls.ReadNumberField(sites.read_number_field[4]);
    series.volume = calls.ReadNumberField(sites.read_number_field[5]);
    series.open_interest = calls.ReadNumberField(sites.read_number_field[6]);
    calls.EndRead(sites.end_read);
    calls.SkipSupersededRecords(sites.skip_superseded_records, kChannel, kFieldsPerRecord);
  }
  calls.CloseFile(sites.close_file, {kChannel});
}

}  // namespace

void LoadAllSeries(ProcedureCalls& calls, Quotes& quotes) {
  for (std::size_t series = 0; series < kSeriesFiles.size(); ++series) {
    LoadSeries(calls, CallSites::kSeries[series], kSeriesFiles[series].name, quotes.*kSeriesFiles[series].series);
  }
}

std::array<std::string_view, 6> SeriesFileNames() {
  std::array<std::string_view, 6> names;
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = kSeriesFiles[i].name;
  return names;
}

}  // namespace board
