#pragma once
// The play data file: the tag, then one value per line in the order that
// WalkPlayFile gives. The editor's loader and writer (on the PlayRecord of
// texts) and the assessment's reader (on the PlayInput of numbers) all walk
// this one order; the two records name their members alike.

// The groups of lines a reader tells apart: each has its own messages.
enum class PlayItem {
  ProbSource,
  ProbTiming,
  ProbMigration,
  ProbFacies,
  ProbCondHC,
  ProbGas,
  OilSize,
  GasSize,
  OilDepth,
  GasDepth,
  GasOilRatio,
  NglNaRatio,
  NglAdRatio,
  OilCutoff,
  GasCutoff,
};

// Calls the visitor for each group of lines of the play data file, in file
// order, with the members of the record that the lines hold:
//   Tag()                          line 1
//   UnitsCode(code)                line 2
//   Text(text)                     lines 3 to 7: evaluator, play name, date, province name and number
//   Probability(value, item)       lines 8 to 13
//   SizeRow(seven, item)           lines 14 to 20 (oil), 21 to 27 (gas): F100 .. F0
//   DepthRow(f100, f50, f0, item)  lines 28 to 30 (oil), 31 to 33 (gas)
//   CountRow(seven)                lines 34 to 40: the conditional number of accumulations
//   Parameter(value, item)         lines 41 to 43: the gas/oil ratio, the NGL ratios (nonassociated gas first)
//   SubplayPercent(value)          line 44
//   Parameter(value, item)         lines 45 and 46: the oil and gas cutoffs
template <class Record, class Visitor>
void WalkPlayFile(Record& play, Visitor& visit) {
  visit.Tag();
  visit.UnitsCode(play.UnitsCode);
  visit.Text(play.Evaluator);
  visit.Text(play.PlayName);
  visit.Text(play.AssessDate);
  visit.Text(play.ProvinceName);
  visit.Text(play.ProvinceNumber);
  visit.Probability(play.ProbSource, PlayItem::ProbSource);
  visit.Probability(play.ProbTiming, PlayItem::ProbTiming);
  visit.Probability(play.ProbMigration, PlayItem::ProbMigration);
  visit.Probability(play.ProbFacies, PlayItem::ProbFacies);
  visit.Probability(play.ProbCondHC, PlayItem::ProbCondHC);
  visit.Probability(play.ProbGas, PlayItem::ProbGas);
  visit.SizeRow(play.OilSize, PlayItem::OilSize);
  visit.SizeRow(play.GasSize, PlayItem::GasSize);
  visit.DepthRow(play.OilDepthF100, play.OilDepthF50, play.OilDepthF0, PlayItem::OilDepth);
  visit.DepthRow(play.GasDepthF100, play.GasDepthF50, play.GasDepthF0, PlayItem::GasDepth);
  visit.CountRow(play.NumAccum);
  visit.Parameter(play.GasOilRatio, PlayItem::GasOilRatio);
  visit.Parameter(play.NglNaRatio, PlayItem::NglNaRatio);
  visit.Parameter(play.NglAdRatio, PlayItem::NglAdRatio);
  visit.SubplayPercent(play.SubplayPct);
  visit.Parameter(play.OilCutoff, PlayItem::OilCutoff);
  visit.Parameter(play.GasCutoff, PlayItem::GasCutoff);
}
