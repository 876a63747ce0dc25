// The pages of the aggregation report: six component blocks to a page, and
// the aggregate's block after the last component block on the same page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aggregation/agg_test_files.h"
#include "aggregation/entry/aggregation_run.h"
#include "support/test_console.h"
#include "support/test_support.h"

namespace {

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(AggregationPages, AggregateBlockFollowsTheLastComponentBlockWhateverTheCount) {
  struct Case {
    int components;
    std::size_t componentPageBreaks;  // a new page before blocks 7, 13, ...
  } cases[] = {{1, 0}, {6, 0}, {7, 1}, {12, 1}, {13, 2}};
  for (const Case& c : cases) {
    TempFolder folder;
    std::vector<std::string> names;
    for (int i = 1; i <= c.components; ++i) {
      names.push_back("PLAY" + std::to_string(i) + ".AGG");
      folder.WriteFile(names.back(), FixtureBytes(i % 2 ? "aggregation/NORTH.AGG" : "aggregation/SOUTH.AGG"));
    }
    folder.WriteFile("MANY.CTL", ControlFileText("P", "MANY", "0.5", names));
    TestConsole console;
    console.Type("1\r0");
    const ProgramEnd end = RunUntilEnd([] { RunAggregation("MANY.CTL"); });
    ASSERT_EQ(end.kind, EndKind::Normal) << c.components << ": " << end.message;
    const std::string report = folder.ReadFile("MANY.AGL");
    const std::size_t resources = report.find("\fE S T I M A T E D");
    ASSERT_NE(resources, std::string::npos) << c.components;
    const std::string components = report.substr(0, resources);
    EXPECT_EQ(Count(components, "\f"), c.componentPageBreaks) << c.components;
    // Every page break starts the two heading lines.
    EXPECT_EQ(Count(components, "\fComponent    "), c.componentPageBreaks) << c.components;
    // The last component's block (its file name row, then its last rows and
    // the empty line) runs straight into the aggregate's rule.
    const std::string lastName = "(" + names.back() + ")";
    const std::size_t lastBlock = components.rfind(lastName);
    ASSERT_NE(lastBlock, std::string::npos) << c.components;
    const std::size_t rule = components.find(std::string(132, '-'));
    ASSERT_NE(rule, std::string::npos) << c.components;
    EXPECT_GT(rule, lastBlock) << c.components;
    EXPECT_EQ(components.find('\f', lastBlock), std::string::npos) << c.components;
    // The rule comes three rows (NGL of both gases, total NGL) and an empty line after the file name row.
    const std::string between = components.substr(lastBlock, rule - lastBlock);
    EXPECT_EQ(Count(between, "\r\n"), 5u) << c.components;
    EXPECT_EQ(between.substr(between.size() - 4), "\r\n\r\n") << c.components;
  }
}

}  // namespace
