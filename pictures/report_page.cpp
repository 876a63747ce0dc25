#include "pictures/report_page.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "aggregation/engine/aggregate_components.h"
#include "aggregation/engine/aggregation_input.h"
#include "common/numeric/formatting.h"
#include "common/platform/files/text_files.h"
#include "common/platform/program_end.h"
#include "montecarlo/aggregation_check.h"
#include "montecarlo/play_check.h"
#include "pictures/exceedance_curve.h"
#include "pictures/exceedance_svg.h"
#include "play/engine/play_assessment.h"
#include "play/engine/play_input.h"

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
  const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
  text.erase(std::find_if_not(text.rbegin(), text.rend(), blank).base(), text.end());
  return text;
}

// The reports' figures: seven digits, rounded, without their column's blanks.
std::string Figure(double x) { return Trimmed(FixedRound(x, 13, 7)); }
std::string Probability(double x) { return Trimmed(DecimalText(x, 6, 4)); }

std::string Extension(const std::string& path) {
  const std::size_t dot = path.find_last_of('.'), slash = path.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = path.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext;
}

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

// A simulation beside an input's analytic results: the simulated
// unconditional curves and the fractiles it flags.
struct PageCheck {
  CheckOptions options;
  SimulatedOverlay overlay;
  int flaggedCount = 0;
  std::vector<std::vector<std::string>> flagged;  // a row per flagged fractile
};

PageCheck StartPageCheck(const CheckOptions& options, int flaggedCount) {
  PageCheck check;
  check.options = options;
  check.flaggedCount = flaggedCount;
  check.overlay.Label =
      "simulated (" + std::to_string(options.trials) + " trials, seed " + std::to_string(options.seed) + ")";
  return check;
}

// The simulated curve from the top of the grid (P = 99.5 %) down.
std::vector<CurvePoint> SimulatedCurve(const CheckedPotential& potential) {
  std::vector<CurvePoint> curve;
  for (int j = static_cast<int>(potential.exceedance.size()); j >= 1; --j)
    curve.push_back({potential.exceedance[static_cast<std::size_t>(j - 1)], ExceedanceProbability(j)});
  return curve;
}

void AddFlagged(const std::string& label, const CheckedPotential& potential, PageCheck& check) {
  for (std::size_t j = 0; j < potential.fractiles.size(); ++j) {
    const CheckedValue& f = potential.fractiles[j];
    if (f.flagged)
      check.flagged.push_back({label, FractileHeader[j], Figure(f.analytic), Figure(f.simulated.value),
                               Figure(f.simulated.interval.low), Figure(f.simulated.interval.high)});
  }
}

// The play simulated as zirkatool check simulates it; a failure ends the page as the assessment's would.
PageCheck CheckedPlay(const std::string& path, const PlayInput& play, const CommodityResults& results,
                      const CheckOptions& options) {
  CheckReport report;
  CheckAssessedPlay(path, play, results, options, report);
  PageCheck check = StartPageCheck(options, report.flaggedCount);
  for (int k = 0; k < CommodityCount; ++k) {
    const CommodityCheck& c = report.commodities[k];
    const std::string label = CommodityLabel(static_cast<Commodity>(k), report.unitsCode);
    check.overlay.Curves[k] = SimulatedCurve(c.unconditional);
    AddFlagged(label + ", cond. (B)", c.conditional, check);
    AddFlagged(label + ", uncond.", c.unconditional, check);
  }
  return check;
}

// The dependency of a case as the page prints it.
std::string DependencyText(double d) { return Trimmed(DecimalText(d, 6, 4)); }

// The control file's components simulated as zirkatool check simulates them;
// the curve drawn is that of the case that stands for the file's dependency.
PageCheck CheckedAggregation(const std::string& path, const std::vector<ComponentData>& components,
                             const AggregateRecord& dep, const AggregateRecord& indep, const CheckOptions& options) {
  AggregationCheckReport report;
  CheckAggregatedComponents(path, components, dep, indep, options, report);
  PageCheck check = StartPageCheck(options, report.flaggedCount);
  for (Commodity k : AggFileBlockOrder) {
    const AggregationCommodityCheck& c = report.commodities[k];
    check.overlay.Curves[k] = SimulatedCurve(AnalysedCase(report, k).unconditional);
    const std::string label = CommodityLabel(k, report.unitsCode);
    auto addCase = [&](const DependencyCheck& dependencyCase, const std::string& dependency) {
      AddFlagged(label + ", cond., D = " + dependency, dependencyCase.conditional, check);
      AddFlagged(label + ", uncond., D = " + dependency, dependencyCase.unconditional, check);
    };
    addCase(c.independent, "0");
    addCase(c.lockstep, "1");
    if (report.blended) addCase(c.blend, DependencyText(report.dependency));
  }
  return check;
}

void Panels(std::ostream& out, const AggFileCurves& curves, const PageCheck* check = nullptr) {
  out << "<h3>Exceedance curves</h3>\n";
  PlotOptions options;
  if (check) options.Simulated.emplace_back(check->overlay);
  WriteExceedancePanels({curves}, options, out);
}

std::string PercentText(double share) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", share * 100);
  return buffer;
}

