#pragma once
// The range charts of a study's summary, one <svg> per commodity of the
// summary (and per units code among its rows): a horizontal bar per play and
// aggregate from its F95 to its F05 on a logarithmic axis in the files'
// units, its mean a diamond on the bar; the plays ordered by mean, the
// largest on top, then the aggregates apart under a rule, ordered the same
// way. A bar whose F95 is 0 starts at the axis's left end, below its F05,
// marked there; a row whose F05 is 0 (present with a probability below 0.05)
// has no bar, its mean's diamond with its probability beside it; a row
// without the commodity says "not present". Each name links to its section.
// The charts hold no style sheet: the page holds RangeChartStyleSheet() once.
#include <ostream>
#include <string>
#include <vector>

#include "pictures/study_summary.h"

void WriteRangeCharts(const std::vector<SummaryRow>& rows, std::ostream& out);

// The CSS of the charts' classes.
std::string RangeChartStyleSheet();
