#pragma once
// The check of a play's assessment against a simulation of its own model:
// per commodity the analytic probabilities, moments and fractiles of the
// report beside the simulated ones with their 95 % intervals, a flag on
// every analytic fractile that lies outside its interval by more than the
// tolerance, and a mark on every probability, mean and standard deviation
// (exact in the model) that lies outside its 99.9 % interval.
#include <array>
#include <cstdint>
#include <ostream>
#include <string>

#include "common/commodity.h"
#include "montecarlo/check_values.h"
#include "montecarlo/play_simulation.h"
#include "play/engine/assessment_records.h"

// The play potential given at least one accumulation of the commodity (the
// "(B)" potential) and the unconditional one.
struct CommodityCheck {
  CheckedValue numMean, numSD;  // the commodity's number of accumulations, given the play
  CheckedPotential conditional, unconditional;
};

struct CheckReport {
  std::string fileName;
  std::string playName;
  char unitsCode = '1';
  CheckOptions options;
  std::array<CommodityCheck, CommodityCount> commodities;
  int flaggedCount = 0;  // fractiles
  int markedCount = 0;   // exact values
};

// Compares the assessed play (after CommoditySetup and AssessCommodities) with
// its simulated trials, with curves the simulated unconditional exceedance
// curves too, on jobs threads (the numbers do not depend on them). A
// commodity whose potentials repeat the order of another's (OrderingOf)
// takes its order statistics from that one's.
void CompareWithAssessment(const PlayInput& play, const CommodityResults& results, const std::vector<PlayTrial>& trials,
                           double tolerance, bool curves, int jobs, CheckReport& report);

// The whole check of an assessed play: the play as AssessPlayInput left it
// (scaled to its subplay) and its results are simulated and compared;
// fileName names the play in the report. A model guard of the simulation
// ends through FatalError.
void CheckAssessedPlay(const std::string& fileName, const PlayInput& play, const CommodityResults& results,
                       const CheckOptions& options, CheckReport& report);

// The report as a text table (the names with their control characters in a
// visible form, as on standard error), and as JSON (texts as UTF-8).
void WriteCheckText(std::ostream& out, const CheckReport& report);
void WriteCheckJson(std::ostream& out, const CheckReport& report);
