#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "support/channel_reading.h"

namespace {

using testing_host::ReadFirstField;

struct FieldCase {
  std::string field;  // the file's bytes; the first field of them is read
  std::optional<float> value;
  std::optional<int> error;
};

FieldCase Gives(std::string field, float value) { return {std::move(field), value, std::nullopt}; }
FieldCase Raises(std::string field, int error) { return {std::move(field), std::nullopt, error}; }

std::string Describe(const std::string& field) {
  std::string shown;
  for (const char c : field.substr(0, 40)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      shown += c;
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", unsigned{byte});
      shown += escaped;
    }
  }
  if (field.size() > 40) shown += "... (" + std::to_string(field.size()) + " bytes)";
  return shown;
}

std::string WithTabs(std::string before, std::size_t tabs, std::string after) {
  return before + std::string(tabs, '\t') + after;
}

const std::vector<FieldCase>& Cases() {
  static const std::vector<FieldCase> cases{
      // Plain decimals and what the Single makes of them.
      Gives("940615,", 940615.0f),
      Gives("98.60,", 98.6f),
      Gives("19940615", 19940616.0f),
      Gives("16777217", 16777216.0f),  // a tie: to even
      Gives("16777219", 16777220.0f),  // a tie: to even, upwards
      Gives("  +3", 3.0f),
      Gives("-7.25", -7.25f),
      Gives("-0", 0.0f),
      Gives("-0.000", 0.0f),
      Gives(".5", 0.5f),
      Gives("000123.4500", 123.45f),
      Gives("1234567890123456789012", 1.23456789e21f),
      Gives("0.000000000000000000000000000000000000000012", static_cast<float>(1.2e-41)),
      // Exponents.
      Gives("1.2E2", 120.0f),
      Gives("1.2d+2", 120.0f),
      Gives("1.2e-2", 0.012f),
      Gives("1E", 1.0f),
      Gives("1E+", 1.0f),
      Gives("25E-1", 2.5f),
      Gives("1E38", 1e38f),
      Gives("3.4028235E38", 3.4028235e38f),
      Gives("1E-400", 0.0f),
      Gives("0E999999", 0.0f),
      Raises("1E39", 6),
      Raises("-1E39", 6),
      Raises("3.40282357E38", 6),  // rounds beyond the largest Single
      Raises("1E400", 6),
      Raises("1.7976931348623157E308", 6),
      // Tabs and LFs anywhere inside a number are passed over.
      Gives("9\t8", 98.0f),
      Gives("9\n8", 98.0f),
      Gives("\t\n-\t1\t.\t5\tE\t1", -15.0f),
      Gives(std::string("9\0"
                        "8",
                        3),
            98.0f),  // NUL dropped while cutting
      // Whatever follows the number is ignored.
      Gives("1.2.3", 1.2f),
      Gives("98.5x", 98.5f),
      Gives("12abc", 12.0f),
      Gives("n/a", 0.0f),
      Gives("\"98.5\"", 0.0f),
      Gives("+", 0.0f),
      Gives(".", 0.0f),
      Gives(",7", 0.0f),
      // The "&" forms and their 16-bit rule.
      Gives("&H1F", 31.0f),
      Gives("&h1f", 31.0f),
      Gives("&O17", 15.0f),
      Gives("&17", 15.0f),
      Gives("&18", 1.0f),
      Gives("&HFFFF", -1.0f),
      Gives("&HFFFF&", 65535.0f),
      Gives("&H8000", -32768.0f),
      Gives("&H10000", 65536.0f),
      Gives("&HFFFFFFFF", -1.0f),
      Gives("&H-1", -1.0f),
      Gives("&-17", -15.0f),
      Gives("&H", 0.0f),
      Gives("&", 0.0f),
      Gives("&HG", 0.0f),
      Gives("&H\t1", 0.0f),  // nothing is passed over in these forms
      // Type marks.
      Gives("5%", 5.0f),
      Gives("-32768%", -32768.0f),
      Gives("5!", 5.0f),
      Gives("5#", 5.0f),
      Gives("1.5!", 1.5f),
      Gives("5\t%", 5.0f),
      Gives("2147483647&", 2147483648.0f),
      Gives("-2147483648&", -2147483648.0f),
      Gives("&HFFFF%", -1.0f),
      Raises("1.5%", 13),
      Raises("32768%", 13),
      Raises("1E2%", 13),
      Raises("5.%", 13),
      Raises("2147483648&", 13),
      Raises("1.5&", 13),
      Raises("&H10000%", 13),
      // Only 255 characters from the start of the number are looked at.
      Gives(WithTabs("1", 253, "2"), 12.0f),
      Gives(WithTabs("1", 254, "2"), 1.0f),
      Raises(WithTabs("1.5", 251, "%"), 13),
      Gives(WithTabs("1.5", 252, "%"), 1.5f),
      Gives(std::string(10, '\t') + "\n\n" + WithTabs("1", 253, "2"), 12.0f),  // leading ones do not count
      Gives(std::string(300, '\t') + "7", 7.0f),
      Gives("&H" + std::string(254, '0') + "1", 1.0f),
      Gives("&H" + std::string(255, '0') + "1", 0.0f),
      Gives("12" + std::string(1 << 20, 'x') + ",5", 12.0f),
  };
  return cases;
}

TEST(NumberField, ReadsEachFieldAsTheSingleItStandsFor) {
  for (const FieldCase& c : Cases()) {
    SCOPED_TRACE("field: " + Describe(c.field));
    const testing_host::FieldOutcome outcome = ReadFirstField(c.field);
    if (c.error) {
      EXPECT_EQ(outcome.error, c.error);
      EXPECT_FALSE(outcome.value.has_value());
    } else {
      ASSERT_FALSE(outcome.error.has_value()) << "error " << *outcome.error;
      ASSERT_TRUE(outcome.value.has_value());
      // Bit for bit: a zero must be +0, a Single the nearest one.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(*outcome.value), std::bit_cast<std::uint32_t>(*c.value))
          << "got " << *outcome.value << ", want " << *c.value;
    }
  }
}

}  // namespace
