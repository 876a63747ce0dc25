/*
 * Turns assessment results into the rows of the study's summary. PlayResultCurves and
 * AggregateResultCurves bring both kinds of result into one record and set its role, by which
 * StudySummary then orders the rows.
 */
#include "pictures/study_summary.h"

#include "aggregation/engine/aggregate_components.h"
#include "play/engine/play_assessment.h"

namespace {

SummaryFigures FiguresOf(const ComponentBlock& block) {
  // Filled by position, so the order must match SummaryFigures: fractiles 0, 2 and 4 are F95, F50
  // and F05.
  return {block.Prob, block.Mean, block.Fractiles[0], block.Fractiles[2], block.Fractiles[4]};
}

SummaryRow RowOf(const SummaryInput& input, std::size_t index) {
  SummaryRow row;
  row.Input = index;
  row.File = input.File;
  row.Anchor = input.Anchor;
  row.Name = input.Results.Name;
  row.Aggregate = input.Results.Role == CurveRole::Aggregate;
  row.UnitsCode = input.Results.UnitsCode;
  // i is the summary's column, while Blocks is indexed by the commodity itself.
  for (std::size_t i = 0; i < SummaryCommodities.size(); ++i)
    row.Figures[i] = FiguresOf(input.Results.Blocks[SummaryCommodities[i]]);
  return row;
}

}  // namespace

std::vector<SummaryRow> StudySummary(const std::vector<SummaryInput>& inputs) {
  std::vector<SummaryRow> rows;
  // Two passes keep the input order within each group: an aggregate followed by a play gives rows
  // with Input 1, then 0.
  for (bool aggregates : {false, true})
    for (std::size_t i = 0; i < inputs.size(); ++i)
      if ((inputs[i].Results.Role == CurveRole::Aggregate) == aggregates) rows.push_back(RowOf(inputs[i], i));
  return rows;
}

AggFileCurves PlayResultCurves(const std::string& path, const PlayInput& entered, const CommodityResults& results) {
  AggFileCurves curves{path, entered.PlayName.str(), entered.UnitsCode, {}, CurveRole::Play};
  for (int k = 0; k < CommodityCount; ++k) PlayResultBlock(results[k], curves.Blocks[k]);
  return curves;
}

AggFileCurves AggregateResultCurves(const std::string& path, const AggregateRecord& depAggregate,
                                    const AggregateRecord& indepAggregate) {
  // The name and units come from depAggregate alone; indepAggregate serves only the blocks.
  AggFileCurves curves{path, depAggregate.AggregationName.str(), depAggregate.UnitsCode, {}, CurveRole::Aggregate};
  for (int k = 0; k < CommodityCount; ++k) AggregateResultBlock(depAggregate, indepAggregate, k, curves.Blocks[k]);
  return curves;
}