void CheckSummary(std::ostream& out, const PageCheck& check) {
  out << "<h3>Monte Carlo check</h3>\n<p class=\"check\">Dashed: the " << EscapedText(check.overlay.Label)
      << " unconditional curves. " << check.flaggedCount << (check.flaggedCount == 1 ? " fractile" : " fractiles")
      << " flagged: an analytic fractile outside the "
      << "simulated 95 % interval by more than " << PercentText(check.options.tolerance) << " % of its value.</p>\n";
  if (check.flagged.empty()) return;
  Table(out, "flagged", {"Potential", "Fractile", "Analytic", "Simulated", "95 % interval from", "to"}, check.flagged);
}

void WriteCurvesAndCheck(std::ostream& out, const AggFileCurves& curves, const std::optional<PageCheck>& check) {
  Panels(out, curves, check ? &*check : nullptr);
  if (check) CheckSummary(out, *check);
}

// A play data file: its inputs as entered and its assessment.
void PlaySection(const std::string& path, const PageOptions& options, std::ostream& out) {
  PlayInput play;
  ReadPlayFile(path, play);
  const PlayInput entered = play;
  CommodityResults results;
  SilentProgress progress;
  AssessPlayInput(play, path, options.NumAccumChoice, results, progress);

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
  std::optional<PageCheck> check;
  if (options.Check) check = CheckedPlay(path, play, results, *options.Check);
  AggFileCurves curves{path, entered.PlayName.str(), entered.UnitsCode, {}};
  for (int k = 0; k < CommodityCount; ++k) {
    const CommodityResult& r = results[k];
    curves.Blocks[k] = {
        r.UncondPlayMean,
        r.UncondPlaySD,
        r.UncondPlayProb,
        r.PlayPotentialCutoff,
        {r.UncondFractiles[1], r.UncondFractiles[2], r.UncondFractiles[3], r.UncondFractiles[4], r.UncondFractiles[5]}};
  }
  WriteCurvesAndCheck(out, curves, check);
  out << "</section>\n";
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

// An aggregation data file: the four numbers and five fractiles of each commodity.
void AggSection(const std::string& path, const PageOptions& options, std::ostream& out) {
  const AggFileCurves file = ReadAggFileCurves(path);
  out << "<section class=\"unit agg\">\n<h2>" << EscapedText(file.Name) << "</h2>\n";
  Identification(out, {{"Name", file.Name}, {"Units", UnitsName(file.UnitsCode)}, {"Aggregation data file", path}});
  out << "<h3>Estimated resources</h3>\n";
  UnconditionalTable(out, file);
  Panels(out, file);
  if (options.Check)
    out << "<p class=\"check\">An aggregation data file holds no model to simulate: no Monte Carlo check.</p>\n";
  out << "</section>\n";
}

// An aggregation control file: its components, aggregated here.
void ControlSection(const std::string& path, const PageOptions& options, std::ostream& out) {
  TextReader control;
  AggregateRecord dep, indep;
  ReadRunHeader(path, control, dep);
  std::vector<std::string> names;
  ReadComponentList(control, names);
  control.Close();
  std::vector<ComponentData> read;
  ReadComponents(names, dep, read);
  indep.UnitsCode = dep.UnitsCode;
  AggregateComponents(read, dep.Dependency, dep, indep);
  std::vector<std::vector<std::string>> components;
  for (std::size_t i = 0; i < read.size(); ++i) {
    const ComponentData& component = read[i];
    components.push_back(
        {component.Name.str(), names[i], Figure(component.Blocks[Oil].Mean), Figure(component.Blocks[TotalGas].Mean)});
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
    curves.Blocks[k] = {d.UncondMean, d.UncondSD, d.Prob, d.Cutoff, indep.Commodities[k].Fractiles};
  }
  Table(out, "results", Header({"Potential", "Mean", "Std. Dev.", "Prob."}), rows);
  std::optional<PageCheck> check;
  if (options.Check) check = CheckedAggregation(path, read, dep, indep, *options.Check);
  WriteCurvesAndCheck(out, curves, check);
  out << "</section>\n";
}

std::string IsoDate(std::time_t t) {
  std::tm utc{};
  gmtime_r(&t, &utc);
  char buffer[16];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d", &utc);
  return buffer;
}

}  // namespace

std::time_t PageTimeFromEnvironment() {
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
    char* end = nullptr;
    const long long seconds = std::strtoll(epoch, &end, 10);
    if (*epoch != '\0' && *end == '\0' && seconds >= 0) return static_cast<std::time_t>(seconds);
  }
  return std::time(nullptr);
}

void WritePageHead(const PageOptions& options, std::ostream& out) {
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<title>Resource assessment</title>\n<style>\n"
      << PageStyle << "</style>\n</head>\n<body>\n<h1>Resource assessment</h1>\n";
  if (options.MadeAt) out << "<p class=\"made\">Made on " << IsoDate(*options.MadeAt) << ".</p>\n";
}

void WriteReportSection(const std::string& inputHostPath, const PageOptions& options, std::ostream& out) {
  const std::string ext = Extension(inputHostPath);
  if (ext == ".DAT")
    PlaySection(inputHostPath, options, out);
  else if (ext == ".CTL")
    ControlSection(inputHostPath, options, out);
  else
    AggSection(inputHostPath, options, out);
}

void WritePageEnd(std::ostream& out) { out << "</body>\n</html>\n"; }

void WriteReportPage(const std::vector<std::string>& inputHostPaths, const PageOptions& options, std::ostream& out) {
  WritePageHead(options, out);
  for (const std::string& path : inputHostPaths) WriteReportSection(path, options, out);
  WritePageEnd(out);
}
