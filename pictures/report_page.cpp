#include "pictures/report_page.h"

#include <cstdio>

#include "aggregation/engine/aggregate_components.h"
#include "common/numeric/conversion.h"
#include "common/numeric/formatting.h"
#include "pictures/exceedance_svg.h"
#include "play/engine/play_assessment.h"

namespace {

constexpr const char* PageStyle =
    R"(body{font-family:Helvetica,Arial,sans-serif;margin:1.5em;color:#111;line-height:1.35}
h1{font-size:1.5em}h2{font-size:1.25em;margin-top:0}h3{font-size:1.05em;margin:1.2em 0 .4em}
section.unit{border-top:2px solid #333;padding-top:1em;margin-top:2em}
dl.id{display:grid;grid-template-columns:max-content 1fr;gap:.2em 1em;margin:0}dl.id dt{font-weight:bold}dl.id dd{margin:0}
.wide{overflow-x:auto;max-width:100%}
table{border-collapse:collapse;font-size:.9em;margin:.3em 0}th,td{border:1px solid #bbb;padding:.15em .45em}
th[scope=row]{text-align:left}td.n{text-align:right;font-variant-numeric:tabular-nums;white-space:nowrap}th{background:#eee}
svg.exceedance{max-width:100%;height:auto}
@media (max-width:600px){body{margin:.5em}dl.id{grid-template-columns:1fr}dl.id dd{margin-bottom:.3em}}
@media print{body{margin:0}section.unit{break-after:page;border-top:none}.wide{overflow:visible}}
)";

std::string Trimmed(std::string text) {
  TrimBlanks(text);
  return text;
}

// The reports' figures: seven digits, rounded, without their column's blanks.
std::string Figure(double x) { return Trimmed(FixedRound(x, 13, 7)); }
std::string Probability(double x) { return Trimmed(DecimalText(x, 6, 4)); }

std::string UnitsName(char unitsCode) {
  switch (unitsCode) {
    case '2': return "metric, oil by weight (ton; gas Sm^3)";
    case '3': return "metric, oil by volume (Sm^3; gas Sm^3)";
    default: return "English (oil BBL; gas CF)";
  }
}

void Identification(std::ostream& out, const std::vector<std::pair<std::string, std::string>>& items) {
  out << "<dl class=\"id\">\n";
  for (const auto& [term, value] : items)
    out << "<dt>" << EscapedText(term) << "</dt><dd>" << EscapedText(value) << "</dd>\n";
  out << "</dl>\n";
}

// A table: a header row, then rows whose cells after the first are numbers.
void Table(std::ostream& out, const std::string& cls, const std::vector<std::string>& header,
           const std::vector<std::vector<std::string>>& rows) {
  out << "<div class=\"wide\"><table class=\"" << cls << "\">\n<tr>";
  for (const std::string& h : header) out << "<th>" << EscapedText(h) << "</th>";
  out << "</tr>\n";
  for (const auto& row : rows) {
    out << "<tr>";
    for (std::size_t i = 0; i < row.size(); ++i)
      out << (i ? "<td class=\"n\">" : "<th scope=\"row\">") << EscapedText(row[i]) << (i ? "</td>" : "</th>");
    out << "</tr>\n";
  }
  out << "</table></div>\n";
}

const std::vector<std::string> FractileHeader = {"F95", "F75", "F50", "F25", "F05"};

std::vector<std::string> Header(std::vector<std::string> lead) {
  lead.insert(lead.end(), FractileHeader.begin(), FractileHeader.end());
  return lead;
}

std::vector<std::string> Row(std::vector<std::string> lead, const double* fractiles) {
  for (int i = 0; i < 5; ++i) lead.push_back(Figure(fractiles[i]));
  return lead;
}

std::string CommodityLabel(Commodity k, char unitsCode) {
  return std::string(CommodityTitle(k)) + " (" + QuantityUnit(unitsCode, k) + ")";
}

// The label of the simulated curves in the legends and the check's summary.
std::string SimulatedLabel(const PageCheck& check) {
  return "simulated (" + std::to_string(check.Trials) + " trials, seed " + std::to_string(check.Seed) + ")";
}

// The dependency of a case as the page prints it.
std::string DependencyText(double d) { return Trimmed(DecimalText(d, 6, 4)); }

// The potential a flagged fractile belongs to: a play's (B) or unconditional
// potential, or an aggregation's at the dependency of its case.
std::string PotentialLabel(const FlaggedFractile& f, char unitsCode) {
  std::string label = CommodityLabel(f.Which, unitsCode) + (f.Conditional ? ", cond." : ", uncond.");
  if (!f.Dependency) return f.Conditional ? label + " (B)" : label;
  const double d = *f.Dependency;
  return label + ", D = " + (d == 0 ? "0" : d == 1 ? "1" : DependencyText(d));
}

void Panels(std::ostream& out, const AggFileCurves& curves, const PageCheck* check = nullptr) {
  out << "<h3>Exceedance curves</h3>\n";
  PlotOptions options;
  if (check) options.Simulated.push_back(SimulatedOverlay{SimulatedLabel(*check), check->Curves});
  WriteExceedancePanels({curves}, options, out);
}

std::string PercentText(double share) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", share * 100);
  return buffer;
}

void CheckSummary(std::ostream& out, const PageCheck& check, char unitsCode) {
  out << "<h3>Monte Carlo check</h3>\n<p class=\"check\">Dashed: the " << EscapedText(SimulatedLabel(check))
      << " unconditional curves. " << check.FlaggedCount << (check.FlaggedCount == 1 ? " fractile" : " fractiles")
      << " flagged: an analytic fractile outside the "
      << "simulated 95 % interval by more than " << PercentText(check.Tolerance) << " % of its value.</p>\n";
  if (check.Flagged.empty()) return;
  std::vector<std::vector<std::string>> rows;
  for (const FlaggedFractile& f : check.Flagged)
    rows.push_back({PotentialLabel(f, unitsCode), FractileHeader[static_cast<std::size_t>(f.Fractile)],
                    Figure(f.Analytic), Figure(f.Simulated), Figure(f.Low), Figure(f.High)});
  Table(out, "flagged", {"Potential", "Fractile", "Analytic", "Simulated", "95 % interval from", "to"}, rows);
}

void WriteCurvesAndCheck(std::ostream& out, const AggFileCurves& curves, const std::optional<PageCheck>& check) {
  Panels(out, curves, check ? &*check : nullptr);
  if (check) CheckSummary(out, *check, curves.UnitsCode);
}

void UnconditionalTable(std::ostream& out, const AggFileCurves& file) {
  std::vector<std::vector<std::string>> rows;
  for (Commodity k : AggFileBlockOrder) {
    const ComponentBlock& b = file.Blocks[k];
    rows.push_back(
        Row({CommodityLabel(k, file.UnitsCode), Figure(b.Mean), Figure(b.SD), Probability(b.Prob), Figure(b.Cutoff)},
            b.Fractiles.data()));
  }
  Table(out, "results", Header({"Unconditional potential", "Mean", "Std. Dev.", "Prob.", "Cutoff"}), rows);
}

}  // namespace

void WritePlaySection(const std::string& path, const PlayInput& entered, const CommodityResults& results,
                      const std::optional<PageCheck>& check, std::ostream& out) {
  out << "<section class=\"unit play\">\n<h2>" << EscapedText(entered.PlayName.str()) << "</h2>\n";
  Identification(out, {{"Play", entered.PlayName.str()},
                       {"Province", Trimmed(entered.ProvinceName.str() + " " + entered.ProvinceNumber.str())},
                       {"Evaluator", entered.Evaluator.str()},
                       {"Assessment date", entered.AssessDate.str()},
                       {"Units", UnitsName(entered.UnitsCode)},
                       {"Play data file", path}});
  out << "<h3>Identification and play attributes</h3>\n";
  Table(out, "inputs", {"", "Hydrocarbon source", "Timing", "Migration", "Reservoir facies", "Marginal play"},
        {{"Probability", Probability(entered.ProbSource), Probability(entered.ProbTiming),
          Probability(entered.ProbMigration), Probability(entered.ProbFacies), Probability(entered.MarginalPlayProb)}});
  out << "<h3>Probabilities, ratios and cutoffs</h3>\n";
  Table(out, "inputs", {"", "Value"},
        {{"Conditional probability of at least one accumulation", Probability(entered.ProbCondHC)},
         {"Probability of gas", Probability(entered.ProbGas)},
         {"Gas/oil ratio", Figure(entered.GasOilRatio)},
         {"NGL ratio, nonassociated gas", Figure(entered.NglNaRatio)},
         {"NGL ratio, associated-dissolved gas", Figure(entered.NglAdRatio)},
         {"Per cent of resource in subplay", Figure(entered.SubplayPct)},
         {"Oil cutoff", Figure(entered.OilCutoff)},
         {"Gas cutoff", Figure(entered.GasCutoff)}});
  out << "<h3>Fractiles of the geologic variables</h3>\n";
  const std::vector<std::string> seven = {"", "F100", "F95", "F75", "F50", "F25", "F05", "F0"};
  auto reals = [](const std::string& label, const SevenReals& values) {
    std::vector<std::string> row = {label};
    for (double v : values) row.push_back(Figure(v));
    return row;
  };
  std::vector<std::string> counts = {"Number of accumulations"};
  for (auto n : entered.NumAccum) counts.push_back(std::to_string(n));
  Table(out, "inputs", seven,
        {reals("Oil accumulation size (" + QuantityUnit(entered.UnitsCode, Oil) + ")", entered.OilSize),
         reals("Gas accumulation size (" + QuantityUnit(entered.UnitsCode, NaGas) + ")", entered.GasSize),
         reals("Oil reservoir depth", entered.OilDepth), reals("Gas reservoir depth", entered.GasDepth), counts});

  out << "<h3>Estimated resources</h3>\n";
  std::vector<std::vector<std::string>> rows;
  for (int k = 0; k < CommodityCount; ++k) {
    const CommodityResult& r = results[k];
    const std::string label = CommodityLabel(static_cast<Commodity>(k), entered.UnitsCode);
    rows.push_back(
        Row({label + ", cond. (B)", Figure(r.CondBPlayMean), Figure(r.CondBPlaySD), Probability(r.CondPlayProb)},
            &r.CondBFractiles[1]));
    rows.push_back(
        Row({label + ", uncond.", Figure(r.UncondPlayMean), Figure(r.UncondPlaySD), Probability(r.UncondPlayProb)},
            &r.UncondFractiles[1]));
  }
  Table(out, "results", Header({"Play potential", "Mean", "Std. Dev.", "Prob."}), rows);
  AggFileCurves curves{path, entered.PlayName.str(), entered.UnitsCode, {}};
  for (int k = 0; k < CommodityCount; ++k) PlayResultBlock(results[k], curves.Blocks[k]);
  WriteCurvesAndCheck(out, curves, check);
  out << "</section>\n";
}

void WriteAggFileSection(const AggFileCurves& file, bool checked, std::ostream& out) {
  out << "<section class=\"unit agg\">\n<h2>" << EscapedText(file.Name) << "</h2>\n";
  Identification(out,
                 {{"Name", file.Name}, {"Units", UnitsName(file.UnitsCode)}, {"Aggregation data file", file.HostPath}});
  out << "<h3>Estimated resources</h3>\n";
  UnconditionalTable(out, file);
  Panels(out, file);
  if (checked)
    out << "<p class=\"check\">An aggregation data file holds no model to simulate: no Monte Carlo check.</p>\n";
  out << "</section>\n";
}

void WriteAggregationSection(const std::string& path, const std::vector<std::string>& componentNames,
                             const std::vector<ComponentData>& read, const AggregateRecord& dep,
                             const AggregateRecord& indep, const std::optional<PageCheck>& check, std::ostream& out) {
  std::vector<std::vector<std::string>> components;
  for (std::size_t i = 0; i < read.size(); ++i) {
    const ComponentData& component = read[i];
    components.push_back({component.Name.str(), componentNames[i], Figure(component.Blocks[Oil].Mean),
                          Figure(component.Blocks[TotalGas].Mean)});
  }

  const std::string name = dep.AggregationName.str();
  out << "<section class=\"unit aggregation\">\n<h2>" << EscapedText(name) << "</h2>\n";
  Identification(out, {{"Project", dep.ProjectName.str()},
                       {"Aggregation", name},
                       {"Dependency", DependencyText(dep.Dependency)},
                       {"Units", UnitsName(dep.UnitsCode)},
                       {"Control file", path}});
  out << "<h3>Components</h3>\n";
  Table(out, "components",
        {"Component", "File", "Oil mean (" + QuantityUnit(dep.UnitsCode, Oil) + ")",
         "Total gas mean (" + QuantityUnit(dep.UnitsCode, TotalGas) + ")"},
        components);
  out << "<p>Added with a degree of dependency of " << DependencyText(dep.Dependency)
      << " (0 independent, 1 in lockstep).</p>\n";
  out << "<h3>Estimated resources</h3>\n";
  std::vector<std::vector<std::string>> rows;
  AggFileCurves curves{path, name, dep.UnitsCode, {}};
  for (Commodity k : AggFileBlockOrder) {
    const AggCommodity& d = dep.Commodities[k];
    const std::string label = CommodityLabel(k, dep.UnitsCode);
    rows.push_back(Row({label + ", cond.", Figure(d.CondMean), Figure(d.CondSD), Probability(1)}, d.Fractiles.data()));
    rows.push_back(Row({label + ", uncond.", Figure(d.UncondMean), Figure(d.UncondSD), Probability(d.Prob)},
                       indep.Commodities[k].Fractiles.data()));
    AggregateResultBlock(dep, indep, k, curves.Blocks[k]);
  }
  Table(out, "results", Header({"Potential", "Mean", "Std. Dev.", "Prob."}), rows);
  WriteCurvesAndCheck(out, curves, check);
  out << "</section>\n";
}

// The empty elements are closed as XML closes them, so that the whole page is
// also well-formed XML, which an XML parser can check.
void WritePageHead(const std::optional<ClockReading>& madeAt, std::ostream& out) {
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n"
         "<title>Resource assessment</title>\n<style>\n"
      << PageStyle << "</style>\n</head>\n<body>\n<h1>Resource assessment</h1>\n";
  if (madeAt) {
    char date[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", madeAt->year, madeAt->month, madeAt->day);
    out << "<p class=\"made\">Made on " << date << ".</p>\n";
  }
}

void WritePageEnd(std::ostream& out) { out << "</body>\n</html>\n"; }
