#pragma once
// zirkatool plot: the exceedance curves of aggregation data files, read as the
// aggregation reads its components.
#include <string>

#include "pictures/exceedance_curve.h"

// One aggregation data file, read and checked as the aggregation reads a
// component (a failed check ends through FatalError, a missing file too).
AggFileCurves ReadAggFileCurves(const std::string& hostPath);
