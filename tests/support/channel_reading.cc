/*
 * Puts the given text into fake files under kFixturePath and reads it back through
 * seqio::Channels, either to the end or for its first field alone. A run-time error ends up as a
 * number in the outcome instead of leaving the helper.
 */
#include "support/channel_reading.h"

#include "base/run_time_error.h"
#include "seqio/channels.h"
#include "testing/quote_file_reading.h"

namespace testing_host {

ReadingOutcome ReadRecords(const std::string& contents) {
  FakeFiles files;
  files.files[kFixturePath] = contents;
  seqio::Channels channels(files);
  ReadingOutcome outcome;
  try {
    ReadQuoteFile(channels, "FIXTURE.ASC", 1, [&outcome](float field) { outcome.fields.push_back(field); });
  } catch (const base::RunTimeError& error) {
    // Fields delivered before the error stay in the outcome beside it.
    outcome.error = error.number;
  }
  return outcome;
}

FieldOutcome ReadFirstField(const std::string& contents) {
  FakeFiles files;
  files.files[kFixturePath] = contents;
  seqio::Channels channels(files);
  FieldOutcome outcome;
  try {
    channels.OpenInput("FIXTURE.ASC", 1);
    channels.BeginRead(1);
    outcome.value = channels.ReadNumberField();
  } catch (const base::RunTimeError& error) {
    outcome.error = error.number;
  }
  return outcome;
}

}  // namespace testing_host
