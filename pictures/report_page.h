#pragma once
// One self-contained HTML page (inline CSS and SVG, nothing fetched) for
// plays and aggregations, drawn from the records it is given: the
// identification, a play's inputs, the results of the seven commodities as
// the reports print them, the exceedance panels and an aggregation's
// components, and a simulation's curves and flags beside them. Prints one
// play a page and reads at phone width.
#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "aggregation/engine/aggregate_records.h"
#include "common/clock_reading.h"
#include "common/commodity.h"
#include "pictures/exceedance_curve.h"
#include "pictures/study_summary.h"
#include "play/engine/assessment_records.h"
#include "play/engine/play_tornado.h"

// An analytic fractile that a simulation flags: the potential it belongs to
// (a play's (B) or unconditional potential; an aggregation's at the
// dependency of one of its cases), beside the simulated value and its 95 %
// interval.
struct FlaggedFractile {
  Commodity Which = Oil;  // the commodity
  bool Conditional = false;
  std::optional<double> Dependency;  // an aggregation's case: 0, 1 or the blend's
  int Fractile = 0;                  // 0 .. 4: F95 .. F05
  double Analytic = 0, Simulated = 0, Low = 0, High = 0;
  std::optional<double> Outside;  // how far outside its interval, as a share of its value; none for a value of 0
};

// A simulation beside a section's analytic results: its trials, seed and
// tolerance, the simulated unconditional curves, the flagged fractiles and
// the number of exact values marked, and for an aggregation between the
// bounds the model simulated at its dependency, in words.
struct PageCheck {
  std::int64_t Trials = 0;
  std::uint64_t Seed = 0;
  double TolerancePercent = 0;  // per cent of an analytic fractile by which it may lie outside its interval
  std::array<std::vector<CurvePoint>, CommodityCount> Curves;  // by Commodity, by decreasing P
  int FlaggedCount = 0;
  std::vector<FlaggedFractile> Flagged;
  int MarkedCount = 0;  // means, standard deviations and probabilities outside their 99.9 % intervals
  std::string Model;    // empty for a play, or an aggregation at either bound
};

// A value of an aggregate simulated through correlations between its
// components, with its 95 % interval (none for a value that is exact),
// beside the blend at the control file's degree of dependency.
struct SimulatedRow {
  std::string Label;
  double Value = 0, Low = 0, High = 0, Blend = 0;
  bool Exact = false;
  bool Probability = false;  // shown as a probability
};

// An aggregate through correlations in place of the blend by the degree of
// dependency: the model in words, notes (a repaired matrix), the
// correlations used as a table of texts, and per commodity its simulated
// values beside the blend at the control file's dependency.
struct PageCorrelation {
  std::string Model;
  std::vector<std::string> Notes;
  std::vector<std::string> Header;
  std::vector<std::vector<std::string>> Rows;
  double Dependency = 0;
  std::array<std::vector<SimulatedRow>, CommodityCount> Values;
};

// What the whole page shares: its title, the date of its making (none
// printed without one), the run number (none when empty) and whether the
// panels mark P90, P50 and P10 as well.
struct PageSettings {
  std::string Title = "Resource assessment";
  std::optional<ClockReading> MadeAt;
  std::string RunNumber;
  bool MarkP90P50P10 = false;
  std::string SectionId;  // the id of the section being written, which the summary links to; none when empty
};

// The head (up to the date of making and the run) and the end. The head
// holds the page's one style sheet, the panels' and range charts' included.
void WritePageHead(const PageSettings& page, std::ostream& out);
void WritePageEnd(std::ostream& out);

// The study's summary that opens a page of several inputs: a table of the
// rows (the plays, then the aggregates), each name linking to its section,
// with the figures as the sections print them, and the range charts.
void WriteSummarySection(const std::vector<SummaryRow>& rows, std::ostream& out);

// A play data file's section: its inputs as entered (before the commodity
// setup scaled them) and its results; with a sensitivity, a part "What
// drives this play": the variance's parts, the settings and the tornado.
void WritePlaySection(const PageSettings& page, const std::string& fileName, const PlayInput& entered,
                      const CommodityResults& results, const std::optional<PageCheck>& check,
                      const std::optional<PlaySensitivity>& sensitivity, std::ostream& out);
// An aggregation data file's section, as written; checked, it says that it
// holds no model to simulate.
void WriteAggFileSection(const PageSettings& page, const AggFileCurves& file, bool checked, std::ostream& out);
// An aggregation control file's section: its components (by the names the
// control file gives them) and their aggregate; with a correlation, the
// aggregate through it, its correlations and its simulated values beside
// the blend.
void WriteAggregationSection(const PageSettings& page, const std::string& fileName,
                             const std::vector<std::string>& componentNames,
                             const std::vector<ComponentData>& components, const AggregateRecord& depAggregate,
                             const AggregateRecord& indepAggregate, const std::optional<PageCheck>& check,
                             std::ostream& out, const PageCorrelation* correlation = nullptr);
