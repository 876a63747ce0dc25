// The correlation file: a matrix or groups read for the components of a
// control file, and every refusal with its row and column.
#include "tool/correlation_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

// Gives one line for each refusal, "row:column: message", in the order of the list, so that a
// single comparison checks the number, the places and the wording together. No refusals give an
// empty text, which is what the tests of accepted tables expect; when such a comparison fails,
// gtest prints the refusals themselves.
std::string Refusals(const std::vector<CorrelationRefusal>& refusals) {
  std::string text;
  for (const CorrelationRefusal& r : refusals)
    text += std::to_string(r.Row) + ":" + std::to_string(r.Column) + ": " + r.Message + "\n";
  return text;
}

// The names of the control file; the file names them in other cases, with
// the other slash, in another order, a matrix given by its lower triangle
// with words and blanks, its diagonal left empty.
TEST(ParseCorrelationTable, ReadsAMatrixByItsLowerTriangle) {
  TempFolder folder;  // the DOS names of the components complete in it
  const std::vector<std::string> names = {"plays\\north.agg", "plays\\south.agg", "plays\\east.agg"};
  CorrelationInput input;
  std::vector<CorrelationRefusal> refusals;
  ParseCorrelationTable(
      ",plays\\north.agg,PLAYS/SOUTH.AGG,Plays\\East.agg\r\n"
      "plays\\east.agg,-0.25, low ,\r\n"
      "PLAYS/NORTH.AGG,,,\r\n"
      "plays/south.agg, High ,1,\r\n",
      names, input, refusals);
  EXPECT_EQ(Refusals(refusals), "");
  EXPECT_FALSE(input.InGroups);
  // Rows and columns follow names (north, south, east), not the order of the file's rows. North
  // with south is High = 0.9 from the south row; north with east is -0.25 and south with east is
  // low = 0.3, both from the east row. Each value must also fill the mirrored cell, which the file
  // leaves blank.
  const CorrelationMatrix expected = {{1, 0.9, -0.25}, {0.9, 1, 0.3}, {-0.25, 0.3, 1}};
  EXPECT_EQ(input.Matrix, expected);
}

// Two groups, one component in none (an empty group), one not listed: the
// pairs of a group correlated with its correlation, all others 0.
TEST(ParseCorrelationTable, ReadsGroups) {
  TempFolder folder;
  const std::vector<std::string> names = {"A.AGG", "B.AGG", "C.AGG", "D.AGG", "E.AGG", "F.AGG"};
  CorrelationInput input;
  std::vector<CorrelationRefusal> refusals;
  // The rows of a group need not stand together or be spelt alike: b.agg joins A.AGG although it
  // writes CHARGE and 0.50, and low agrees with the 0.3 of the other seal row. The correlations of
  // one group are thus compared by value, not by spelling.
  ParseCorrelationTable(
      "Component,Group,Correlation\n"
      "A.AGG,charge,0.5\n"
      "D.AGG,seal,low\n"
      "\n"
      "C.AGG,,\n"
      "b.agg,CHARGE,0.50\n"
      "E.AGG,seal,0.3\n",
      names, input, refusals);
  EXPECT_EQ(Refusals(refusals), "");
  EXPECT_TRUE(input.InGroups);
  // Stops the test on a wrong count, because the lines below index both groups.
  ASSERT_EQ(input.Groups.size(), 2u);
  // A group keeps the spelling of its first row, and the groups come in the order in which the
  // file first names them.
  EXPECT_EQ(input.Groups[0].Name, "charge");
  EXPECT_EQ(input.Groups[0].Correlation, 0.5);
  // Members are positions in names, counted from 0: A.AGG is 0 and B.AGG is 1, although the row of
  // D.AGG stands between theirs.
  EXPECT_EQ(input.Groups[0].Members, (std::vector<std::size_t>{0, 1}));
  EXPECT_EQ(input.Groups[1].Name, "seal");
  EXPECT_EQ(input.Groups[1].Correlation, 0.3);
  EXPECT_EQ(input.Groups[1].Members, (std::vector<std::size_t>{3, 4}));
  // Begins with no correlation at all, then sets the diagonal and each group's pair on both sides
  // of it. C.AGG (2) and F.AGG (5) keep nothing but their diagonal 1, so an empty group and a
  // component left out come to the same.
  CorrelationMatrix expected(6, std::vector<double>(6, 0));
  for (std::size_t i = 0; i < 6; ++i) expected[i][i] = 1;
  expected[0][1] = expected[1][0] = 0.5;
  expected[3][4] = expected[4][3] = 0.3;
  EXPECT_EQ(input.Matrix, expected);
}

struct RefusedTable {
  // Ends the name of the generated test, so gtest needs it unique within the table and without
  // blanks or punctuation.
  const char* name;
  std::string text;
  std::string refusal;  // one of the refusals: "ROW:COLUMN: message"
};

class RefusedCorrelationTable : public testing::TestWithParam<RefusedTable> {};

// Row 1 of most matrix cases. Column 1 holds the row names, so the values of A.AGG stand in column
// 2 and those of C.AGG in column 4.
const std::string Header = ",A.AGG,B.AGG,C.AGG\n";

TEST_P(RefusedCorrelationTable, NamesTheRowAndColumn) {
  TempFolder folder;
  CorrelationInput input;
  std::vector<CorrelationRefusal> refusals;
  ParseCorrelationTable(GetParam().text, {"A.AGG", "B.AGG", "C.AGG"}, input, refusals);
  // Searches for the refusal instead of comparing the whole text, since one table may earn
  // several: the ColumnTwice table also lacks a column for C.AGG and has no rows. The line end
  // added to the search makes the message match to its last character.
  EXPECT_NE(Refusals(refusals).find(GetParam().refusal + "\n"), std::string::npos) << Refusals(refusals);
}

