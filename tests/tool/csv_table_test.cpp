// Tables of comma-separated values: what a spreadsheet writes is read cell by
// cell, a misplaced or unclosed quote is refused at its row, and a text is
// written so that it reads back the same.
#include "tool/csv_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ParseCase {
  std::string name;
  std::string bytes;
  // The cells expected, row by row; an empty row stands for an empty line, which differs from a
  // row holding one empty cell.
  std::vector<CsvRow> rows;
};

class CsvParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CsvParse, ReadsEachRowAndCell) {
  std::vector<CsvRow> rows;
  int faultRow = 0;
  // Ends the case when the text is refused, so that rows are compared only after a successful
  // parse.
  ASSERT_TRUE(ParseCsv(GetParam().bytes, rows, faultRow));
  EXPECT_EQ(rows, GetParam().rows);
}

// A line end closes a row and opens no further one, so "a,b\r\nc,d" and the same text with a last
// "\r\n" both give two rows. The byte order mark is a literal of its own because a hex escape
// takes in every hex digit after it: the "a" would otherwise become part of \xBF.
INSTANTIATE_TEST_SUITE_P(
    CsvTable, CsvParse,
    ::testing::Values(ParseCase{"CrLf", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
                      ParseCase{"Lf", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
                      ParseCase{"Cr", "a,b\rc,d\r", {{"a", "b"}, {"c", "d"}}},
                      ParseCase{"NoLastLineEnd", "a,b\r\nc,d", {{"a", "b"}, {"c", "d"}}},
                      ParseCase{"ByteOrderMark",
                                "\xEF\xBB\xBF"
                                "a,b\r\n",
                                {{"a", "b"}}},
                      ParseCase{"QuotedCells",
                                "\"a,1\",\"say \"\"hi\"\"\",\"two\r\nlines\"\r\n",
                                {{"a,1", "say \"hi\"", "two\r\nlines"}}},
                      ParseCase{"EmptyCells", "a,,\r\n,,\r\n\"\",x\r\n", {{"a", "", ""}, {"", "", ""}, {"", "x"}}},
                      ParseCase{"BlanksBelongToTheirCell", " a , b \r\n\" c \",d\r\n", {{" a ", " b "}, {" c ", "d"}}},
                      // An empty line is a row without cells: the rows after it keep their numbers.
                      ParseCase{"EmptyLines", "a\r\n\r\nb\r\n\nc\n", {{"a"}, {}, {"b"}, {}, {"c"}}}),
    [](const ::testing::TestParamInfo<ParseCase>& row) { return row.param.name; });

struct FaultCase {
  std::string name;
  std::string bytes;
  // Counted from 1, as a reader of the file counts its rows.
  int faultRow;
};

class CsvFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(CsvFault, RefusesAMisplacedQuoteAtItsRow) {
  std::vector<CsvRow> rows;
  int faultRow = 0;
  EXPECT_FALSE(ParseCsv(GetParam().bytes, rows, faultRow));
  EXPECT_EQ(faultRow, GetParam().faultRow);
}

// An unclosed quote takes in all that follows it, line ends included, yet the row reported is the
// one where it opens: 2 in QuoteNotClosed, although the text runs on to a third line.
INSTANTIATE_TEST_SUITE_P(CsvTable, CsvFault,
                         ::testing::Values(FaultCase{"QuoteInsideAPlainCell", "a,b\r\nc,d\"e\r\n", 2},
                                           FaultCase{"TextAfterTheClosingQuote", "a\r\nb\r\n\"c\"d,e\r\n", 3},
                                           FaultCase{"QuoteNotClosed", "a,b\r\n\"c,d\r\ne,f\r\n", 2}),
                         [](const ::testing::TestParamInfo<FaultCase>& row) { return row.param.name; });

TEST(CsvTable, AWrittenRowReadsBackTheSameCells) {
  const std::vector<std::string> cells = {"plain", "a,b", "say \"hi\"", " blanks ", "", "two\r\nlines"};
  const std::string line = CsvLine(cells);
  // Quotes go round the cells with a comma, a quote or a line end; the one with outer blanks and
  // the empty one are written as they are.
  EXPECT_EQ(line, "plain,\"a,b\",\"say \"\"hi\"\"\", blanks ,,\"two\r\nlines\"\r\n");
  std::vector<CsvRow> rows;
  int faultRow = 0;
  ASSERT_TRUE(ParseCsv(line, rows, faultRow));
  // The line end inside the quoted last cell must not split the row in two.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], cells);
}

}  // namespace
