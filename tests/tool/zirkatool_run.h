#pragma once
// zirkatool run in the test's process: its exit code and what it wrote, with
// the report's date fixed, in a fresh folder; and the files of the golden
// aggregation.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "aggregation/agg_test_files.h"
#include "support/test_support.h"
#include "tool/tool_runs.h"

// 2026-03-05 09:05:07 UTC, the test console's clock.
constexpr const char* TestConsoleEpoch = "1772701507";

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
