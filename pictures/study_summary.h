#pragma once
// The study's summary: one row per play and aggregate with the probability,
// mean, F95, F50 and F05 of the unconditional potential of oil, total gas and
// total NGL, in the units of the files; the plays first, then the
// aggregates, each in the order given. The page shows it as a table and as
// a range chart per commodity, zirkatool summary as CSV or JSON: both from
// the records of StudySummary.
#include <array>
#include <string>
#include <vector>

#include "aggregation/engine/aggregate_records.h"
#include "common/commodity.h"
#include "pictures/exceedance_curve.h"
#include "play/engine/assessment_records.h"

// The commodities of the summary, in its columns' order.
constexpr std::array<Commodity, 3> SummaryCommodities = {Oil, TotalGas, TotalNgl};

// A commodity's unconditional potential as its aggregation data file's block holds it.
struct SummaryFigures {
  double Probability = 0, Mean = 0, F95 = 0, F50 = 0, F05 = 0;
};

struct SummaryRow {
  std::size_t Input = 0;  // its index among the inputs
  std::string File;       // the input as given
  std::string Anchor;     // the id of its section on the page, empty for none
  std::string Name;       // the play or aggregation name
  bool Aggregate = false;
  char UnitsCode = '1';
  std::array<SummaryFigures, SummaryCommodities.size()> Figures{};  // by SummaryCommodities
};

// One input of a summary: how it is named, where its section is, and its
// results as an aggregation data file of it holds them (its role tells an
// aggregate from a play).
struct SummaryInput {
  std::string File;
  std::string Anchor;
  AggFileCurves Results;
};

// The rows: the plays, then the aggregates, each in the order of the inputs.
std::vector<SummaryRow> StudySummary(const std::vector<SummaryInput>& inputs);

// A play's results as its aggregation data file holds them (a play).
AggFileCurves PlayResultCurves(const std::string& path, const PlayInput& entered, const CommodityResults& results);
// An aggregation's results as its aggregation data file holds them (an aggregate).
AggFileCurves AggregateResultCurves(const std::string& path, const AggregateRecord& depAggregate,
                                    const AggregateRecord& indepAggregate);
