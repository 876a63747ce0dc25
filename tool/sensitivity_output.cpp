/*
 * Presents one play's sensitivity as text with rounded figures, or as CSV rows and JSON with
 * figures in full precision. Each form goes through the commodities in the order given, takes the
 * variance's parts from PartsOf and the order of the inputs from TornadoRanking, and uses each
 * ranked input as the index of its bar. A refused setting carries a message in place of usable
 * figures, so Refusal is tested before figures are read. The CSV header is a call of its own, to
 * be made once before the rows of the first play.
 */
#include "tool/sensitivity_output.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "common/numeric/conversion.h"
#include "common/numeric/formatting.h"
#include "common/numeric/visible_text.h"
#include "pictures/svg_text.h"
#include "tool/command_support.h"
#include "tool/csv_table.h"
#include "tool/json_fields.h"

namespace {

// The reports' figures: seven digits, rounded, without their column's blanks.
std::string Figure(double x) {
  // The blanks that fill the width of 13 are dropped because the callers align the figure to their
  // own columns.
  std::string text = FixedRound(x, 13, 7);
  TrimBlanks(text);
  return text;
}

// Text longer than the width is kept whole and pushes the rest of the line to the right. The test
// also guards the subtraction, which is unsigned and would wrap round to a huge count.
std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// Guarded like Padded: "12" at width 4 gets two blanks before it, and a longer text is returned
// unchanged.
std::string RightAligned(const std::string& text, std::size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// The settings are the same for every commodity, so they are written once per play, ahead of the
// commodities. The bars are gone through twice, first for the table and then for the messages of
// refused settings, which would not fit its columns.
void WriteSettings(std::ostream& out, const PlayTornado& tornado) {
  out << "Each input moved on its own, the others as entered: the probabilities 0.1 down and up (within 0 to 1),\n"
         "the subplay per cent 10 points, the ratios, the cutoffs and the rows of fractiles times 0.8 and 1.25\n"
         "(the counts rounded to whole numbers).\n\n";
  out << "  " << Padded("Input", 36) << Padded("Entered", 22) << Padded("Low setting", 22) << "High setting\n";
  for (const TornadoBar& bar : tornado.Bars) {
    const TornadoInputNaming& naming = NamingOf(bar.Input);
    out << "  " << Padded(std::string(naming.Label), 36) << Padded(SettingText(bar.Entered), 22)
        << Padded(StatedSetting(bar, false), 22) << StatedSetting(bar, true) << '\n';
  }
  // Set once the heading is out, so that it appears just before the first refused setting and not
  // at all when none was refused.
  bool heading = false;
  for (const TornadoBar& bar : tornado.Bars) {
    const TornadoInputNaming& naming = NamingOf(bar.Input);
    // The low setting comes before the high one, as in the table above.
    for (bool high : {false, true}) {
      const TornadoSetting& setting = high ? bar.High : bar.Low;
      if (!setting.Refusal) continue;
      if (!heading) out << "\nRefused settings:\n";
      heading = true;
      // The message is cut to PlayMessageLength here; a shorter one stays whole, since substr
      // stops at the end of the text. The JSON and CSV forms carry it uncut.
      out << "  " << naming.Label << " at " << StatedSetting(bar, high) << ": "
          << setting.Refusal->substr(0, PlayMessageLength) << '\n';
    }
  }
}

void WriteShares(std::ostream& out, const VarianceShares& shares) {
  const double variance = VarianceOf(shares);
  // Tested before the parts are stated, since a percentage of a zero variance has no meaning.
  if (variance == 0) {
    out << "  Not present in the play as entered: no variance to part.\n";
    return;
  }
  out << "  The variance " << Figure(variance) << " in four parts:\n";
  // The parts and VarianceShareNames are read with the same index, so a change in the order of one
  // must be made in the other.
  const auto parts = PartsOf(shares);
  for (std::size_t i = 0; i < parts.size(); ++i)
    out << "    " << Padded(std::string(VarianceShareNames[i].Label), 50) << RightAligned(Figure(parts[i]), 12)
        << RightAligned(PercentOf(parts[i], variance), 9) << '\n';
}

// The ranking belongs to one commodity, so the same input can stand at different ranks in the
// tables of two commodities.
void WriteTornadoTable(std::ostream& out, const PlayTornado& tornado, Commodity k) {
  out << "  The inputs by the larger change of the mean:\n";
  // Six blanks stand above the rank's column: four for the number and two after it, so that the
  // labels line up under "Input".
  out << "      " << Padded("Input", 36);
  for (const char* column : {"Mean low", "Mean high", "F95 low", "F95 high", "F05 low", "F05 high"})
    out << RightAligned(column, 11);
  out << '\n';
  const auto ranking = TornadoRanking(tornado, k);
  for (std::size_t rank = 0; rank < ranking.size(); ++rank) {
    // Bars is indexed by the input's own number, not by the rank, so the bars must lie in the
    // order of the enumeration.
    const TornadoBar& bar = tornado.Bars[static_cast<int>(ranking[rank])];
    out << RightAligned(std::to_string(rank + 1), 4) << "  " << Padded(std::string(NamingOf(bar.Input).Label), 36);
    // The pointer to member lets one lambda read whichever figure the column wants. The refusal is
    // tested first, so the figures of a refused setting are never shown.
    auto cell = [&](const TornadoSetting& s, double PotentialFigures::*figure) {
      return RightAligned(s.Refusal ? "refused" : Figure(s.Figures[k].*figure), 11);
    };
    // The order must match the headings above: for each figure the low setting, then the high one.
    for (double PotentialFigures::*figure : {&PotentialFigures::Mean, &PotentialFigures::F95, &PotentialFigures::F05})
      out << cell(bar.Low, figure) << cell(bar.High, figure);
    out << '\n';
  }
}

nlohmann::ordered_json FiguresJson(const PotentialFigures& f) {
  return {{"mean", f.Mean}, {"f95", f.F95}, {"f05", f.F05}};
}

// Each input that is moved by the name of its column in the table of plays,
// a row of fractiles by the name its columns share.
constexpr std::array<std::string_view, TornadoInputCount> InputKeys = {"prob_hydrocarbon_source",
                                                                       "prob_timing",
                                                                       "prob_migration",
                                                                       "prob_reservoir_facies",
                                                                       "prob_accumulation",
                                                                       "prob_gas",
                                                                       "gas_oil_ratio",
                                                                       "nglna_ratio",
                                                                       "nglad_ratio",
                                                                       "subplay_percent",
                                                                       "oil_cutoff",
                                                                       "gas_cutoff",
                                                                       "oil_size",
                                                                       "gas_size",
                                                                       "count"};
// InputKeys must follow the order of TornadoInput. An entry left out at its end would still
// compile and give that input an empty key.
std::string_view InputKey(TornadoInput input) { return InputKeys[static_cast<std::size_t>(input)]; }

// An input's values: a number, or a row's seven fractiles labelled.
nlohmann::ordered_json ValuesJson(const std::vector<double>& values) {
  // The number of values decides the form: seven become an object of labelled fractiles, a single
  // 0.3 is written as the number 0.3, and an empty list becomes null.
  if (values.size() == SevenFractileKeys.size()) {
    std::array<double, 7> row{};
    std::copy(values.begin(), values.end(), row.begin());
    return SevenFractilesJson(row);
  }
  return values.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(values.front());
}

// The object holds either "refused" alone or the three figures, so a reader can tell the cases
// apart by looking for that key.
nlohmann::ordered_json SettingJson(const TornadoSetting& setting, Commodity k) {
  nlohmann::ordered_json j;
  if (setting.Refusal) {
    j["refused"] = *setting.Refusal;
    return j;
  }
  return FiguresJson(setting.Figures[k]);
}

// The bars keep their stored order here because no commodity is involved; the ranked order stands
// in each commodity's "tornado".
nlohmann::ordered_json SettingsJson(const PlayTornado& tornado) {
  nlohmann::ordered_json settings = nlohmann::ordered_json::array();
  for (const TornadoBar& bar : tornado.Bars) {
    const TornadoInputNaming& naming = NamingOf(bar.Input);
    nlohmann::ordered_json j;
    j["input"] = InputKey(bar.Input);
    j["label"] = naming.Label;
    j["move"] = naming.Move == TornadoMove::Step ? "step" : "factor";
    j["low_by"] = naming.Low;
    j["high_by"] = naming.High;
    // The key "move" tells how to read the next two: as steps added to the entered value or as
    // factors applied to it.
    j["entered"] = ValuesJson(bar.Entered);
    j["low"] = ValuesJson(bar.Low.Values);
    j["high"] = ValuesJson(bar.High.Values);
    // The keys for refusals exist only where there was one, beside the values that were tried.
    if (bar.Low.Refusal) j["low_refused"] = *bar.Low.Refusal;
    if (bar.High.Refusal) j["high_refused"] = *bar.High.Refusal;
    settings.push_back(j);
  }
  return settings;
}

// The four parts of the variance by key.
constexpr std::array<std::string_view, 4> ShareKeys = {"accum_size", "accum_number", "accum_kind", "play_risk"};
// The keys follow the order of PartsOf and VarianceShareNames, as all three are read with one
// index.
std::string_view ShareKey(std::size_t i) { return ShareKeys[i]; }

// The fields of a CSV row, empty where the row's part has none.
struct SensitivityCsvRow {
  // Strings throughout, so that a field no one sets comes out as an empty cell: a share row leaves
  // the settings and figures empty, a tornado row the variance and share.
  std::string part, rank, input, name, entered, low, high;
  std::array<std::string, 9> figures;  // entered, low and high mean, F95 and F05
  std::string lowRefused, highRefused, variance, share;
};

// Puts the cells in the order of WriteSensitivityCsvHeader: 11 from the file to the high setting,
// 9 figures and 4 at the end make its 24 columns. A column added in one place must be added in the
// other.
void WriteCsvRow(std::ostream& out, const std::string& fileName, const PlaySensitivity& s, Commodity k,
                 const SensitivityCsvRow& row) {
  std::vector<std::string> cells = {fileName,
                                    s.PlayName,
                                    std::string(CommodityTable[k].Key),
                                    std::string(QuantityUnits(k, s.UnitsCode)),
                                    row.part,
                                    row.rank,
                                    row.input,
                                    row.name,
                                    row.entered,
                                    row.low,
                                    row.high};
  cells.insert(cells.end(), row.figures.begin(), row.figures.end());
  cells.insert(cells.end(), {row.lowRefused, row.highRefused, row.variance, row.share});
  out << CsvLine(cells);
}

// A number for machines: as many digits as it takes to read it back.
std::string Exact(double x) {
  // Seventeen significant digits identify a double, so 0.1 is written as 0.10000000000000001. With
  // sign, point and exponent that takes at most 24 characters, which fits the buffer.
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", x);
  return text;
}

}  // namespace

void WriteSensitivityText(std::ostream& out, const std::string& fileName, const PlaySensitivity& sensitivity,
                          const std::vector<Commodity>& commodities) {
  out << "WHAT DRIVES " << sensitivity.PlayName << " (" << fileName << ")\n\n";
  WriteSettings(out, sensitivity.Tornado);
  for (Commodity k : commodities) {
    const PotentialFigures& entered = sensitivity.Tornado.Entered[k];
    out << '\n'
        << CommodityWithUnits(k, sensitivity.UnitsCode) << ": unconditional mean " << Figure(entered.Mean) << ", F95 "
        << Figure(entered.F95) << ", F05 " << Figure(entered.F05) << '\n';
    // The shares are indexed by the commodity itself, not by its place in the list, so any choice
    // and order of commodities works.
    WriteShares(out, sensitivity.Shares[k]);
    WriteTornadoTable(out, sensitivity.Tornado, k);
  }
}

void WriteSensitivityCsvHeader(std::ostream& out) {
  out << CsvLine({"file",     "play",      "commodity",   "units",        "part",         "rank",
                  "input",    "name",      "entered",     "low_setting",  "high_setting", "entered_mean",
                  "low_mean", "high_mean", "entered_f95", "low_f95",      "high_f95",     "entered_f05",
                  "low_f05",  "high_f05",  "low_refused", "high_refused", "variance",     "share"});
}

// For each commodity the share rows come first and then the tornado rows by rank. The column
// "part" tells the two kinds apart, which fill different columns of the same table.
void WriteSensitivityCsvRows(std::ostream& out, const std::string& fileName, const PlaySensitivity& sensitivity,
                             const std::vector<Commodity>& commodities) {
  const PlayTornado& tornado = sensitivity.Tornado;
  for (Commodity k : commodities) {
    const VarianceShares& shares = sensitivity.Shares[k];
    const auto parts = PartsOf(shares);
    for (std::size_t i = 0; i < parts.size(); ++i) {
      SensitivityCsvRow row;
      row.part = "share";
      row.input = ShareKey(i);
      row.name = VarianceShareNames[i].Label;
      row.variance = Exact(parts[i]);
      // A fraction, not a percentage: a part of 2 in a variance of 8 gives 0.25. A zero variance
      // gives 0 instead of a division by zero.
      row.share = Exact(VarianceOf(shares) > 0 ? parts[i] / VarianceOf(shares) : 0);
      WriteCsvRow(out, fileName, sensitivity, k, row);
    }
    const auto ranking = TornadoRanking(tornado, k);
    for (std::size_t rank = 0; rank < ranking.size(); ++rank) {
      const TornadoBar& bar = tornado.Bars[static_cast<int>(ranking[rank])];
      SensitivityCsvRow row;
      row.part = "tornado";
      row.rank = std::to_string(rank + 1);
      row.input = InputKey(bar.Input);
      row.name = NamingOf(bar.Input).Label;
      // SettingText makes one text of all the values, so even a row of fractiles takes a single
      // cell.
      row.entered = SettingText(bar.Entered);
      row.low = SettingText(bar.Low.Values);
      row.high = SettingText(bar.High.Values);
      const PotentialFigures& e = tornado.Entered[k];
      // A null pointer marks a refused setting, which the lambda below turns into an empty cell;
      // the message goes into its own column.
      const PotentialFigures *low = bar.Low.Refusal ? nullptr : &bar.Low.Figures[k],
                             *high = bar.High.Refusal ? nullptr : &bar.High.Figures[k];
      auto exact = [](const PotentialFigures* f, double PotentialFigures::*figure) {
        return f ? Exact(f->*figure) : std::string();
      };
      // Runs from 0 to 8, three slots per figure: entered, low, high. The low F95, for example,
      // lands in slot 4, which is the header's low_f95 after the 11 leading cells.
      std::size_t column = 0;
      for (double PotentialFigures::*figure :
           {&PotentialFigures::Mean, &PotentialFigures::F95, &PotentialFigures::F05}) {
        row.figures[column++] = exact(&e, figure);
        row.figures[column++] = exact(low, figure);
        row.figures[column++] = exact(high, figure);
      }
      row.lowRefused = bar.Low.Refusal.value_or("");
      row.highRefused = bar.High.Refusal.value_or("");
      WriteCsvRow(out, fileName, sensitivity, k, row);
    }
  }
}

// The settings are stated once for the play, and each commodity then refers to them by the input's
// key.
nlohmann::ordered_json SensitivityJson(const std::string& fileName, const PlaySensitivity& sensitivity,
                                       const std::vector<Commodity>& commodities) {
  const PlayTornado& tornado = sensitivity.Tornado;
  nlohmann::ordered_json j;
  j["file"] = Utf8Text(fileName);
  j["play"] = Utf8Text(sensitivity.PlayName);
  j["units_code"] = std::string(1, sensitivity.UnitsCode);
  j["settings"] = SettingsJson(tornado);
  nlohmann::ordered_json all = nlohmann::ordered_json::array();
  for (Commodity k : commodities) {
    const VarianceShares& shares = sensitivity.Shares[k];
    nlohmann::ordered_json c;
    // Merged into the object first, so that the commodity's key and units precede its figures.
    c.update(CommodityJson(k, sensitivity.UnitsCode));
    c["entered"] = FiguresJson(tornado.Entered[k]);
    c["variance"] = VarianceOf(shares);
    nlohmann::ordered_json parts;
    const auto values = PartsOf(shares);
    // These are amounts of variance, not fractions; a reader divides by "variance" above to get
    // what the CSV calls "share".
    for (std::size_t i = 0; i < values.size(); ++i) parts[std::string(ShareKey(i))] = values[i];
    c["shares"] = parts;
    nlohmann::ordered_json bars = nlohmann::ordered_json::array();
    // The place in the array is the rank, which is not written as a key.
    for (TornadoInput input : TornadoRanking(tornado, k)) {
      const TornadoBar& bar = tornado.Bars[static_cast<int>(input)];
      bars.push_back({{"input", InputKey(input)},
                      {"swing", MeanSwing(tornado, bar, k)},
                      {"low", SettingJson(bar.Low, k)},
                      {"high", SettingJson(bar.High, k)}});
    }
    c["tornado"] = bars;
    all.push_back(c);
  }
  j["commodities"] = all;
  return j;
}