// Rows and columns count from 1 with the header as row 1: in OutOfRange the 1.5 is the first value
// of the second component row, hence 3:2. A 0 stands where no single cell or row is to blame, as
// 1:0 for a column missing from the header, or 0:0 for a pair without a value. A conflict is
// reported at the later place and its message names the earlier one.
INSTANTIATE_TEST_SUITE_P(
    Correlations, RefusedCorrelationTable,
    testing::Values(
        RefusedTable{"OutOfRange", Header + "A.AGG,1,0.5,0\nB.AGG,1.5,1,0\nC.AGG,0,0,1\n",
                     "3:2: Correlation 1.5 lies outside -1 to 1"},
        RefusedTable{"NotANumber", Header + "A.AGG,1,,\nB.AGG,strong,1,\nC.AGG,0,0,1\n",
                     "3:2: Not a correlation: \"strong\" (a number from -1 to 1, high, medium or low)"},
        RefusedTable{"NotSymmetric", Header + "A.AGG,1,0.5,0\nB.AGG,0.4,1,0\nC.AGG,0,0,1\n",
                     "3:2: Not symmetric: the correlation of \"A.AGG\" and \"B.AGG\" differs from that on row 2, "
                     "column 3"},
        RefusedTable{"Diagonal", Header + "A.AGG,0.9,,\nB.AGG,0,1,\nC.AGG,0,0,1\n",
                     "2:2: The diagonal holds 1, not 0.9"},
        RefusedTable{"NoPair", Header + "A.AGG,1,,\nB.AGG,,1,\nC.AGG,0,0,1\n",
                     "0:0: No correlation of \"A.AGG\" and \"B.AGG\" in either of their cells"},
        RefusedTable{"UnknownColumn", ",A.AGG,B.AGG,D.AGG\nA.AGG,1\nB.AGG,0,1\n",
                     "1:4: \"D.AGG\" is no component of the control file"},
        RefusedTable{"MissingColumn", ",A.AGG,B.AGG\nA.AGG,1\nB.AGG,0,1\nC.AGG,0,0\n",
                     "1:0: No column for the component \"C.AGG\""},
        RefusedTable{"ColumnTwice", ",A.AGG,B.AGG,a.agg\n", "1:4: \"A.AGG\" heads two columns"},
        RefusedTable{"RowTwice", Header + "A.AGG,1\nB.AGG,0,1\nC.AGG,0,0,1\nB.AGG,0,1,0\n",
                     "5:1: \"B.AGG\" has a row already: row 3"},
        RefusedTable{"MissingRow", Header + "A.AGG,1\nB.AGG,0,1\n", "0:0: No row for the component \"C.AGG\""},
        RefusedTable{"BeyondTheHeader", Header + "A.AGG,1,,,0.5\n", "2:5: A cell beyond the header's columns"},
        RefusedTable{"NoName", Header + ",1,0,0\n", "2:1: No component named"},
        RefusedTable{"Quote", Header + "A.AGG,1,0\"5\n",
                     "2:0: A quote out of place: not a table of "
                     "comma-separated values"},
        RefusedTable{"Empty", "\n\n", "0:0: An empty file: no header row"},
        RefusedTable{"GroupTwice", "component,group,correlation\nA.AGG,g,0.5\nA.AGG,h,0.5\n",
                     "3:1: \"A.AGG\" is listed on row 2 already"},
        RefusedTable{"CorrelationWithoutGroup", "component,group,correlation\nA.AGG,,0.5\n",
                     "2:3: A correlation without a group"},
        RefusedTable{"GroupWithoutCorrelation", "component,group,correlation\nA.AGG,g,\n",
                     "2:3: No correlation for the group \"g\""},
        RefusedTable{"GroupOfTwoCorrelations", "component,group,correlation\nA.AGG,g,0.5\nB.AGG,G,medium\n",
                     "3:3: The group \"G\" has the correlation medium here and another on row 2"},
        RefusedTable{"GroupOutOfRange", "component,group,correlation\nA.AGG,g,-2\n",
                     "2:3: Correlation -2 lies outside -1 to 1"},
        RefusedTable{"GroupUnknownComponent", "component,group,correlation\nX.AGG,g,0.5\n",
                     "2:1: \"X.AGG\" is no component of the control file"},
        RefusedTable{"GroupBeyondItsColumns", "component,group,correlation\nA.AGG,g,0.5,extra\n",
                     "2:4: A cell beyond the header's columns"}),
    [](const testing::TestParamInfo<RefusedTable>& p) { return std::string(p.param.name); });

// A control file that lists one file twice: the correlations cannot tell
// its two entries apart, so naming it is refused; a group file may leave it
// out (both entries then independent).
TEST(ParseCorrelationTable, RefusesAComponentListedTwiceInTheControlFile) {
  TempFolder folder;
  const std::vector<std::string> names = {"A.AGG", "B.AGG", "a.agg"};
  CorrelationInput input;
  std::vector<CorrelationRefusal> refusals;
  ParseCorrelationTable("component,group,correlation\nA.AGG,g,0.5\nB.AGG,g,0.5\n", names, input, refusals);
  // Compares the whole text: the row of B.AGG, which the control file lists once, must add no
  // refusal.
  EXPECT_EQ(Refusals(refusals),
            "2:1: \"A.AGG\" is listed 2 times in the control file: its correlations cannot be told apart\n");
  // Uses the same input and refusals again on purpose: the empty text expected below holds only if
  // a call drops the refusals left by the one before it.
  ParseCorrelationTable("component,group,correlation\nB.AGG,g,0.5\n", names, input, refusals);
  EXPECT_EQ(Refusals(refusals), "");
}

}  // namespace
