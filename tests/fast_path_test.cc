// The loader passes over records that cannot matter. These cases sit on the edges
// of that fast path: each is loaded with it and with the exact path alone, and
// both must give the same error, at the same address, and the same fields.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/run_time_error.h"
#include "board/quotes.h"
#include "seqio/channels.h"
#include "seqio/plain_records.h"
#include "seqio/read_block.h"
#include "seqio/superseded_records.h"
#include "support/channel_reading.h"
#include "testing/board_loading.h"
#include "testing/fake_host.h"
#include "testing/series_files.h"

namespace {

using Skipping = seqio::Channels::RecordSkipping;

// A plain record whose seven values all start with `n`: 11,12,...,17 for 1.
std::string Record(int n) {
  // For `n` from 1 to 9 the record is 22 bytes: seven fields of two digits, six commas and CR LF.
  std::string record;
  for (int field = 1; field <= 7; ++field) record += std::to_string(n * 10 + field) + (field < 7 ? "," : "\r\n");
  return record;
}
// The values Record(n) must read back as, in the same order.
std::vector<float> ValuesOf(int n) {
  std::vector<float> values;
  for (int field = 1; field <= 7; ++field) values.push_back(static_cast<float>(n * 10 + field));
  return values;
}

// Plain records 1,2,3,4,5,6,7 that fill the file up to exactly `size` bytes.
std::string PlainRecordsUpTo(std::size_t size) {
  // Records of 15 bytes are added while at least 30 bytes remain, which leaves 15 to 29 for the
  // last. For a size of 40, one record goes in, 25 bytes remain, and the last record gets 10
  // zeros. The size must be 15 or more, or the unsigned subtraction for the zeros wraps.
  const std::string record = "1,2,3,4,5,6,7\r\n";
  std::string records;
  while (size - records.size() >= 2 * record.size()) records += record;
  // The last one takes the rest as leading zeros of its last field.
  const std::size_t zeros = size - records.size() - record.size();
  records += "1,2,3,4,5,6," + std::string(zeros, '0') + "7\r\n";
  return records;
}

// Used on both sides of the limit of a Single, about 3.4E38: 38 nines round to 1E38 and fit, while
// 39 nines come to about 1E39 and raise error 6.
std::string Nines(std::size_t count) { return std::string(count, '9'); }

// What one load leaves behind, in a form that two loads can be compared by. The location is filled
// in only together with an error.
struct Loaded {
  std::optional<int> error;
  base::CodeLocation location;
  // Bit patterns instead of floats, so that the comparison is exact and tells 0 from -0.
  std::vector<std::uint32_t> sp_bits;
  friend bool operator==(const Loaded&, const Loaded&) = default;
};

// Loads a whole board in which only the SP file varies, and keeps the outcome. An error is
// recorded, not passed on, so that the fields read before it can be checked too.
Loaded LoadWith(const std::string& sp_contents, Skipping skipping) {
  testing_host::FakeFiles files;
  // The other series get two good records each, so that an error can be laid to the SP contents,
  // which replace the first file below.
  for (const std::string& path : testing_host::SeriesPaths()) files.files[path] = Record(1) + Record(2);
  files.files[testing_host::SeriesPath(0)] = sp_contents;
  const testing_host::BoardLoad load = testing_host::LoadBoardSeries(files, skipping);
  Loaded loaded;
  if (load.error) {
    loaded.error = load.error->number;
    loaded.location = load.error->location;
  }
  const board::Series& sp = load.quotes.sp;
  // The order in which a record holds its fields, so that sp_bits lines up with the values listed
  // in the cases.
  for (const float field : {sp.date, sp.open, sp.high, sp.low, sp.close, sp.volume, sp.open_interest}) {
    loaded.sp_bits.push_back(std::bit_cast<std::uint32_t>(field));
  }
  return loaded;
}

// Turns the expected values into the form LoadWith gives, so that both sides are compared bit by
// bit.
std::vector<std::uint32_t> BitsOf(const std::vector<float>& values) {
  std::vector<std::uint32_t> bits;
  for (const float value : values) bits.push_back(std::bit_cast<std::uint32_t>(value));
  return bits;
}

struct EdgeCase {
  const char* name;
  std::string sp_contents;
  // Fields are stored one at a time, so a record that fails midway leaves new values in front and
  // those of the record before it behind.
  std::vector<float> sp_fields;  // SP's fields once loading has ended
  std::optional<int> error;
};

TEST(FastPath, LoadsEveryRecordOnItsEdgesAsTheExactPathDoes) {
  // These leave 31 to 37 in the fields, which shows how far a failing record got: after
  // "1,2,1E39,4,5,6,7" the fields are 1, 2, 33, 34, 35, 36, 37.
  const std::string before = Record(1) + Record(2) + Record(3);
  // Contents that start with `block - 9` bytes put 9 of the 22 bytes of Record(4) in the first
  // host read and 13 in the next. With `block + 1` bytes the CR is the last byte of the first read
  // and its LF the first of the second.
  const std::size_t block = seqio::ReadBlock::kHostReadSize;
  // Spaces at the ends of a field are dropped, and the two between 4 and 5 do the work of a comma,
  // so this reads as 1 to 7.
  const std::string spaced = "  1 , 2,3 ,4  5,6,7 \r\n";
  // The NUL is appended as a character because a string built from a literal would end at it.
  // Reading drops it, so 9 and 8 join to 98.
  const std::string kNulInAField = std::string("1,2,3,9") + '\0' + "8,5,6,7\r\n";
  // A record is seven fields in a row, wherever the lines end. In "a lone LF" the LF ends no
  // field, so the first record closes with one field made of 7 and 8; the next is 9 to 13, 41 and
  // 42; the third takes 43 to 47 and meets the end of the file. Hence error 62 and the fields 43,
  // 44, 45, 46, 47, 41, 42.
  const std::vector<EdgeCase> cases{
      {"plain records only", before + Record(4), ValuesOf(4), {}},
      {"a field of 38 digits", before + Nines(38) + ",2,3,4,5,6,7\r\n" + Record(4) + Record(5), ValuesOf(5), {}},
      {"a field of 38 digits, last", before + Nines(38) + ",2,3,4,5,6,7\r\n", {1e38f, 2, 3, 4, 5, 6, 7}, {}},
      {"a field of 39 digits", before + Nines(39) + ",2,3,4,5,6,7\r\n" + Record(4) + Record(5), ValuesOf(3), 6},
      {"a field of 39 digits in the last place",
       before + "1,2,3,4,5,6," + Nines(39) + "\r\n" + Record(4),
       {1, 2, 3, 4, 5, 6, 37},
       6},
      {"the next record cut short", before + "1,2,3\r\n", {1, 2, 3, 34, 35, 36, 37}, 62},
      {"the next record fails", before + "1,2,1E39,4,5,6,7\r\n" + Record(4), {1, 2, 33, 34, 35, 36, 37}, 6},
      {"a record straddling the host read",
       PlainRecordsUpTo(block - 9) + Record(4) + Record(5) + Record(6),
       ValuesOf(6),
       {}},
      {"a record straddling the host read, last", PlainRecordsUpTo(block - 9) + Record(4), ValuesOf(4), {}},
      {"a failing record straddling the host read",
       PlainRecordsUpTo(block - 9) + "1,2,3,1E39,5,6,7\r\n" + Record(5),
       {1, 2, 3, 4, 5, 6, 7},
       6},
      {"a CR LF split by the host read", PlainRecordsUpTo(block + 1) + Record(4), ValuesOf(4), {}},
      {"a lone CR ending the host read", PlainRecordsUpTo(block + 1).substr(0, block) + Record(4), ValuesOf(4), {}},
      {"a Ctrl-Z after the last record", before + Record(4) + "\x1A" + Record(5), ValuesOf(4), {}},
      {"a Ctrl-Z hiding a failing record", before + "\x1A" + "1E39,2,3,4,5,6,7\r\n", ValuesOf(3), {}},
      {"a Ctrl-Z within a record", before + "1,2,3\x1A" + "4,5,6,7\r\n", {1, 2, 3, 34, 35, 36, 37}, 62},
      {"the end of the file without CR LF", before + "1,2,3,4,5,6,7", {1, 2, 3, 4, 5, 6, 7}, {}},
      {"an empty line at the end", before + "\r\n", {0, 32, 33, 34, 35, 36, 37}, 62},
      {"a lone LF", before + "1,2,3,4,5,6,7\n8,9,10,11,12,13\r\n" + Record(4), {43, 44, 45, 46, 47, 41, 42}, 62},
      {"a lone CR", before + "1,2,3,4,5,6,7\r8,9,10,11,12,13,14\r\n" + Record(4), ValuesOf(4), {}},
      {"a NUL in a field", before + kNulInAField + Record(4) + Record(5), ValuesOf(5), {}},
      {"a NUL in the last record", before + kNulInAField, {1, 2, 3, 98, 5, 6, 7}, {}},
      {"a tab in a field", before + "1,2,3,9\t8,5,6,7\r\n", {1, 2, 3, 98, 5, 6, 7}, {}},
      {"spaces around the fields", before + " 1 , 2,3 ,4  5,6,7 \r\n" + Record(4), ValuesOf(4), {}},
      {"an exponent", before + "1,2,1.5E2,4,5,6,7\r\n", {1, 2, 150, 4, 5, 6, 7}, {}},
      {"a type mark", before + "1,2,5%,4,5,6,7\r\n", {1, 2, 5, 4, 5, 6, 7}, {}},
      {"a type mark that does not fit", before + "1,2,1.5%,4,5,6,7\r\n" + Record(4), {1, 2, 33, 34, 35, 36, 37}, 13},
      {"signs and points", before + "+1,-2,.5,3.,+.,-,7\r\n", {1, -2, 0.5f, 3, 0, 0, 7}, {}},
      {"a record ending in a comma", before + "1,2,3,4,5,6,7,\r\n" + "2,3,4,5,6,7\r\n", {0, 2, 3, 4, 5, 6, 7}, {}},
      {"an eighth field", before + "1,2,3,4,5,6,7,8\r\n", {8, 2, 3, 4, 5, 6, 7}, 62},
      {"spaced records passed over", before + spaced + spaced + spaced + Record(4), ValuesOf(4), {}},
      {"spaced records, the last one", before + spaced + spaced, {1, 2, 3, 4, 5, 6, 7}, {}},
      {"exponents passed over", before + "1E37,2e-5,3D2,4d+0,5E,6e-,7\r\n" + Record(4), ValuesOf(4), {}},
      {"a failing record after one with an exponent",
       before + "1E37,22,23,24,25,26,27\r\n" + "1,2,1E39,4,5,6,7\r\n" + Record(4),
       {1, 2, 23, 24, 25, 26, 27},
       6},
      {"ampersand forms passed over", before + "&H10,&O17,&17,4,5,6,&HFFFF&\r\n" + Record(4), ValuesOf(4), {}},
      {"ampersand forms, the last record",
       before + "&H10,&O17,&17,4,5,6,&HFFFF&\r\n",
       {16, 15, 15, 4, 5, 6, 65535},
       {}},
      {"an ampersand form whose mark does not fit", before + "&H10000%,2,3,4,5,6,7\r\n" + Record(4), ValuesOf(3), 13},
      {"long digits after the point passed over",
       before + "1." + std::string(100, '5') + ",2,3,4,5,6,7\r\n" + Record(4),
       ValuesOf(4),
       {}},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Loaded fast = LoadWith(c.sp_contents, Skipping::kAllowed);
    const Loaded exact = LoadWith(c.sp_contents, Skipping::kNever);
    // Compares error, location and fields at once. The two checks below then hold the exact path
    // to the table, so a mistake that both paths share is caught as well.
    EXPECT_EQ(fast, exact);
    EXPECT_EQ(exact.error, c.error);
    EXPECT_EQ(exact.sp_bits, BitsOf(c.sp_fields));
  }
}

// The counts are bytes from the start of `bytes` that may be left unread because a later record
// overwrites their values.
struct SkipCase {
  const char* name;
  std::string bytes;
  // Never more than passed_over in these cases, since the plain scan gives up sooner. With a minus
  // sign and 38 digits before the point it sees 39 bytes and passes over nothing, where the whole
  // scan passes over 129.
  std::size_t plain_passed_over;  // by the scan for plain records alone, in each of its forms
  std::size_t passed_over;        // by the whole scan
};

// Skipping a record is right only if the one after it is certain to replace all seven fields
// without an error. So the last record is never counted: two records of 15 bytes give 15, and a
// follower that lacks its LF gives 0.
TEST(SupersededRecords, PassesOverOnlyRecordsThatAWholeSafeOneFollows) {
  const std::string record = "1,2,3,4,5,6,7\r\n";          // 15 bytes
  // The plain scan takes spaces beside a comma but not in place of one. Three of these give it 0
  // and the whole scan 44, while three of the padded records below give both 46.
  const std::string spaced = "  1 , 2,3 ,4  5,6,7 \r\n";   // 22 bytes
  const std::string padded = "  1 , 2,3 ,4  ,5,6,7 \r\n";  // 23 bytes
  // A doubtful record is refused even where it would load. 12.5E+36 is passed over because two
  // digits before the point and 36 make 38; 12.5E+37 makes 39 and is refused, although 1.25E38
  // still fits a Single. Several cases place the deciding field across byte 64, where a scan
  // working in chunks must carry its state over.
  const std::vector<SkipCase> cases{
      {"nothing", "", 0, 0},
      {"one record", record, 0, 0},
      {"two records", record + record, 15, 15},
      {"three records and a part", record + record + record + "1,2", 30, 30},
      {"the follower's LF not there", record + record.substr(0, 14), 0, 0},
      {"a field of 38 bytes", record + "1,2,3,4,5,6," + std::string(38, '7') + "\r\n", 15, 15},
      {"a field of 39 bytes", record + "1,2,3,4,5,6," + std::string(39, '7') + "\r\n" + record, 0, 0},
      {"a field of 38 bytes across a 64-byte chunk",
       record + record + record + "1,2,3," + std::string(38, '4') + ",5,6,7\r\n" + record, 97, 97},
      {"a field of 39 bytes across a 64-byte chunk",
       record + record + record + "1,2,3," + std::string(39, '4') + ",5,6,7\r\n" + record, 30, 30},
      {"38 digits before the point and many after",
       record + "1,2,3," + std::string(38, '4') + "." + std::string(60, '4') + ",5,6,7\r\n" + record, 128, 128},
      {"39 bytes before the point, a sign among them",
       record + "1,2,3,-" + std::string(38, '4') + "." + std::string(60, '4') + ",5,6,7\r\n" + record, 0, 129},
      {"empty fields", ",,,,,,\r\n,,,,,,,,,,,,,\r\n", 15, 15},
      {"a lone LF", record + "1,2,3,4,5,6,7\n" + record + record, 0, 0},
      {"a lone CR", record + "1,2,3,4,5,6,7\r" + record + record, 0, 0},
      {"spaces before a record", record + " " + record, 15, 15},
      {"spaces around fields", padded + padded + padded, 46, 46},
      {"spaces around fields and in place of a comma", spaced + spaced + spaced, 0, 44},
      {"spaces in place of a comma across a 64-byte chunk",
       record + record + record + "1,2,3," + std::string(11, ' ') + "4" + std::string(12, ' ') + "5,6,7\r\n" + record,
       30, 82},
      {"spaces and then a CR without its LF", record + "1,2,3,4,5,6,7 \r" + record + record, 0, 0},
      {"a tab", record + "\t" + record, 0, 0},
      {"a NUL", record + std::string(1, '\0') + record, 0, 0},
      {"an exponent", record + "1E2,2,3,4,5,6,7\r\n", 15, 15},
      {"exponents of one digit after zeros and signs", record + "1E,2e-,3D+0,4d-05,5E+09,6e000,7\r\n", 15, 15},
      {"an exponent after 29 decimal bytes", record + "-" + std::string(28, '1') + "E9,2,3,4,5,6,7\r\n", 15, 15},
      {"an exponent after 30", record + "-" + std::string(29, '1') + "E9,2,3,4,5,6,7\r\n", 0, 15},
      {"an exponent after 30 across a 64-byte chunk",
       record + record + record + "1,2,3,4,5," + std::string(30, '1') + "E0,7\r\n" + record, 30, 91},
      {"an exponent that keeps the value below 10^38", record + "12.5E+36,2,3,4,5,6,7\r\n", 0, 15},
      {"an exponent that may not", record + "12.5E+37,2,3,4,5,6,7\r\n", 0, 0},
      {"a negative exponent", record + "9e-999,2,3,4,5,6,7\r\n", 0, 15},
      {"an exponent of four digits", record + "9e-1000,2,3,4,5,6,7\r\n", 0, 0},
      {"an exponent of four digits, three of them zeros", record + "9e+0001,2,3,4,5,6,7\r\n", 15, 15},
      {"a point in an exponent", record + "9e1.5,2,3,4,5,6,7\r\n", 0, 0},
      {"a sign after an exponent's digit", record + "9e1-5,2,3,4,5,6,7\r\n", 0, 0},
      {"two exponent marks", record + "9e1e1,2,3,4,5,6,7\r\n", 0, 0},
      {"ampersand forms", record + "&HFFFF&,&o17,3,4,5,6,&777\r\n", 15, 15},
      {"ampersand forms with exponent marks and signs", record + "&HE5,&HDE-5,&+Ee,4,5,6,&\r\n", 15, 15},
      {"an ampersand after a number", record + "1&,2,3,4,5,6,7\r\n", 0, 0},
      {"an ampersand form across a 64-byte chunk",
       record + record + record + "1,2,3,4,5,6,&H" + std::string(40, 'E') + "\r\n" + record, 101, 101},
      {"a letter that no ampersand form holds", record + "H1,2,3,4,5,6,7\r\n", 0, 0},
      {"an ampersand form with a percent sign", record + "&HFFFF%,2,3,4,5,6,7\r\n", 0, 0},
      {"a type mark", record + "1%,2,3,4,5,6,7\r\n", 0, 0},
      {"a byte from 0x80 on", record + "\xB9,2,3,4,5,6,7\r\n", 0, 0},
      {"a record ending in a comma", record + "1,2,3,4,5,6,7," + "\r\n2,3,4,5,6,7\r\n" + record, 44, 44},
  };
  for (const SkipCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each form of the scan is held to the same count, so none may pass over more or fewer bytes
    // than another; the message names the form that differs.
    for (const seqio::PlainScan scan : seqio::PlainScansHere()) {
      EXPECT_EQ(seqio::SupersededPlainRecordsLength(c.bytes, 7, scan), c.plain_passed_over)
          << "form " << static_cast<int>(scan);
    }
    // The 7 is the number of fields in a record, as in the call above.
    EXPECT_EQ(seqio::SupersededRecordsLength(c.bytes, 7), c.passed_over);
  }
}

// A field with its terminator in the buffered bytes is cut and converted there; at
// the end of the file it is cut a byte at a time. Both must read alike.
TEST(FieldReading, AFieldCutFromTheBlockReadsAsOneCutByteByByte) {
  // Besides numbers, the list holds text that is no number, type marks, ampersand forms and values
  // too large, since errors must agree too. The fields filled with tabs are 255, 256 and 255 bytes
  // long and the last one is 258, so lengths on both sides of 255 are read in both ways.
  const std::vector<std::string> fields{
      "98.50",
      "-7.25",
      "+3",
      ".",
      "+",
      "000123.4500",
      "19940615",
      "1.2.3",
      "12abc",
      "n/a",
      "1.2E2",
      "1E39",
      "1E400",
      "1.2d+2",
      "9\t8",
      "\t\t5",
      "5%",
      "1.5%",
      "5!",
      "2147483648&",
      "&H1F",
      "&HFFFF&",
      "&O17",
      "&H10000%",
      "\"98.5\"",
      Nines(38),
      Nines(39),
      Nines(300),
      "1" + std::string(253, '\t') + "2",
      "1" + std::string(254, '\t') + "2",
      "1.5" + std::string(251, '\t') + "%",
      "&H" + std::string(255, '0') + "1",
  };
  for (const std::string& field : fields) {
    // Cut to 40 characters because some fields run to 300.
    SCOPED_TRACE("field: " + field.substr(0, 40));
    // Nothing follows the field here, so it ends with the file. This outcome is the yardstick for
    // each terminator below.
    const testing_host::FieldOutcome at_end = testing_host::ReadFirstField(field);
    // The last two check that spaces are not taken into the field, whether a comma follows them or
    // the next field does.
    for (const char* terminator : {",", "\r\n", " ,", "   5"}) {
      SCOPED_TRACE(terminator);
      const testing_host::FieldOutcome in_block = testing_host::ReadFirstField(field + terminator);
      EXPECT_EQ(in_block.error, at_end.error);
      // Must come before the values are read: it leaves the test when only one side has a value,
      // so that neither optional is dereferenced while empty.
      ASSERT_EQ(in_block.value.has_value(), at_end.value.has_value());
      // When both reads failed there is no value to compare, and the equal error numbers are the
      // whole check.
      if (at_end.value) {
        // Compared as bits, so that a difference in the last place or in the sign of zero counts.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(*in_block.value), std::bit_cast<std::uint32_t>(*at_end.value));
      }
    }
  }
}

}  // namespace
