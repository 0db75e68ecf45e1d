#include "support/channel_reading.h"

#include "base/run_time_error.h"
#include "seqio/channels.h"

namespace testing_host {

ReadingOutcome ReadRecords(const std::string& contents) {
  FakeFiles files;
  files.files[kFixturePath] = contents;
  seqio::Channels channels(files);
  ReadingOutcome outcome;
  try {
    channels.OpenInput("FIXTURE.ASC", 1);
    while (!channels.AtEndOfFile(1)) {
      channels.BeginRead(1);
      for (int field = 0; field < 7; ++field) outcome.fields.push_back(channels.ReadNumberField());
      channels.EndRead();
    }
    channels.CloseFile({});
  } catch (const base::RunTimeError& error) {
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
