// The check report's two forms: a text table for reading and JSON for scripts.
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "common/commodity.h"
#include "common/numeric/visible_text.h"
#include "montecarlo/aggregation_check.h"
#include "montecarlo/play_check.h"

namespace {

using Json = nlohmann::ordered_json;

std::string Fractile(std::size_t j) {
  const int p = ReportedPercents[j];
  return p < 10 ? "F0" + std::to_string(p) : "F" + std::to_string(p);
}

std::string Number(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%13.6g", x);
  return text;
}

// How far a flagged fractile lies outside its interval, as a share of itself.
std::string Outside(const CheckedValue& v) {
  if (!v.flagged) return "";
  const Interval& i = v.simulated.interval;
  const double distance = v.analytic < i.low ? i.low - v.analytic : v.analytic - i.high;
  if (v.analytic == 0) return "  * outside";
  char text[48];
  std::snprintf(text, sizeof text, "  * %.1f %% outside", 100 * distance / std::fabs(v.analytic));
  return text;
}

void Row(std::ostream& out, const std::string& label, const CheckedValue& v) {
  char text[40];
  std::snprintf(text, sizeof text, "  %-26s", label.c_str());
  out << text << Number(v.analytic) << Number(v.simulated.value) << "  " << Number(v.simulated.interval.low) << " -"
      << Number(v.simulated.interval.high) << Outside(v) << '\n';
}

// The probability row only when it has a label.
void PotentialRows(std::ostream& out, const std::string& name, const std::string& probLabel,
                   const CheckedPotential& p) {
  if (!probLabel.empty()) Row(out, probLabel, p.probability);
  Row(out, name + " mean", p.mean);
  Row(out, name + " std. dev.", p.sd);
  for (std::size_t j = 0; j < p.fractiles.size(); ++j) Row(out, name + " " + Fractile(j), p.fractiles[j]);
}

Json Value(const CheckedValue& v, bool fractile) {
  Json j = {{"analytic", v.analytic},
            {"simulated", v.simulated.value},
            {"low", v.simulated.interval.low},
            {"high", v.simulated.interval.high}};
  if (fractile) j["flagged"] = v.flagged;
  return j;
}

Json Potential(const CheckedPotential& p) {
  Json fractiles = Json::object();
  for (std::size_t j = 0; j < p.fractiles.size(); ++j) fractiles[Fractile(j)] = Value(p.fractiles[j], true);
  return {{"trials", p.sampleSize},
          {"probability", Value(p.probability, false)},
          {"mean", Value(p.mean, false)},
          {"sd", Value(p.sd, false)},
          {"fractiles", fractiles}};
}

void Options(std::ostream& out, const CheckOptions& options) {
  char tolerance[32];
  std::snprintf(tolerance, sizeof tolerance, "%g", 100 * options.tolerance);
  out << options.trials << " trials, seed " << options.seed << ". * marks an analytic fractile "
      << "outside the simulated 95 % interval\nby more than " << tolerance << " % of its value.\n";
}

void Heading(std::ostream& out, const std::string& title) {
  out << title << std::string(33 - std::min<std::size_t>(title.size(), 33), ' ')
      << "Analytic    Simulated          95 % interval\n";
}

void Flagged(std::ostream& out, int flags) {
  out << '\n' << flags << (flags == 1 ? " fractile" : " fractiles") << " flagged.\n";
}

// The text of a dependency for the headings: 0.5, 0.25.
std::string DependencyText(double d) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", d);
  return text;
}

void CaseRows(std::ostream& out, const std::string& title, const DependencyCheck& c) {
  Heading(out, title);
  PotentialRows(out, "Cond.", "Prob.", c.conditional);
  PotentialRows(out, "Uncond", "", c.unconditional);
}

Json Case(const DependencyCheck& c) {
  return {{"conditional", Potential(c.conditional)}, {"unconditional", Potential(c.unconditional)}};
}

Json CommodityHead(int k, char unitsCode) {
  return {{"commodity", std::string(CommodityNames[k])},
          {"title", std::string(CommodityTable[k].Announced)},
          {"units", std::string(QuantityUnits(k, unitsCode))}};
}

