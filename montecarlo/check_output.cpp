// The check report's two forms: a text table for reading and JSON for scripts.
#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "common/commodity.h"
#include "common/numeric/visible_text.h"
#include "montecarlo/aggregation_check.h"
#include "montecarlo/play_check.h"

namespace {

using Json = nlohmann::ordered_json;

// "F95" .. "F05" as the text table heads them; "f95" .. "f05" as the JSON keys them.
std::string Fractile(std::size_t j, const char* letter = "F") {
  // Wrapping the padding in std::string turns the + into a join of text, where two plain character
  // pointers could not be added. The zero keeps every name two digits wide: 5 gives F05, 95 gives
  // F95.
  const int p = ReportedPercents[j];
  return letter + std::string(p < 10 ? "0" : "") + std::to_string(p);
}

std::string Number(double x) {
  char text[32];
  // Six significant digits, right-aligned in 13 columns: 1234567 prints as 1.23457e+06. Even
  // -1.23457e-308 is just 13 characters, so finite numbers never push the columns apart.
  std::snprintf(text, sizeof text, "%13.6g", x);
  return text;
}

// How far a flagged fractile lies outside its interval, as a share of itself.
std::string Outside(const CheckedValue& v) {
  if (!v.flagged) return "";
  const std::optional<double> share = OutsideShare(v.analytic, v.simulated.interval);
  // Without a share to give, the row still says that the fractile is outside.
  if (!share) return "  * outside";
  char text[48];
  // The share is a fraction, so 0.034 prints as 3.4 %.
  std::snprintf(text, sizeof text, "  * %.1f %% outside", 100 * *share);
  return text;
}

// What follows a row: a flagged fractile's distance, an exact value's mark,
// what a bound or an interpolated value is.
std::string Remark(const CheckedValue& v) {
  // The kind decides which verdict is read: flagged for a fractile, marked for an exact value or a
  // bound, neither for the rest. A bound has a remark even when unmarked, so that nobody reads its
  // distance from the simulated value as an error.
  switch (v.kind) {
    case ValueKind::Fractile: return v.flagged ? Outside(v) : "";
    case ValueKind::Exact: return v.marked ? "  ! outside 99.9 %" : "";
    case ValueKind::UpperBound: return v.marked ? "  ! upper bound below 99.9 %" : "  (upper bound)";
    case ValueKind::Interpolated: return "  (interpolated)";
    default: return "  (not estimated)";
  }
}

// These words go into the JSON as "kind", so changing one changes what scripts must match.
const char* KindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::Fractile: return "fractile";
    case ValueKind::Exact: return "exact";
    case ValueKind::UpperBound: return "upper bound";
    case ValueKind::Interpolated: return "interpolated";
    default: return "not estimated";
  }
}

void Row(std::ostream& out, const std::string& label, const CheckedValue& v) {
  char text[40];
  // Two spaces, 26 for the label and 13 for the number end the analytic column at 41, where the
  // word Analytic in Heading ends too (33 + 8). Change the widths in both places together.
  std::snprintf(text, sizeof text, "  %-26s", label.c_str());
  out << text << Number(v.analytic) << Number(v.simulated.value) << "  " << Number(v.simulated.interval.low) << " -"
      << Number(v.simulated.interval.high) << Remark(v) << '\n';
}

// The probability row only when it has a label.
void PotentialRows(std::ostream& out, const std::string& name, const std::string& probLabel,
                   const CheckedPotential& p) {
  if (!probLabel.empty()) Row(out, probLabel, p.probability);
  Row(out, name + " mean", p.mean);
  Row(out, name + " std. dev.", p.sd);
  // The index j names the fractile through ReportedPercents and picks its value here, so both must
  // keep the same order.
  for (std::size_t j = 0; j < p.fractiles.size(); ++j) Row(out, name + " " + Fractile(j), p.fractiles[j]);
}

Json Value(const CheckedValue& v) {
  // The library takes a braced list of pairs that each begin with a string as an object. A number
  // that is not finite becomes null when dumped, while the text table prints it as nan or inf.
  Json j = {{"analytic", v.analytic},
            {"simulated", v.simulated.value},
            {"low", v.simulated.interval.low},
            {"high", v.simulated.interval.high}};
  // A fractile is judged by its flag alone, so it ends here without the wide interval, "kind" or
  // "marked"; a script must not expect those keys under "fractiles".
  if (v.kind == ValueKind::Fractile) {
    j["flagged"] = v.flagged;
    return j;
  }
  j["wide_low"] = v.simulated.wide.low;
  j["wide_high"] = v.simulated.wide.high;
  j["kind"] = KindName(v.kind);
  j["marked"] = v.marked;
  return j;
}

