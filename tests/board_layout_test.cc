#include <gtest/gtest.h>

#include <string>

#include "board/board_driver.h"
#include "frame/program.h"
#include "support/child_process.h"
#include "support/screen_text.h"
#include "testing/fake_host.h"

namespace {

const std::string kRecord = "941230,456.35,457.00,455.10,456.20,1000,2000\r\n";

// The whole program on the fake host's screen and keyboard, with six series
// files. The keyboard has no key: the program ends at the quit wait, and the
// display keeps the board as drawn.
struct BoardRun {
  BoardRun() {
    host.standard_double.output_is_terminal = true;
    host.standard_double.input_is_terminal = true;
    for (const char* name : {"SP", "TS", "TB", "TR", "ED", "MB"}) Set(name, kRecord);
  }
  void Set(const std::string& series, const std::string& contents) {
    host.files_double.files["C:\\" + series + ".ASC"] = contents;
  }
  void Run() { frame::RunProgram(host, board::RunEntry); }
  // A row without its trailing blanks.
  std::string Row(int row) const {
    std::string text = testing_host::RowText(Memory(), row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  const host::DisplayMemory& Memory() const { return *host.display_double.shown; }
  testing_host::FakeHost host;
};

TEST(BoardLayout, EveryRowInItsColoursOnBlack) {
  BoardRun run;
  run.Set("ED", "941229,0.9615,0.9620,0.9610,0.9612,10,20\r\n");
  run.Run();
  EXPECT_EQ(run.Row(4), "                           Vantrel Quote DOOR Ver. 2.2");
  EXPECT_EQ(run.Row(5), std::string(27, ' ') + std::string(27, '\xC4'));
  EXPECT_EQ(run.Row(7), "                       INDEX/INTEREST RATE LATEST ENTRIES");
  EXPECT_EQ(run.Row(8), std::string(23, ' ') + std::string(34, '\xC4'));
  EXPECT_EQ(run.Row(11), "        COMMODITY      SP500    TNOTE    TBILL    TBOND    EURO      MUNI");
  EXPECT_EQ(run.Row(12), std::string(8, ' ') + std::string(66, '\xC4'));
  EXPECT_EQ(run.Row(13), "        OPEN          4.5635   4.5635   4.5635   4.5635   4.5635    0.9615");
  EXPECT_EQ(run.Row(14), "        HIGH          4.5700   4.5700   4.5700   4.5700   4.5700    0.9620");
  EXPECT_EQ(run.Row(15), "        LOW           4.5510   4.5510   4.5510   4.5510   4.5510    0.9610");
  EXPECT_EQ(run.Row(16), "        CLOSE         4.5620   4.5620   4.5620   4.5620   4.5620    0.9612");
  EXPECT_EQ(run.Row(17), "        DATE          941230   941230   941230   941230   941229    941230");
  EXPECT_EQ(run.Row(20), "                                      <Q>uit");
  for (const int row : {1, 2, 3, 6, 9, 10, 18, 19, 21, 22, 23, 24, 25}) EXPECT_EQ(run.Row(row), "") << "row " << row;

  const auto attribute = [&](int row, int column) { return run.Memory().At(row, column).attribute; };
  EXPECT_EQ(attribute(1, 1), 10);  // cleared in light green
  EXPECT_EQ(attribute(4, 28), 10);
  EXPECT_EQ(attribute(5, 54), 10);
  EXPECT_EQ(attribute(7, 24), 9);
  EXPECT_EQ(attribute(8, 57), 9);
  EXPECT_EQ(attribute(11, 9), 12);
  EXPECT_EQ(attribute(12, 74), 12);
  for (int row = 13; row <= 17; ++row) EXPECT_EQ(attribute(row, 74), 14) << "row " << row;
  EXPECT_EQ(attribute(20, 39), 15);
  EXPECT_EQ(attribute(25, 80), 10);
}

TEST(BoardLayout, APriceThatOverflowsThePatternPushesItsRowAndWraps) {
  BoardRun run;
  // Opens of 1500 scale to 15, two columns wider than the pattern each.
  for (const char* name : {"SP", "TS", "TB", "TR", "ED", "MB"}) run.Set(name, "941230,1500,4,4,4,1,1\r\n");
  run.Run();
  EXPECT_EQ(run.Row(13), "        OPEN          %15.0000   %15.0000   %15.0000   %15.0000   %15.0000    %1");
  EXPECT_EQ(run.Row(14), "5.0000");
  EXPECT_EQ(run.Row(15), "        HIGH          0.0400   0.0400   0.0400   0.0400   0.0400    0.0400");
  EXPECT_EQ(run.Row(18), "        DATE          941230   941230   941230   941230   941230    941230");
}

TEST(BoardLayout, AnEmptyFileShowsZeroPricesAndAShortDate) {
  BoardRun run;
  run.Set("SP", "");
  run.Run();
  EXPECT_EQ(run.Row(13), "        OPEN          0.0000   4.5635   4.5635   4.5635   4.5635    4.5635");
  EXPECT_EQ(run.Row(17), "        DATE          0   941230   941230   941230   941230    941230");
}

TEST(BoardLayout, AnEightDigitDateThatNoLongerFitsStartsANewLine) {
  BoardRun run;
  run.Set("SP", "19940615,1,1,1,1,1,1\r\n");
  run.Set("TB", "19940615,1,1,1,1,1,1\r\n");
  run.Set("TR", "19940615,1,1,1,1,1,1\r\n");
  run.Run();
  // The ED item would end past column 80: the line ends first, and only then the item is shown.
  EXPECT_EQ(run.Row(17), "        DATE          1.994062E+07   941230   1.994062E+07   1.994062E+07");
  EXPECT_EQ(run.Row(18), " 941230    941230");
}

TEST(BoardLayout, AMissingFirstFileShowsTheReportBelowTheRestingCursor) {
  BoardRun run;
  run.host.files_double.files.erase("C:\\SP.ASC");
  run.host.keyboard_double.keys = {'x'};
  run.Run();
  EXPECT_TRUE(run.Row(13).starts_with("File not found in module QTBOARD  at address 2C4E:")) << run.Row(13);
  EXPECT_EQ(run.Row(14), "");
  EXPECT_EQ(run.Row(15), "Hit any key to return to system");
  for (const int row : {4, 11, 17, 20}) EXPECT_EQ(run.Row(row), "") << "row " << row;
  EXPECT_TRUE(run.host.keyboard_double.keys.empty());
}

TEST(BoardLayout, TheSampleDataGoesToStandardOutputByteForByte) {
  const std::string rule27(27, '\xC4'), rule34(34, '\xC4'), rule66(66, '\xC4');
  const std::string expected =
      "\r\n\r\n\r\n"
      "                           Vantrel Quote DOOR Ver. 2.2\r\n" +
      rule27 + "\r\n" + "                       INDEX/INTEREST RATE LATEST ENTRIES\r\n" + rule34 + "\r\n" +
      "\r\n\r\n"
      "        COMMODITY      SP500    TNOTE    TBILL    TBOND    EURO      MUNI\r\n" +
      rule66 + "\r\n" +
      "        OPEN          4.3977   1.1072   0.9837   0.9645   0.9146    0.9381\r\n"
      "        HIGH          4.4007   1.1087   0.9852   0.9764   0.9151    0.9382\r\n"
      "        LOW           4.3719   1.1045   0.9829   0.9625   0.9139    0.9379\r\n"
      "        CLOSE         4.3825   1.1076   0.9850   0.9761   0.9139    0.9380\r\n"
      "        DATE          941230   941230   941230   941230   941230    941230 \r\n"
      "\r\n\r\n\r\n"
      "                                      <Q>uit\r\n"
      "                                      <Q>uit\r\n";
  const auto result = testing_host::RunProgram("xq", QTBOARD_SOURCE_DIR "/examples");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.output, expected);
}

}  // namespace