Json OptionsJson(const CheckOptions& options, int flags) {
  return {{"trials", options.trials}, {"seed", options.seed}, {"tolerance", options.tolerance}, {"flagged", flags}};
}

}  // namespace

void WriteCheckText(std::ostream& out, const CheckReport& report) {
  out << "Monte Carlo check of " << VisibleText(report.playName) << " (" << VisibleText(report.fileName) << ")\n";
  Options(out, report.options);
  for (int k = 0; k < CommodityCount; ++k) {
    const CommodityCheck& c = report.commodities[k];
    out << '\n' << CommodityTable[k].Announced << " (" << QuantityUnits(k, report.unitsCode) << ")\n";
    Heading(out, "");
    Row(out, "Cond. No. of Accum. mean", c.numMean);
    Row(out, "Cond. No. of Accum. SD", c.numSD);
    PotentialRows(out, "Cond. (B)", "Cond. Play Prob.", c.conditional);
    PotentialRows(out, "Uncond", "Uncond. Play Prob.", c.unconditional);
  }
  Flagged(out, report.flaggedCount);
}

void WriteCheckJson(std::ostream& out, const CheckReport& report) {
  Json commodities = Json::array();
  for (int k = 0; k < CommodityCount; ++k) {
    const CommodityCheck& c = report.commodities[k];
    Json j = CommodityHead(k, report.unitsCode);
    j["accumulations"] = {{"mean", Value(c.numMean, false)}, {"sd", Value(c.numSD, false)}};
    j["conditional"] = Potential(c.conditional);
    j["unconditional"] = Potential(c.unconditional);
    commodities.push_back(j);
  }
  Json j = {{"file", Utf8Text(report.fileName)},
            {"play", Utf8Text(report.playName)},
            {"units_code", std::string(1, report.unitsCode)}};
  j.update(OptionsJson(report.options, report.flaggedCount));
  j["commodities"] = commodities;
  out << j.dump(2) << '\n';
}

void WriteAggregationCheckText(std::ostream& out, const AggregationCheckReport& report) {
  out << "Monte Carlo check of the aggregation " << VisibleText(report.aggregationName) << " of "
      << VisibleText(report.projectName) << " (" << VisibleText(report.fileName) << ")\n"
      << report.componentCount << (report.componentCount == 1 ? " component" : " components") << ", dependency "
      << DependencyText(report.dependency) << ". ";
  Options(out, report.options);
  if (report.blended)
    out << "The blend is checked against the two simulated cases blended the same way, within\n"
        << "the interval that their two intervals span.\n";
  for (int k = 0; k < CommodityCount; ++k) {
    const AggregationCommodityCheck& c = report.commodities[k];
    out << '\n' << CommodityTable[k].Announced << " (" << QuantityUnits(k, report.unitsCode) << ")\n";
    CaseRows(out, "Independent (D = 0)", c.independent);
    CaseRows(out, "Lockstep (D = 1)", c.lockstep);
    if (report.blended) CaseRows(out, "Blend (D = " + DependencyText(report.dependency) + ")", c.blend);
  }
  Flagged(out, report.flaggedCount);
}

void WriteAggregationCheckJson(std::ostream& out, const AggregationCheckReport& report) {
  Json commodities = Json::array();
  for (int k = 0; k < CommodityCount; ++k) {
    const AggregationCommodityCheck& c = report.commodities[k];
    Json j = CommodityHead(k, report.unitsCode);
    j["independent"] = Case(c.independent);
    j["lockstep"] = Case(c.lockstep);
    if (report.blended) j["blend"] = Case(c.blend);
    commodities.push_back(j);
  }
  Json j = {{"file", Utf8Text(report.fileName)},
            {"project", Utf8Text(report.projectName)},
            {"aggregation", Utf8Text(report.aggregationName)},
            {"dependency", report.dependency},
            {"components", report.componentCount},
            {"units_code", std::string(1, report.unitsCode)}};
  j.update(OptionsJson(report.options, report.flaggedCount));
  j["commodities"] = commodities;
  out << j.dump(2) << '\n';
}
