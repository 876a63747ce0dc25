/*
 * Builds the HTML report page piece by piece on one output stream: head, summary, a section per
 * play, aggregation data file or aggregation, and end. SectionHead opens a section and leaves it
 * open; the section's writer adds tables, curves and notes, then closes it. Numbers become text in
 * a few shared formatters, and rows collect as TableRow before Table writes them, with labels and
 * headers already markup but cells still plain text. The pictures go to the same stream and rely
 * on the style sheets in the head. WritePageHead has to come first and WritePageEnd last for the
 * page to be well formed.
 */
#include "pictures/report_page.h"

#include <algorithm>
#include <cstdio>

#include "aggregation/engine/aggregate_components.h"
#include "common/numeric/conversion.h"
#include "common/numeric/formatting.h"
#include "pictures/exceedance_svg.h"
#include "pictures/range_chart.h"
#include "pictures/text_layout.h"
#include "pictures/tornado_svg.h"
#include "play/engine/play_assessment.h"

namespace {

// On screen the panels flow in as many columns as the width takes; printed,
// a play's inputs stand side by side, its tables in a small type and its
// panels four to a row, so that one play fills one A4 or Letter page.
constexpr const char* PageStyle =
    R"(body{font-family:Helvetica,Arial,sans-serif;margin:1.5em;color:#111;line-height:1.35}
h1{font-size:1.5em}h2{font-size:1.25em;margin-top:0}h3{font-size:1.05em;margin:1.2em 0 .4em}
section.unit{border-top:2px solid #333;padding-top:1em;margin-top:2em}
dl.id{display:grid;grid-template-columns:max-content 1fr;gap:.2em 1em;margin:0}dl.id dt{font-weight:bold}dl.id dd{margin:0}
.wide{overflow-x:auto;max-width:100%}.side{display:flex;flex-wrap:wrap;gap:0 2em}
table{border-collapse:collapse;font-size:.9em;margin:.3em 0}th,td{border:1px solid #bbb;padding:.15em .45em}
th[scope=row]{text-align:left}td{text-align:right;font-variant-numeric:tabular-nums;white-space:nowrap}th{background:#eee}
tr.group th{text-align:left;background:#ddd}sup{font-size:.75em;line-height:0;position:relative;top:-.45em;vertical-align:baseline}p.note{font-size:.85em;color:#444;margin:.2em 0 .6em}
.figures{display:flex;flex-wrap:wrap;align-items:flex-start}svg.exceedance{max-width:100%;height:auto}
.ranges{display:flex;flex-wrap:wrap;gap:.6em 2em;align-items:flex-start}svg.range{flex:0 1 calc(49% - 1em);min-width:0;max-width:660px;height:auto}
@media (max-width:900px){svg.range{flex-basis:100%}}
@media (max-width:600px){body{margin:.5em}dl.id{grid-template-columns:1fr}dl.id dd{margin-bottom:.3em}table{font-size:.8em}
th,td{padding:.1em .3em}}
@media print{@page{margin:10mm}body{margin:0;font-size:7.5pt;line-height:1.15}h1{font-size:11pt;margin:0 0 .2em}
h2{font-size:10pt;margin:0 0 .2em}h3{font-size:8pt;margin:.5em 0 .1em}p{margin:.2em 0}p.note{font-size:6.5pt;margin:0}
section.unit,section.summary{break-after:page;border-top:none;margin:0;padding:0}dl.id{display:flex;flex-wrap:wrap;gap:0 .4em}
dl.id dd{margin-right:1.2em}.wide{overflow:visible}table{font-size:6.5pt;margin:.1em 0;line-height:1.1}th,td{padding:0 .3em}
.figures{break-inside:avoid}svg.figure-head,svg.figure-panel{width:25%}.ranges{gap:.4em 2%}svg.range{flex:0 0 48%}}
)";

// The results as the reports print them: seven digits, rounded, without their column's blanks.
std::string Figure(double x) { return Trimmed(FixedRound(x, 13, 7)); }
std::string Probability(double x) { return Trimmed(DecimalText(x, 6, 4)); }

// The inputs as the play report prints them, and the components as the
// aggregation report lists them: d characters of the number, cut, without blanks.
std::string Cut(double x, int d) { return Trimmed(FixedTrunc(x, d, d)); }
std::string EnteredProbability(double x) { return Trimmed(DecimalText(x, 6, 3)); }

// A code other than '2' and '3' reads as English, so a new units code needs its own case here or
// the page would name the wrong units for it.
std::string UnitsName(char unitsCode) {
  switch (unitsCode) {
    case '2': return "metric, oil by weight (ton; gas Sm^3)";
    case '3': return "metric, oil by volume (Sm^3; gas Sm^3)";
    default: return "English (oil BBL; gas CF)";
  }
}

// A unit with its exponents raised: "10<sup>6</sup> BBL".
std::string UnitMarkup(std::string_view unit) {
  std::string markup;
  // Each part is escaped on its own, before the tags go round it: escaping the joined string would
  // turn the sup tags into visible text.
  for (const TextPart& part : ExponentParts(unit))
    markup += part.Raised ? "<sup>" + EscapedText(part.Text) + "</sup>" : EscapedText(part.Text);
  return markup;
}

// A row's label with its unit: "Oil reservoir depth (10<sup>3</sup> Ft)".
std::string WithUnit(std::string_view label, std::string_view unit) {
  return EscapedText(label) + " (" + UnitMarkup(unit) + ")";
}

// The result is markup and goes as it stands into a TableRow's label or a table's header; a second
// pass through EscapedText or Texts would show its tags on the page.
std::string CommodityLabel(Commodity k, char unitsCode) {
  return WithUnit(CommodityTitle(k), QuantityUnits(k, unitsCode));
}

// The commodities in the order of the reports' tables.
const std::vector<Commodity> ReportOrder = {Oil, NaGas, AdGas, TotalGas, NglNa, NglAd, TotalNgl};

// Terms and values come in as plain text and are escaped here. An empty value still gets its term
// and an empty entry, so a caller that wants no line leaves the pair out, as SectionHead does for
// an empty run number.
void Identification(std::ostream& out, const std::vector<std::pair<std::string, std::string>>& items) {
  out << "<dl class=\"id\">\n";
  for (const auto& [term, value] : items)
    out << "<dt>" << EscapedText(term) << "</dt><dd>" << EscapedText(value) << "</dd>\n";
  out << "</dl>\n";
}

// A row of a table: its label (markup) and its cells (numbers, as text); a
// row without cells heads the rows under it across the table.
struct TableRow {
  // Written as it stands, so whoever fills it escapes names and other text from files first.
  std::string Label;
  // Escaped by Table, so plain text belongs here. A cell with an empty string still takes its
  // column, whereas an empty vector turns the whole row into a heading.
  std::vector<std::string> Cells;
};

// Turns plain column names into the markup that Table expects of its header. Names that are markup
// already, such as those from WithUnit, must bypass it.
std::vector<std::string> Texts(const std::vector<std::string>& texts) {
  std::vector<std::string> markup;
  for (const std::string& text : texts) markup.push_back(EscapedText(text));
  return markup;
}

// A table: a header row (markup), then its rows, the labels row headers and the numbers right-aligned.
void Table(std::ostream& out, const std::string& cls, const std::vector<std::string>& header,
           const std::vector<TableRow>& rows) {
  // The enclosing div scrolls sideways on screen, so that a table broader than the window does not
  // widen the page.
  out << "<div class=\"wide\"><table class=\"" << cls << "\">\n<tr>";
  for (const std::string& h : header) out << "<th>" << h << "</th>";
  out << "</tr>\n";
  for (const TableRow& row : rows) {
    if (row.Cells.empty()) {
      // The span is the header's length, which counts the labels' column too. A header of nine
      // entries therefore goes with rows of eight cells; nothing here pads or checks a shorter
      // row, so the callers add blank cells themselves.
      out << "<tr class=\"group\"><th colspan=\"" << header.size() << "\">" << row.Label << "</th></tr>\n";
      continue;
    }
    out << "<tr><th scope=\"row\">" << row.Label << "</th>";
    for (const std::string& cell : row.Cells) out << "<td>" << EscapedText(cell) << "</td>";
    out << "</tr>\n";
  }
  out << "</table></div>\n";
}

// The order is relied on twice: Row prints its five values under these names, and CheckSummary
// looks a flagged fractile up by its index, 0 for F95 to 4 for F05.
const std::vector<std::string> FractileHeader = {"F95", "F75", "F50", "F25", "F05"};

// Adds the five fractile names after the lead columns and escapes the lot. Four lead names, the
// labels' column among them, make nine headings, which match a Row of three lead cells and five
// fractiles.
std::vector<std::string> Header(std::vector<std::string> lead) {
  lead.insert(lead.end(), FractileHeader.begin(), FractileHeader.end());
  return Texts(lead);
}

// Reads five consecutive values from the pointer on, to be printed as F95, F75, F50, F25 and F05.
// The caller must point at the F95, with four more values behind it; the number of lead cells must
// be one less than the names given to Header.
TableRow Row(std::string label, std::vector<std::string> lead, const double* fractiles) {
  for (int i = 0; i < 5; ++i) lead.push_back(Figure(fractiles[i]));
  return {std::move(label), std::move(lead)};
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
  // Without a dependency the fractile is a play's, and its conditional potential is the one the
  // play's results table calls (B).
  if (!f.Dependency) return f.Conditional ? label + " (B)" : label;
  // Exactly 0 and 1, the independent and the lockstep case, are written as bare digits; a value
  // merely close to them goes through DependencyText like the rest.
  const double d = *f.Dependency;
  return label + ", D = " + (d == 0 ? "0" : d == 1 ? "1" : DependencyText(d));
}

// Gives an empty string when there is no clock reading, which the pictures' title then leaves out.
// Month and day are padded to two digits: year 2031, month 4 and day 7 give 2031-04-07.
std::string DateText(const std::optional<ClockReading>& madeAt) {
  if (!madeAt) return {};
  char date[32];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", madeAt->year, madeAt->month, madeAt->day);
  return date;
}

// The section's panels in the tables' order, titled with the section's name, the run and the page's date.
void Panels(std::ostream& out, const PageSettings& page, const std::string& name, const AggFileCurves& curves,
            const PageCheck* check = nullptr) {
  out << "<h3>Exceedance curves</h3>\n";
  PlotOptions options;
  options.Commodities = ReportOrder;
  options.Title = name;
  options.RunNumber = page.RunNumber;
  options.Date = DateText(page.MadeAt);
  options.MarkP90P50P10 = page.MarkP90P50P10;
  // Overlays are matched to files by their position in the list. One file is drawn here, so its
  // overlay is the first entry; without a check the list stays empty and the panels show no dashed
  // curves.
  if (check) options.Simulated.push_back(SimulatedOverlay{SimulatedLabel(*check), check->Curves});
  WriteExceedanceFigures({curves}, options, out);
}

// The %g format drops trailing zeros, so a tolerance of 5 reads "5" and one of 2.5 reads "2.5" in
// the sentence.
std::string PercentText(double percent) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", percent);
  return buffer;
}

// Takes a fraction and prints a percentage with one decimal, without the sign, which stands in the
// column's heading: 0.1234 becomes 12.34 and prints as 12.3.
std::string OutsideText(const std::optional<double>& outside) {
  if (!outside) return "\xE2\x80\x93";  // an en dash: no share of a value of 0
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", 100 * *outside);
  return buffer;
}

void CheckSummary(std::ostream& out, const PageCheck& check, char unitsCode) {
  // The sentence is written even when nothing is flagged, so that a check that found nothing still
  // shows on the page. Its counts are taken from the check as given, not worked out from the list
  // that fills the table below.
  out << "<h3>Monte Carlo check</h3>\n<p class=\"check\">Dashed: the " << EscapedText(SimulatedLabel(check))
      << " unconditional curves. " << check.FlaggedCount << (check.FlaggedCount == 1 ? " fractile" : " fractiles")
      << " flagged: an analytic fractile outside the "
      << "simulated 95 % interval by more than " << PercentText(check.TolerancePercent) << " % of its value. "
      << check.MarkedCount << (check.MarkedCount == 1 ? " exact value" : " exact values")
      << " marked: a mean, standard deviation or probability outside its simulated 99.9 % interval.</p>\n";
  if (!check.Model.empty())
    out << "<p class=\"check\">At the dependency of the control file the check simulates " << EscapedText(check.Model)
        << ".</p>\n";
  // With nothing flagged, neither the table nor the note that explains it is written.
  if (check.Flagged.empty()) return;
  std::vector<TableRow> rows;
  // The fractile number indexes FractileHeader without a check, so it must lie from 0 to 4. Six
  // cells follow the label, to match the seven headings given below.
  for (const FlaggedFractile& f : check.Flagged)
    rows.push_back({PotentialLabel(f, unitsCode),
                    {FractileHeader[static_cast<std::size_t>(f.Fractile)], Figure(f.Analytic), Figure(f.Simulated),
                     Figure(f.Low), Figure(f.High), OutsideText(f.Outside)}});
  Table(out, "flagged",
        Texts({"Potential", "Fractile", "Analytic", "Simulated", "95 % interval from", "to", "% outside"}), rows);
  out << "<p class=\"note\">A flagged fractile is one that the fitted lognormal puts where a simulation of the "
         "same inputs seldom does: read it with care, and take the dashed curve as what the inputs describe. "
         "% outside: how far the analytic value lies from the interval, as a share of itself (\xE2\x80\x93 for a "
         "value of 0).</p>\n";
}

// One check feeds both the dashed curves and the paragraph that describes them, so the word
// "Dashed" in the text has curves to refer to. The aggregation data file's section calls Panels
// directly instead, since it has no check to show.
void WriteCurvesAndCheck(std::ostream& out, const PageSettings& page, const std::string& name,
                         const AggFileCurves& curves, const std::optional<PageCheck>& check) {
  Panels(out, page, name, curves, check ? &*check : nullptr);
  if (check) CheckSummary(out, *check, curves.UnitsCode);
}

// Opens the section and does not close it: the caller must write the closing tag after its last
// part. The items are taken by value because the run number, where there is one, is appended as
// the last of them.
void SectionHead(std::ostream& out, const PageSettings& page, const std::string& kind, const std::string& name,
                 std::vector<std::pair<std::string, std::string>> items) {
  // The kind goes into the class attribute unescaped, so it has to be a fixed word such as "play",
  // not text from a file.
  out << "<section class=\"unit " << kind << "\"";
  // This id is what a link in the summary leads to: a row's Anchor has to hold the same text as
  // the section's SectionId, or its link goes nowhere.
  if (!page.SectionId.empty()) out << " id=\"" << EscapedText(page.SectionId) << "\"";
  out << ">\n<h2>" << EscapedText(name) << "</h2>\n";
  if (!page.RunNumber.empty()) items.emplace_back("Run No.", page.RunNumber);
  Identification(out, items);
}

// A play's inputs as the play report prints them: the attributes, the
// probabilities and ratios, then the fractiles of the geologic variables
// with the cutoffs, the interpolated depths in parentheses.
void PlayInputs(std::ostream& out, const PlayInput& entered) {
  // The units' names follow the entered play's own code, so the labels agree with the numbers,
  // which are printed as entered and not converted.
  const UnitsNaming& units = UnitsOf(entered.UnitsCode);
  out << "<div class=\"side\"><div>\n<h3>Play attribute probabilities</h3>\n";
  Table(out, "inputs", Texts({"", "Probability"}),
        {{"Hydrocarbon source", {EnteredProbability(entered.ProbSource)}},
         {"Timing", {EnteredProbability(entered.ProbTiming)}},
         {"Migration", {EnteredProbability(entered.ProbMigration)}},
         {"Reservoir facies", {EnteredProbability(entered.ProbFacies)}},
         {"Marginal play", {EnteredProbability(entered.MarginalPlayProb)}}});
  out << "</div><div>\n<h3>Probabilities and ratios</h3>\n";
  Table(out, "inputs", Texts({"", "Value"}),
        {{"Conditional probability of at least one accumulation", {EnteredProbability(entered.ProbCondHC)}},
         {"Hydrocarbon probability, gas", {EnteredProbability(entered.ProbGas)}},
         {"Hydrocarbon probability, oil", {EnteredProbability(entered.ProbOil)}},
         {WithUnit("Gas/oil ratio", units.GasOilRatio), {Cut(entered.GasOilRatio, 8)}},
         {WithUnit("NGL ratio, nonassociated gas", units.NglRatio), {Cut(entered.NglNaRatio, 6)}},
         {WithUnit("NGL ratio, associated-dissolved gas", units.NglRatio), {Cut(entered.NglAdRatio, 6)}},
         {"Estimated % of resource in subplay", {Cut(entered.SubplayPct, 8)}}});
  // Two closings, for the second column and for the box that holds both columns side by side; the
  // fractiles' table then stands below them at its own width.
  out << "</div></div>\n<h3>Fractiles of the geologic variables</h3>\n";
  // Seven fractiles and the cutoff make eight cells, under a header of nine names that begins with
  // the labels' blank one.
  auto sizes = [](std::string label, const SevenReals& values, double cutoff) {
    TableRow row{std::move(label), {}};
    for (double v : values) row.Cells.push_back(Cut(v, 7));
    row.Cells.push_back(Cut(cutoff, 7));
    return row;
  };
  auto depths = [](std::string label, const SevenReals& values) {
    TableRow row{std::move(label), {}};
    for (std::size_t i = 0; i < values.size(); ++i) {
      // Positions 1, 2, 4 and 5, which are F95, F75, F25 and F05, thus get the parentheses.
      const bool interpolated = i != 0 && i != 3 && i != 6;  // F100, F50 and F0 are entered
      row.Cells.push_back(interpolated ? "(" + Cut(values[i], 7) + ")" : Cut(values[i], 7));
    }
    // Depths have no cutoff; the blank cell fills that column so that the row is as long as those
    // of the sizes. The row of counts below ends the same way.
    row.Cells.emplace_back();
    return row;
  };
  TableRow counts{"Cond. number of accumulations", {}};
  for (auto n : entered.NumAccum) counts.Cells.push_back(std::to_string(n));
  counts.Cells.emplace_back();
  Table(out, "inputs", Texts({"", "F100", "F95", "F75", "F50", "F25", "F05", "F0", "Cutoff"}),
        {sizes(WithUnit("Oil accumulation size", QuantityUnits(Oil, entered.UnitsCode)), entered.OilSize,
               entered.OilCutoff),
         sizes(WithUnit("Gas accumulation size", QuantityUnits(NaGas, entered.UnitsCode)), entered.GasSize,
               entered.GasCutoff),
         depths(WithUnit("Oil reservoir depth", units.Depth), entered.OilDepth),
         depths(WithUnit("Gas reservoir depth", units.Depth), entered.GasDepth), counts});
  out << "<p class=\"note\">In parentheses: depths interpolated between the entered F100, F50 and F0.</p>\n";
}

// Each commodity's block of the play report: the conditional number of
// accumulations and the accumulation size (mean and standard deviation),
// then the (B) and the unconditional play potential.
void PlayResults(std::ostream& out, const PlayInput& entered, const CommodityResults& results) {
  std::vector<TableRow> rows;
  const std::vector<std::string> none(6);  // no probability, no fractiles
  // Mean and standard deviation with six blanks, one for the probability and five for the
  // fractiles, give the eight cells that the rows made by Row also have.
  auto moments = [&](std::string label, double mean, double sd) {
    TableRow row{std::move(label), {Figure(mean), Figure(sd)}};
    row.Cells.insert(row.Cells.end(), none.begin(), none.end());
    return row;
  };
  for (Commodity k : ReportOrder) {
    const CommodityResult& r = results[k];
    rows.push_back({CommodityLabel(k, entered.UnitsCode), {}});
    rows.push_back(moments("Cond. no. of accumulations", r.NumMean, r.NumSD));
    rows.push_back(moments("Accumulation size", r.SizeMean, r.SizeSD));
    // The play's fractiles are passed from element 1 on, because that is the one printed under
    // F95; elements 1 to 5 fill the five columns and element 0 is not shown. The unconditional row
    // below does the same.
    rows.push_back(Row("Cond. (B) play potential",
                       {Figure(r.CondBPlayMean), Figure(r.CondBPlaySD), Probability(r.CondPlayProb)},
                       &r.CondBFractiles[1]));
    rows.push_back(Row("Uncond. play potential",
                       {Figure(r.UncondPlayMean), Figure(r.UncondPlaySD), Probability(r.UncondPlayProb)},
                       &r.UncondFractiles[1]));
  }
  Table(out, "results", Header({"", "Mean", "Std. Dev.", "Prob."}), rows);
}

void UnconditionalTable(std::ostream& out, const AggFileCurves& file) {
  std::vector<TableRow> rows;
  for (Commodity k : ReportOrder) {
    const ComponentBlock& b = file.Blocks[k];
    // A file's block begins with its F95, so the pointer is to the first element, not the second
    // as in PlayResults. The cutoff is a fourth lead cell, which the header below answers with a
    // fifth lead name.
    rows.push_back(Row(CommodityLabel(k, file.UnitsCode),
                       {Figure(b.Mean), Figure(b.SD), Probability(b.Prob), Figure(b.Cutoff)}, b.Fractiles.data()));
  }
  Table(out, "results", Header({"Unconditional potential", "Mean", "Std. Dev.", "Prob.", "Cutoff"}), rows);
}

// Each component's block as the aggregation report lists it, headed by its
// name and file: per commodity its probability, mean, F95, F50 and F05.
void ComponentsTable(std::ostream& out, const std::vector<std::string>& componentNames,
                     const std::vector<ComponentData>& components, char unitsCode) {
  std::vector<TableRow> rows;
  for (std::size_t i = 0; i < components.size(); ++i) {
    const ComponentData& component = components[i];
    // The names are looked up by the component's index, so componentNames must be in the same
    // order as components and at least as long. The label is markup, hence the escaping of the
    // joined text here.
    rows.push_back({EscapedText(component.Name.str() + " (" + componentNames[i] + ")"), {}});
    for (Commodity k : ReportOrder) {
      const ComponentBlock& b = component.Blocks[k];
      // Of the block's five fractiles, elements 0, 2 and 4 are F95, F50 and F05. The figures are
      // cut here, not rounded as in the results' tables, so the same value may differ in its last
      // digit between the two.
      rows.push_back(
          {CommodityLabel(k, unitsCode),
           {Cut(b.Prob, 7), Cut(b.Mean, 7), Cut(b.Fractiles[0], 7), Cut(b.Fractiles[2], 7), Cut(b.Fractiles[4], 7)}});
    }
  }
  Table(out, "components", Texts({"", "Prob.", "Mean", "F95", "F50", "F05"}), rows);
}

// The variance's parts of every commodity, the settings of the tornado with
// the refused ones named, and the tornado drawn.
void WhatDrivesThePlay(std::ostream& out, const PlaySensitivity& sensitivity) {
  out << "<h3>What drives this play</h3>\n<p class=\"drives\">The unconditional variance of each commodity in four "
         "parts, by the source of uncertainty that carries it, and the unconditional mean with each input moved on "
         "its own to a low and a high setting, the others as entered.</p>\n";
  // The columns after the variance take their names from VarianceShareNames and their values from
  // PartsOf, so those two must keep the same order and length, or parts would stand under the
  // wrong source.
  std::vector<std::string> header = {"Unconditional potential", "Variance"};
  for (const VarianceShareNaming& naming : VarianceShareNames) header.push_back(std::string(naming.Label));
  std::vector<TableRow> rows;
  for (Commodity k : ReportOrder) {
    const VarianceShares& shares = sensitivity.Shares[k];
    const double variance = VarianceOf(shares);
    TableRow row{CommodityLabel(k, sensitivity.UnitsCode), {Figure(variance)}};
    for (double part : PartsOf(shares)) row.Cells.push_back(Figure(part) + " (" + PercentOf(part, variance) + ")");
    rows.push_back(row);
  }
  Table(out, "shares", Texts(header), rows);
  std::vector<TableRow> settings;
  std::vector<std::string> refusals;
  // One pass fills both the settings' table and the list of refusals, so the refusals follow the
  // table's order, an input's low setting before its high one.
  for (const TornadoBar& bar : sensitivity.Tornado.Bars) {
    const std::string label(NamingOf(bar.Input).Label);
    settings.push_back(
        {EscapedText(label), {SettingText(bar.Entered), StatedSetting(bar, false), StatedSetting(bar, true)}});
    for (bool high : {false, true})
      if (const TornadoSetting& s = high ? bar.High : bar.Low; s.Refusal)
        refusals.push_back(label + " at " + StatedSetting(bar, high) + ": " + *s.Refusal);
  }
  Table(out, "settings", Texts({"Input", "Entered", "Low setting", "High setting"}), settings);
  if (!refusals.empty()) {
    out << "<p class=\"refused\">Refused settings: the play with the input at that setting is refused.</p>\n<ul "
           "class=\"refused\">\n";
    for (const std::string& refusal : refusals) out << "<li>" << EscapedText(refusal) << "</li>\n";
    out << "</ul>\n";
  }
  WriteTornadoPanels({sensitivity}, {}, out);
}

// How an aggregate through correlations was added: the model, its notes and
// the correlations used.
void CorrelationPart(std::ostream& out, const PageCorrelation& correlation) {
  out << "<p>" << EscapedText(correlation.Model) << "</p>\n";
  for (const std::string& note : correlation.Notes) out << "<p class=\"note\">" << EscapedText(note) << "</p>\n";
  // No rows means no correlated pair: a sentence takes the table's place, and the model and notes
  // above it stay.
  if (correlation.Rows.empty()) {
    out << "<p>No pair of components is correlated: every component independent.</p>\n";
    return;
  }
  std::vector<TableRow> rows;
  // A row's first text is its label and the others its cells. It must hold at least one text,
  // since front and begin + 1 need an element; with the label alone Table would print it as a
  // heading across the columns.
  for (const std::vector<std::string>& row : correlation.Rows)
    rows.push_back({EscapedText(row.front()), std::vector<std::string>(row.begin() + 1, row.end())});
  Table(out, "correlations", Texts(correlation.Header), rows);
}

// The simulated values with their intervals beside the blend at the control
// file's dependency, commodity by commodity.
void SimulatedValues(std::ostream& out, const PageCorrelation& correlation, char unitsCode) {
  out << "<h3>Simulated, with 95 % intervals</h3>\n";
  std::vector<TableRow> rows;
  for (Commodity k : ReportOrder) {
    rows.push_back({CommodityLabel(k, unitsCode), {}});
    for (const SimulatedRow& r : correlation.Values[k]) {
      // One choice of format covers the value, both ends of the interval and the blend, so the
      // numbers in a row can be compared digit by digit. An exact value has no interval, and its
      // cell stays blank.
      auto shown = [&](double x) { return r.Probability ? Probability(x) : Figure(x); };
      rows.push_back({EscapedText(r.Label),
                      {shown(r.Value), r.Exact ? "" : shown(r.Low) + " - " + shown(r.High), shown(r.Blend)}});
    }
  }
  Table(out, "simulated", Texts({"", "Simulated", "95 % interval", "D = " + DependencyText(correlation.Dependency)}),
        rows);
}

}  // namespace

void WritePlaySection(const PageSettings& page, const std::string& path, const PlayInput& entered,
                      const CommodityResults& results, const std::optional<PageCheck>& check,
                      const std::optional<PlaySensitivity>& sensitivity, std::ostream& out) {
  const std::string name = entered.PlayName.str();
  SectionHead(out, page, "play", name,
              {{"Play", name},
               {"Province", Trimmed(entered.ProvinceName.str() + " " + entered.ProvinceNumber.str())},
               {"Evaluator", entered.Evaluator.str()},
               {"Assessment date", entered.AssessDate.str()},
               {"Units", UnitsName(entered.UnitsCode)},
               {"Play data file", path}});
  PlayInputs(out, entered);
  out << "<h3>Estimated resources</h3>\n";
  PlayResults(out, entered, results);
  // The results are recast as the curves of a data file, the form that Panels takes, so plays,
  // files and aggregations share one way of drawing.
  WriteCurvesAndCheck(out, page, name, PlayResultCurves(path, entered, results), check);
  if (sensitivity) WhatDrivesThePlay(out, *sensitivity);
  out << "</section>\n";
}

// The flag checked does not run or draw a check; it adds the sentence that says why this section
// has none while others on the page may.
void WriteAggFileSection(const PageSettings& page, const AggFileCurves& file, bool checked, std::ostream& out) {
  SectionHead(out, page, "agg", file.Name,
              {{"Name", file.Name}, {"Units", UnitsName(file.UnitsCode)}, {"Aggregation data file", file.HostPath}});
  out << "<h3>Estimated resources</h3>\n";
  UnconditionalTable(out, file);
  Panels(out, page, file.Name, file);
  if (checked)
    out << "<p class=\"check\">An aggregation data file holds no model to simulate: no Monte Carlo check.</p>\n";
  out << "</section>\n";
}

void WriteAggregationSection(const PageSettings& page, const std::string& path,
                             const std::vector<std::string>& componentNames, const std::vector<ComponentData>& read,
                             const AggregateRecord& dep, const AggregateRecord& indep,
                             const std::optional<PageCheck>& check, std::ostream& out,
                             const PageCorrelation* correlation) {
  const std::string name = dep.AggregationName.str();
  SectionHead(out, page, "aggregation", name,
              {{"Project", dep.ProjectName.str()},
               {"Aggregation", name},
               {"Dependency", DependencyText(dep.Dependency)},
               {"Units", UnitsName(dep.UnitsCode)},
               {"Control file", path}});
  out << "<h3>Components</h3>\n";
  ComponentsTable(out, componentNames, read, dep.UnitsCode);
  // With correlations, the model and its table replace the sentence on the degree of dependency,
  // and the simulated values are added after the results. A null pointer means that the components
  // were added by the dependency alone.
  if (correlation)
    CorrelationPart(out, *correlation);
  else
    out << "<p>Added with a degree of dependency of " << DependencyText(dep.Dependency)
        << " (0 independent, 1 in lockstep).</p>\n";
  out << "<h3>Estimated resources</h3>\n";
  std::vector<TableRow> rows;
  for (Commodity k : ReportOrder) {
    const AggCommodity& d = dep.Commodities[k];
    rows.push_back({CommodityLabel(k, dep.UnitsCode), {}});
    // The two records share the work: the conditional fractiles come from dep and the
    // unconditional ones from indep, while mean, standard deviation and probability in both rows
    // come from dep. Swapping the records would put fractiles under the wrong potential. The
    // conditional row's probability is 1 because it takes the quantity as present.
    rows.push_back(
        Row("Cond. aggregate potential", {Figure(d.CondMean), Figure(d.CondSD), Probability(1)}, d.Fractiles.data()));
    rows.push_back(Row("Uncond. aggregate potential", {Figure(d.UncondMean), Figure(d.UncondSD), Probability(d.Prob)},
                       indep.Commodities[k].Fractiles.data()));
  }
  Table(out, "results", Header({"", "Mean", "Std. Dev.", "Prob."}), rows);
  if (correlation) SimulatedValues(out, *correlation, dep.UnitsCode);
  WriteCurvesAndCheck(out, page, name, AggregateResultCurves(path, dep, indep), check);
  out << "</section>\n";
}

namespace {

// The summary's header rows: the name, then each commodity's five columns
// under its label (with its units where every row shares them).
void SummaryHeader(const std::vector<SummaryRow>& rows, std::ostream& out) {
  // Needs at least one row, since front is read below once the units agree; WriteSummarySection
  // returns before this on an empty list. The same test there decides on the units' cells and the
  // span, so the two must stay alike.
  const bool oneUnits = std::all_of(rows.begin(), rows.end(),
                                    [&](const SummaryRow& row) { return row.UnitsCode == rows.front().UnitsCode; });
  out << "<tr><th rowspan=\"2\">Play or aggregate</th>";
  if (!oneUnits) out << "<th rowspan=\"2\">Units</th>";
  for (Commodity k : SummaryCommodities)
    out << "<th colspan=\"5\">"
        << (oneUnits ? CommodityLabel(k, rows.front().UnitsCode) : EscapedText(CommodityTable[k].Label)) << "</th>";
  out << "</tr>\n<tr>";
  for (std::size_t i = 0; i < SummaryCommodities.size(); ++i)
    for (const char* column : {"Prob.", "Mean", "F95", "F50", "F05"}) out << "<th>" << column << "</th>";
  out << "</tr>\n";
}

// A row without a name shows its file instead, and one without an anchor shows plain text in place
// of a link. The figures must be in the order of SummaryCommodities, five cells to a commodity, as
// SummaryHeader names them.
void SummaryTableRow(const SummaryRow& row, bool withUnits, std::ostream& out) {
  const std::string name = EscapedText(row.Name.empty() ? row.File : row.Name);
  out << "<tr><th scope=\"row\">"
      << (row.Anchor.empty() ? name : "<a href=\"#" + EscapedText(row.Anchor) + "\">" + name + "</a>") << "</th>";
  if (withUnits) out << "<td>" << EscapedText(UnitsName(row.UnitsCode)) << "</td>";
  for (const SummaryFigures& f : row.Figures)
    for (const std::string& cell :
         {Probability(f.Probability), Figure(f.Mean), Figure(f.F95), Figure(f.F50), Figure(f.F05)})
      out << "<td>" << cell << "</td>";
  out << "</tr>\n";
}

}  // namespace

void WriteSummarySection(const std::vector<SummaryRow>& rows, std::ostream& out) {
  if (rows.empty()) return;
  const bool oneUnits = std::all_of(rows.begin(), rows.end(),
                                    [&](const SummaryRow& row) { return row.UnitsCode == rows.front().UnitsCode; });
  // The name, the units' column where the codes differ, and five columns per commodity: with three
  // commodities that would be 16 columns for shared units and 17 for mixed ones.
  const std::size_t columns = 1 + (oneUnits ? 0 : 1) + 5 * SummaryCommodities.size();
  out << "<section class=\"summary\" id=\"summary\">\n<h2>Summary</h2>\n<p class=\"note\">The unconditional "
         "potential of each play and aggregate below: its probability, mean and fractiles F95, F50 and F05, as its "
         "section gives them; a name leads to its section.</p>\n<div class=\"wide\"><table class=\"summary\">\n";
  SummaryHeader(rows, out);
  // Plays come first, then aggregates, each group in the order of the rows given, unlike the
  // charts below, which sort by mean. A group without rows gets no heading.
  for (bool aggregates : {false, true}) {
    const bool any =
        std::any_of(rows.begin(), rows.end(), [&](const SummaryRow& r) { return r.Aggregate == aggregates; });
    if (!any) continue;
    out << "<tr class=\"group\"><th colspan=\"" << columns << "\">" << (aggregates ? "Aggregates" : "Plays")
        << "</th></tr>\n";
    for (const SummaryRow& row : rows)
      if (row.Aggregate == aggregates) SummaryTableRow(row, !oneUnits, out);
  }
  out << "</table></div>\n<h3>Ranges</h3>\n<p class=\"note\">Each bar runs from F95 to F05 of the unconditional "
         "potential on a logarithmic axis, the diamond its mean; the plays by mean, then the aggregates.</p>\n";
  WriteRangeCharts(rows, out);
  out << "</section>\n";
}

// The empty elements are closed as XML closes them, so that the whole page is
// also well-formed XML, which an XML parser can check.
void WritePageHead(const PageSettings& page, std::ostream& out) {
  // The style sheets go in unescaped, and an XML parser reads them as ordinary text, so a bare
  // ampersand or less-than sign added to one would break the page's well-formedness. The title is
  // escaped in both places.
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n"
         "<title>"
      << EscapedText(page.Title) << "</title>\n<style>\n"
      << PageStyle << ExceedanceStyleSheet() << RangeChartStyleSheet() << "\n</style>\n</head>\n<body>\n<h1>"
      << EscapedText(page.Title) << "</h1>\n";
  if (page.MadeAt) out << "<p class=\"made\">Made on " << DateText(page.MadeAt) << ".</p>\n";
}

// Closes just the body and the document, so the sections must have been closed before.
void WritePageEnd(std::ostream& out) { out << "</body>\n</html>\n"; }