Json Potential(const CheckedPotential& p) {
  // Starting from an object keeps this {} rather than null should there be no fractiles.
  Json fractiles = Json::object();
  for (std::size_t j = 0; j < p.fractiles.size(); ++j) fractiles[Fractile(j, "f")] = Value(p.fractiles[j]);
  return {{"trials", p.sampleSize},
          {"probability", Value(p.probability)},
          {"mean", Value(p.mean)},
          {"sd", Value(p.sd)},
          {"fractiles", fractiles}};
}

void Options(std::ostream& out, const CheckOptions& options) {
  char tolerance[32];
  // The tolerance is held in percent and shown as such; CheckAggregatedComponents divides it by
  // 100 before comparing.
  std::snprintf(tolerance, sizeof tolerance, "%g", options.tolerancePercent);
  out << options.trials << " trials, seed " << options.seed << ". * marks an analytic fractile "
      << "outside the simulated 95 % interval\nby more than " << tolerance << " % of its value; ! marks a mean, "
      << "standard deviation or probability,\nwhich the analytic model gives exactly, outside the simulated 99.9 % "
      << "interval.\n";
}

void Heading(std::ostream& out, const std::string& title) {
  // The min keeps the unsigned subtraction from wrapping to a huge count for a title longer than
  // 33. "Independent (D = 0)" has 19 characters and gets 14 spaces.
  out << title << std::string(33 - std::min<std::size_t>(title.size(), 33), ' ')
      << "Analytic    Simulated          95 % interval\n";
}

void Counts(std::ostream& out, int flags, int marks) {
  out << '\n'
      << flags << (flags == 1 ? " fractile" : " fractiles") << " flagged.\n"
      << marks << (marks == 1 ? " exact value" : " exact values") << " marked.\n";
}

// The text of a dependency for the headings: 0.5, 0.25.
std::string DependencyText(double d) {
  char text[32];
  // At most six significant digits: 0.1234567 reads 0.123457 here, while the JSON's "dependency"
  // is written from the number itself.
  std::snprintf(text, sizeof text, "%g", d);
  return text;
}

void CaseRows(std::ostream& out, const std::string& title, const DependencyCheck& c) {
  Heading(out, title);
  PotentialRows(out, "Cond.", "Prob.", c.conditional);
  // The empty label drops the second probability row: CompareWithSample gives both potentials the
  // same probability, and MarksOf counts its mark once, so the rows shown agree with the total.
  PotentialRows(out, "Uncond", "", c.unconditional);
}

Json Case(const DependencyCheck& c) {
  // Both potentials carry the probability here, unlike in the text, so adding up the "marked"
  // values of a case can exceed its part of the total.
  return {{"conditional", Potential(c.conditional)}, {"unconditional", Potential(c.unconditional)}};
}

Json CommodityHead(int k, char unitsCode) {
  return {{"commodity", std::string(CommodityTable[k].Key)},
          {"label", std::string(CommodityTable[k].Label)},
          {"units", std::string(QuantityUnits(k, unitsCode))}};
}

Json OptionsJson(const CheckOptions& options, int flags, int marks) {
  // The number of jobs is left out because it does not change the simulated trials.
  return {{"trials", options.trials},
          {"seed", options.seed},
          {"tolerance_percent", options.tolerancePercent},
          {"flagged", flags},
          {"marked", marks}};
}

// The heading of the case at the file's dependency: the model simulated there.
std::string BlendTitle(const AggregationCheckReport& report) {
  const std::string d = DependencyText(report.dependency);
  return report.options.model == DependenceModel::GaussianCopula ? "Gaussian copula (rho = " + d + ")"
                                                                 : "Mixture (D = " + d + ")";
}

}  // namespace

void WriteCheckText(std::ostream& out, const CheckReport& report) {
  out << "Monte Carlo check of " << VisibleText(report.playName) << " (" << VisibleText(report.fileName) << ")\n";
  Options(out, report.options);
  for (int k = 0; k < CommodityCount; ++k) {
    const CommodityCheck& c = report.commodities[k];
    out << '\n' << CommodityTable[k].Label << " (" << QuantityUnits(k, report.unitsCode) << ")\n";
    // The line above already names the commodity, so the title is blank and only the column heads
    // are printed.
    Heading(out, "");
    Row(out, "Cond. No. of Accum. mean", c.numMean);
    Row(out, "Cond. No. of Accum. SD", c.numSD);
    PotentialRows(out, "Cond. (B)", "Cond. Play Prob.", c.conditional);
    PotentialRows(out, "Uncond", "Uncond. Play Prob.", c.unconditional);
  }
  Counts(out, report.flaggedCount, report.markedCount);
}

