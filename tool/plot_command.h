#pragma once
// zirkatool plot: the exceedance curves of aggregation data files, read as the
// aggregation reads its components.
#include <string>

#include "pictures/exceedance_curve.h"

namespace CLI {
class App;
}

// One aggregation data file, read and checked as the aggregation reads a
// component (a failed check ends through FatalError, a missing file too). A
// file that an aggregation wrote (its numbers of an aggregate's digits) is an
// aggregate, any other a play.
AggFileCurves ReadAggFileCurves(const std::string& hostPath);

// The flag --p90-p50-p10 of plot and report: P90 and P10 marked too.
void AddPMarksOption(CLI::App& command, bool& mark);
