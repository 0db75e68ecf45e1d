/*
 * Checks where numbers land on the screen and in the output stream, and where the cursor is left.
 * A free-form item moves whole to the next line when it does not fit, while a pattern item is
 * written where the cursor stands and wraps in the middle. The fixture reads the console's memory
 * back cell by cell; the last test has no display and compares the bytes sent instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "testing/fake_host.h"

namespace {

using console::Console;
using console::Ending;

// A console on the screen route of a fake host.
class NumberPlacement : public ::testing::Test {
 protected:
  // Reads within one row and does not wrap, so a wrapped item needs one call for each row.
  std::string Cells(int row, int first_column, int count) const {
    std::string text;
    for (int column = first_column; column < first_column + count; ++column) {
      text += static_cast<char>(console_.memory().At(row, column).code);
    }
    return text;
  }
  // Column 81 stands for a full row whose wrap is still pending: the last cell is written, but the
  // cursor has not yet gone to the next row.
  void ExpectCursor(int row, int column) const {
    EXPECT_EQ(console_.screen().row(), row);
    EXPECT_EQ(console_.screen().column(), column);
  }

  // Must stay declared before console_, whose initializer takes addresses and references from it.
  testing_host::FakeHost host_;
  Console console_{console::Routes{host_.standard_double, &host_.display_double, nullptr}};
};

TEST_F(NumberPlacement, AFreeFormItemMovesWholeToTheNextLineWhenItAndItsSpaceDoNotFit) {
  struct Case {
    int column;
    float value;
    int item_row;  // the item is written from column 1 of row 4 when it moves
    int item_column;
    const char* item;
    int cursor_row;
    int cursor_column;
  };
  const Case cases[] = {
      // " 940615" and its space are 8 cells; 7 are left from column 74.
      {74, 940615, 4, 1, " 940615 ", 4, 9},
      {73, 940615, 3, 73, " 940615 ", 3, 81},
      {78, -0.0f, 3, 78, " 0 ", 3, 81},
      {79, -0.0f, 4, 1, " 0 ", 4, 4},
      {1, 19940615.0f, 3, 1, " 1.994062E+07 ", 3, 15},
      {68, 19940615.0f, 4, 1, " 1.994062E+07 ", 4, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "column " << c.column << ", " << c.item);
    console_.ClearScreen();
    console_.MoveCursor(3, c.column);
    console_.WriteNumber(c.value, Ending::kNone);
    EXPECT_EQ(Cells(c.item_row, c.item_column, static_cast<int>(std::string(c.item).size())), c.item);
    ExpectCursor(c.cursor_row, c.cursor_column);
    if (c.item_row == 4) {
      // The cells from the start column to column 80 must still be blank, 7 of them for column 74.
      // This shows that the fit is decided before the first cell is written.
      EXPECT_EQ(Cells(3, c.column, 81 - c.column), std::string(81 - c.column, ' ')) << "written before moving";
    }
  }
}

TEST_F(NumberPlacement, APatternItemIsNotMovedAndWrapsCellByCell) {
  console_.MoveCursor(3, 78);
  console_.WriteNumberPattern(0.985f, "#.####", Ending::kNone);
  EXPECT_EQ(Cells(3, 78, 3), "0.9");
  // "0.9850" puts three characters in columns 78 to 80 and three on the next row. The fourth cell
  // read here is the blank under the cursor.
  EXPECT_EQ(Cells(4, 1, 4), "850 ");
  ExpectCursor(4, 4);
}

TEST_F(NumberPlacement, APatternItemThatEndsInTheLastColumnLeavesThePendingWrap) {
  console_.MoveCursor(3, 75);
  console_.WriteNumberPattern(-0.00004f, "#.####", Ending::kNone);
  EXPECT_EQ(Cells(3, 75, 6), "-.0000");
  ExpectCursor(3, 81);
}

TEST_F(NumberPlacement, NumbersOfAStatementFollowEachOtherWithPlainSpacesBetween) {
  console_.MoveCursor(5, 1);
  console_.WriteNumberPattern(0.985f, "#.####", Ending::kNone);
  console_.WriteSpaces(2);
  console_.WriteNumberPattern(-0.00004f, "#.####", Ending::kNone);
  console_.WriteNumberPattern(-0.0f, "#.####", Ending::kNone);
  console_.WriteNumber(-0.0f, Ending::kNone);
  console_.WriteNumber(10.5f, Ending::kEndOfLine);
  // The 29 cells are 6 for 0.9850, 2 spaces, 6 for -.0000, 6 for 0.0000, 3 for " 0 " and 6 for "
  // 10.5 ". Pattern items add no space of their own, so two of them touch.
  EXPECT_EQ(Cells(5, 1, 29), "0.9850  -.00000.0000 0  10.5 ");
  ExpectCursor(6, 1);
}

TEST(NumberPlacementOnStandardOutput, ItemsAreBytesAndTheLineFitUsesTheOutputColumn) {
  testing_host::FakeHost host;
  Console console(console::Routes{host.standard_double, nullptr, nullptr});
  console.WriteNumber(15, Ending::kNone);
  console.WriteNumberPattern(4.5635f, "#.####", Ending::kEndOfLine);
  console.WriteText(std::string(73, 'x'));
  console.WriteNumber(940615, Ending::kNone);  // 8 bytes, 7 columns left
  console.WriteNumberPattern(99999, "#.####", Ending::kNone);
  console.Flush();
  // After 73 characters the 8-byte item does not fit, so a line end goes out before it. 99999 is
  // too wide for one integer position and is written in full behind a %.
  EXPECT_EQ(host.standard_double.output, " 15 4.5635\r\n" + std::string(73, 'x') + "\r\n 940615 %99999.0000");
}

}  // namespace
