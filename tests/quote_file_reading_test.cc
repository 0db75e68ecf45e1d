/*
 * Checks how the bytes of a quote file become number fields and how numbered channels behave from
 * opening to closing. Whole file contents go through ReadRecords, and both the fields gathered and
 * the error that stopped the reading are compared. The fixture tests drive the channels directly
 * over fake files: OpenInput first, then BeginRead to choose the channel, then ReadNumberField for
 * its fields. The fake's counts of reads and open files show what reached the host.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/run_time_error.h"
#include "seqio/channels.h"
#include "support/channel_reading.h"
#include "testing/fake_host.h"

namespace {

using testing_host::ReadingOutcome;
using testing_host::ReadRecords;

const std::string kLine = "940615,98.50,98.75,98.25,98.60,1234,5678";
const std::vector<float> kRecord{940615.0f, 98.5f, 98.75f, 98.25f, 98.6f, 1234.0f, 5678.0f};

// Takes the first list by value and extends that copy, so shared constants such as kRecord stay as
// they are.
std::vector<float> Join(std::vector<float> first, const std::vector<float>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

struct FileCase {
  const char* name;
  std::string contents;
  // Holds the fields read before any error together with the error number; an empty error means
  // the reading ended properly at the end of the file.
  ReadingOutcome expected;
};

TEST(QuoteFileReading, CutsRecordsOfSevenFieldsFromWholeFiles) {
  // A record is seven fields, and a new one is begun as long as the file is not at its end. With
  // eight fields, the eighth opens a second record whose next field finds nothing, hence 8 fields
  // and error 62. Spaces after a record also start another one, while an empty line gives it a
  // first field of 0. A lone LF does not end a field but is dropped from it, so 7, LF, 8 reads as
  // 78. A number too large stops with error 6 and is not stored.
  const std::vector<FileCase> cases{
      {"one record", kLine + "\r\n", {kRecord, {}}},
      {"many records, the last one kept last",
       "1,2,3,4,5,6,7\r\n" + kLine + "\r\n",
       {Join({1, 2, 3, 4, 5, 6, 7}, kRecord), {}}},
      {"a space after each comma", "940615, 98.50, 98.75, 98.25, 98.60, 1234, 5678\r\n", {kRecord, {}}},
      {"spaces before the commas", "940615 ,98.50  ,98.75 ,98.25 ,98.60 ,1234 ,5678\r\n", {kRecord, {}}},
      {"single spaces for commas", "940615 98.50 98.75 98.25 98.60 1234 5678\r\n", {kRecord, {}}},
      {"a space before the line end", "940615 98.50 98.75 98.25 98.60 1234 5678   \r\n", {kRecord, {}}},
      {"no final line end", kLine, {kRecord, {}}},
      {"a Ctrl-Z after the record", kLine + "\r\n\x1A" + "garbage\r\n", {kRecord, {}}},
      {"a Ctrl-Z right after the last field", kLine + "\x1A", {kRecord, {}}},
      {"a Ctrl-Z mid-file hides the rest",
       kLine + "\r\n\x1A"
               "1,2,3,4,5,6,7\r\n",
       {kRecord, {}}},
      {"an empty line after the record", kLine + "\r\n\r\n", {Join(kRecord, {0}), 62}},
      {"spaces after the record", kLine + "\r\n    ", {kRecord, 62}},
      {"a line of spaces after the record", kLine + "\r\n    \r\n", {Join(kRecord, {0}), 62}},
      {"six fields only",
       "940615,98.50,98.75,98.25,98.60,1234\r\n",
       {{940615.0f, 98.5f, 98.75f, 98.25f, 98.6f, 1234.0f}, 62}},
      {"eight fields: the eighth starts the next record", "1,2,3,4,5,6,7,8\r\n", {{1, 2, 3, 4, 5, 6, 7, 8}, 62}},
      {"a trailing comma makes an empty field", "1,2,3,4,5,6,7,\r\n", {{1, 2, 3, 4, 5, 6, 7, 0}, 62}},
      {"a thousands separator splits a number", "1,234,3,4,5,6,7\r\n", {{1, 234, 3, 4, 5, 6, 7}, {}}},
      {"LF-only line ends keep the LF inside the field", "1,2,3,4,5,6,7\n8,9\n", {{1, 2, 3, 4, 5, 6, 78, 9}, 62}},
      {"a CR after an LF stays inside the field", "1,2,3,4,5,6,7\n\r8,9", {{1, 2, 3, 4, 5, 6, 78, 9}, 62}},
      {"CR-only line ends",
       "1,2,3,4,5,6,7\r8,9,10,11,12,13,14\r",
       {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, {}}},
      {"a field that is not a number reads 0",
       "940615,n/a,98.75,98.25,98.60,1234,5678\r\n",
       {{940615.0f, 0, 98.75f, 98.25f, 98.6f, 1234.0f, 5678.0f}, {}}},
      {"an empty file", "", {{}, {}}},
      {"a Ctrl-Z as the first byte",
       "\x1A"
       "1,2,3,4,5,6,7\r\n",
       {{}, {}}},
      {"a number too large", "1,2,1E39,4,5,6,7\r\n", {{1, 2}, 6}},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ReadingOutcome outcome = ReadRecords(c.contents);
    EXPECT_EQ(outcome.fields, c.expected.fields);
    // The fields alone would not do: a proper end and error 62 can come with the same ones, as
    // when spaces follow the record.
    EXPECT_EQ(outcome.error, c.expected.error);
  }
}

TEST(QuoteFileReading, ServesFieldsAcrossHostReads) {
  // The first field ends at the last byte of the first host read; the put-back of
  // the next field's first byte falls at the start of the second.
  const std::size_t host_read = seqio::ReadBlock::kHostReadSize;
  // Puts the 1 at host_read - 3 and two spaces after it, so that the 2 is the first byte of the
  // second host read.
  std::string contents(host_read - 3, ' ');
  contents += "1  2,3,4,5,6,7\r\n";
  ASSERT_EQ(contents[host_read], '2');
  // Three blocks of spaces make the search for the next field run through several host reads
  // before it meets the record.
  contents += std::string(3 * host_read, ' ') + kLine + "\r\n";
  EXPECT_EQ(ReadRecords(contents), (ReadingOutcome{Join({1, 2, 3, 4, 5, 6, 7}, kRecord), {}}));
}

class ChannelsTest : public testing::Test {
 protected:
  // Runs the action and gives the number of the run-time error it throws, or 0 if it throws none.
  // Other exceptions pass through and fail the test.
  int ErrorOf(const std::function<void()>& action) {
    try {
      action();
    } catch (const base::RunTimeError& error) {
      return error.number;
    }
    return 0;
  }

  // Declared before the channels, which use it, so it is built first and destroyed last.
  testing_host::FakeFiles files_;
  seqio::Channels channels_{files_};
};

TEST_F(ChannelsTest, AtTheEndAsksTheHostNoMore) {
  files_.files["C:\\A.ASC"] = "1";
  channels_.OpenInput("A.ASC", 1);
  EXPECT_FALSE(channels_.AtEndOfFile(1));
  channels_.BeginRead(1);
  EXPECT_EQ(channels_.ReadNumberField(), 1.0f);
  channels_.EndRead();
  EXPECT_TRUE(channels_.AtEndOfFile(1));
  // Counted after the end has been met once. From here neither further end tests nor a failing
  // read may raise it.
  const int reads = files_.host_reads;
  EXPECT_TRUE(channels_.AtEndOfFile(1));
  EXPECT_TRUE(channels_.AtEndOfFile(1));
  EXPECT_EQ(files_.host_reads, reads);
  channels_.BeginRead(1);
  EXPECT_EQ(ErrorOf([&] { channels_.ReadNumberField(); }), 62);
  EXPECT_EQ(files_.host_reads, reads);
}

// Testing for the end has to look ahead at a byte, which must then still be there for the next
// field. The test between 7 and 8 also leaves the read statement open, since 8 is read without
// another BeginRead.
TEST_F(ChannelsTest, AtEndOfFileLeavesTheNextByteToBeRead) {
  files_.files["C:\\A.ASC"] = "7,8";
  channels_.OpenInput("A.ASC", 1);
  EXPECT_FALSE(channels_.AtEndOfFile(1));
  EXPECT_FALSE(channels_.AtEndOfFile(1));
  channels_.BeginRead(1);
  EXPECT_EQ(channels_.ReadNumberField(), 7.0f);
  EXPECT_FALSE(channels_.AtEndOfFile(1));
  EXPECT_EQ(channels_.ReadNumberField(), 8.0f);
  EXPECT_TRUE(channels_.AtEndOfFile(1));
}

TEST_F(ChannelsTest, ChannelsReadTheirFilesIndependently) {
  files_.files["C:\\A.ASC"] = "1,2";
  channels_.OpenInput("A.ASC", 1);
  // 255 is the highest channel number taken, as 256 is refused below. The lower-case name finds
  // the same file.
  channels_.OpenInput("a.asc", 255);
  channels_.BeginRead(1);
  EXPECT_EQ(channels_.ReadNumberField(), 1.0f);
  channels_.BeginRead(255);
  EXPECT_EQ(channels_.ReadNumberField(), 1.0f);
  EXPECT_EQ(channels_.ReadNumberField(), 2.0f);
  // BeginRead goes back to channel 1 where that channel stopped, after its first field, though
  // channel 255 has read to the end meanwhile.
  channels_.BeginRead(1);
  EXPECT_EQ(channels_.ReadNumberField(), 2.0f);
}

TEST_F(ChannelsTest, CloseFileClosesTheListedOrEveryChannel) {
  files_.files["C:\\A.ASC"] = "1,2";
  channels_.OpenInput("A.ASC", 1);
  channels_.OpenInput("A.ASC", 2);
  channels_.OpenInput("A.ASC", 3);
  const std::vector<int> listed{2, 9, 0, 300};  // the ones not open are passed over
  // Of the list only 2 is open, so the three open files become two; the other numbers raise no
  // error, not even those outside the range.
  channels_.CloseFile(listed);
  EXPECT_EQ(files_.open_count(), 2);
  EXPECT_EQ(ErrorOf([&] { channels_.AtEndOfFile(2); }), 52);
  // An empty list stands for all channels, not for none.
  channels_.CloseFile({});
  EXPECT_EQ(files_.open_count(), 0);
  EXPECT_EQ(ErrorOf([&] { channels_.BeginRead(1); }), 52);
  // A closed channel can be opened again, from the start of the file.
  channels_.OpenInput("A.ASC", 1);
  channels_.BeginRead(1);
  EXPECT_EQ(channels_.ReadNumberField(), 1.0f);
}

// Closing channel 2 ends the read statement begun on channel 1, although channel 1 itself stays
// open. A field can be read again only after a new BeginRead.
TEST_F(ChannelsTest, CloseFileEndsTheReadStatement) {
  files_.files["C:\\A.ASC"] = "1,2";
  channels_.OpenInput("A.ASC", 1);
  channels_.OpenInput("A.ASC", 2);
  channels_.BeginRead(1);
  channels_.CloseFile(std::vector<int>{2});
  EXPECT_EQ(ErrorOf([&] { channels_.ReadNumberField(); }), 52);
}

TEST_F(ChannelsTest, ChannelNumbersOutsideTheRangeOrClosedAreRefused) {
  files_.files["C:\\A.ASC"] = "1";
  // The first four lie outside 1 to 255; 7 lies within but was not opened. Both kinds give error
  // 52.
  for (const int channel : {0, -1, 256, 32767, 7}) {
    SCOPED_TRACE(channel);
    EXPECT_EQ(ErrorOf([&] { channels_.AtEndOfFile(channel); }), 52);
    EXPECT_EQ(ErrorOf([&] { channels_.BeginRead(channel); }), 52);
  }
}

TEST_F(ChannelsTest, HostFailuresOfReadAndClose) {
  files_.files["C:\\A.ASC"] = "1";
  // Only reading fails: the file still opens, and the error 75 comes with the first call that
  // needs a byte.
  files_.failing_reads.insert("C:\\A.ASC");
  channels_.OpenInput("A.ASC", 1);
  EXPECT_EQ(ErrorOf([&] { channels_.AtEndOfFile(1); }), 75);
  files_.closes_fail = true;
  EXPECT_EQ(ErrorOf([&] { channels_.CloseFile({}); }), 75);
  // Released all the same: the channel is closed.
  EXPECT_EQ(ErrorOf([&] { channels_.AtEndOfFile(1); }), 52);
}

}  // namespace
