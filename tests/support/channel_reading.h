#pragma once

#include <optional>
#include <string>
#include <vector>

#include "testing/fake_host.h"

namespace testing_host {

// The full DOS path under which the reading helpers place their file.
inline constexpr const char* kFixturePath = "C:\\FIXTURE.ASC";

// What reading a file the way the board does gave: every field delivered, in
// order, and the run-time error that stopped the reading, if one did.
struct ReadingOutcome {
  std::vector<float> fields;
  std::optional<int> error;
  friend bool operator==(const ReadingOutcome&, const ReadingOutcome&) = default;
};

// While the channel is not at its end: a read statement of seven fields.
ReadingOutcome ReadRecords(const std::string& contents);

// The first field of a file, or the error its reading raised.
struct FieldOutcome {
  std::optional<float> value;
  std::optional<int> error;
};
FieldOutcome ReadFirstField(const std::string& contents);

}  // namespace testing_host
