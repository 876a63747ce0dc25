#pragma once
// zirkatool run in the test's process: its exit code and what it wrote, with
// the report's date fixed, in a fresh folder; and the files of the golden
// aggregation.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "aggregation/agg_test_files.h"
#include "support/test_support.h"
#include "tool/zirkatool_cli.h"

// 2026-03-05 09:05:07 UTC, the test console's clock.
constexpr const char* TestConsoleEpoch = "1772701507";

struct ToolRun {
  int code;
  std::string out, err;
};

// zirkatool with the arguments, its standard output into out.
inline int ZirkatoolInto(std::ostream& out, std::ostream& err, std::vector<std::string> args) {
  args.insert(args.begin(), "zirkatool");
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  return RunZirkatool(static_cast<int>(argv.size()), argv.data(), out, err, false);
}

inline ToolRun Zirkatool(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = ZirkatoolInto(out, err, args);
  return {code, out.str(), err.str()};
}

// Every test runs with the report's date and time fixed to the test console's.
class ZirkatoolTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("SOURCE_DATE_EPOCH", TestConsoleEpoch, 1); }
  void TearDown() override { unsetenv("SOURCE_DATE_EPOCH"); }
  TempFolder folder;
};

// The two plays and the control file that aggregates them with dependency 0.5.
inline void WriteBasin(const TempFolder& folder) {
  folder.WriteFile("NORTH.AGG", FixtureBytes("aggregation/NORTH.AGG"));
  folder.WriteFile("SOUTH.AGG", FixtureBytes("aggregation/SOUTH.AGG"));
  folder.WriteFile("BASIN.CTL",
                   ControlFileText("BASIN STUDY 1991", "NORTH AND SOUTH PLAYS", "0.5", {"NORTH.AGG", "SOUTH.AGG"}));
}