void WriteCheckJson(std::ostream& out, const CheckReport& report) {
  Json commodities = Json::array();
  for (int k = 0; k < CommodityCount; ++k) {
    const CommodityCheck& c = report.commodities[k];
    Json j = CommodityHead(k, report.unitsCode);
    j["accumulations"] = {{"mean", Value(c.numMean)}, {"sd", Value(c.numSD)}};
    j["conditional"] = Potential(c.conditional);
    j["unconditional"] = Potential(c.unconditional);
    commodities.push_back(j);
  }
  // Names go through Utf8Text because dump throws on a string that is not valid UTF-8.
  Json j = {{"file", Utf8Text(report.fileName)},
            {"play", Utf8Text(report.playName)},
            {"units_code", std::string(1, report.unitsCode)}};
  // The keys keep the order of insertion, so the options and totals land after the names and
  // before the long commodity list.
  j.update(OptionsJson(report.options, report.flaggedCount, report.markedCount));
  j["commodities"] = commodities;
  out << j.dump(2) << '\n';
}

std::string SimulatedModelText(const AggregationCheckReport& report) {
  const std::string d = DependencyText(report.dependency);
  // The model is set in the options even when nothing lies between the bounds, so callers ask for
  // this text only when the report is blended.
  if (report.options.model == DependenceModel::GaussianCopula)
    return "a Gaussian copula: every two components correlated with rho = " + d;
  return "the mixture: each trial lockstep with probability " + d + ", else independent";
}

void WriteAggregationCheckText(std::ostream& out, const AggregationCheckReport& report) {
  out << "Monte Carlo check of the aggregation " << VisibleText(report.aggregationName) << " of "
      << VisibleText(report.projectName) << " (" << VisibleText(report.fileName) << ")\n"
      << report.componentCount << (report.componentCount == 1 ? " component" : " components") << ", dependency "
      << DependencyText(report.dependency) << ". ";
  // The line before ends with a full stop and a space, not a line break, so the trial count
  // continues it.
  Options(out, report.options);
  out << "(upper bound): an analytic value that bounds the simulated one from above, marked\n"
      << "only below its 99.9 % interval; (interpolated): a blended value that the simulated\n"
      << "model does not give exactly, never marked.\n";
  if (report.blended)
    out << "At dependency " << DependencyText(report.dependency) << " the check simulates "
        << SimulatedModelText(report) << ".\n";
  for (int k = 0; k < CommodityCount; ++k) {
    const AggregationCommodityCheck& c = report.commodities[k];
    out << '\n' << CommodityTable[k].Label << " (" << QuantityUnits(k, report.unitsCode) << ")\n";
    CaseRows(out, "Independent (D = 0)", c.independent);
    CaseRows(out, "Lockstep (D = 1)", c.lockstep);
    // At dependency 0 or 1 the blend was never filled and holds only its defaults; one of the two
    // cases above stands for the file's dependency then.
    if (report.blended) CaseRows(out, BlendTitle(report), c.blend);
  }
  Counts(out, report.flaggedCount, report.markedCount);
}

void WriteAggregationCheckJson(std::ostream& out, const AggregationCheckReport& report) {
  Json commodities = Json::array();
  for (int k = 0; k < CommodityCount; ++k) {
    const AggregationCommodityCheck& c = report.commodities[k];
    Json j = CommodityHead(k, report.unitsCode);
    j["independent"] = Case(c.independent);
    j["lockstep"] = Case(c.lockstep);
    // The key is absent, not null, when there is no blend, so scripts must test for it.
    if (report.blended) j["blend"] = Case(c.blend);
    commodities.push_back(j);
  }
  // "model" is written even at dependency 0 or 1, where that model was not simulated; the presence
  // of "blend" tells whether it was.
  Json j = {{"file", Utf8Text(report.fileName)},
            {"project", Utf8Text(report.projectName)},
            {"aggregation", Utf8Text(report.aggregationName)},
            {"dependency", report.dependency},
            {"model", report.options.model == DependenceModel::GaussianCopula ? "gaussian copula" : "mixture"},
            {"components", report.componentCount},
            {"units_code", std::string(1, report.unitsCode)}};
  j.update(OptionsJson(report.options, report.flaggedCount, report.markedCount));
  j["commodities"] = commodities;
  // The whole text is built before anything is written, so an exception from dump leaves out
  // untouched.
  out << j.dump(2) << '\n';
}
