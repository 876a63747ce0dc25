/*
 * Moves a play's inputs one at a time to a low and a high setting, assesses a fresh copy of the
 * play at each, and compares the resulting potentials with those of the play as entered.
 * AssessTornado walks the inputs; AssessSetting moves, checks and assesses one copy and turns a
 * refusal into a stored message instead of letting it end the run. The bars this fills must exist
 * before MeanSwing and TornadoRanking can rank them for a commodity. AssessSensitivity joins the
 * tornado to the variance shares.
 */
#include "play/engine/play_tornado.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/platform/end/program_end.h"
#include "play/engine/play_assessment.h"
#include "play/engine/play_input.h"

namespace {

// The tornado's plays are assessed without the count fractiles, which its
// figures do not use.
constexpr char TornadoNumAccumChoice = 'N';

// A value as a user would type it: to 12 significant digits, so that 0.9 -
// 0.1 is 0.8 and 3 x 0.8 is 2.4.
std::string TypedText(double x) {
  // Twelve digits with sign, point and a three-digit exponent take at most 19 characters, so 32
  // leave room for the terminator.
  char text[32];
  std::snprintf(text, sizeof text, "%.12g", x);
  return text;
}
// Going through the text yields the very double that reading the typed value gives, without the
// residue of the arithmetic before it.
double Typed(double x) { return std::strtod(TypedText(x).c_str(), nullptr); }

// Points into the play passed in, so a write through the result changes that play. Null sends the
// callers on to SizeRowOf, and null from there means the row of counts.
double* ValueOf(PlayInput& play, TornadoInput input) {
  switch (input) {
    case TornadoInput::ProbSource: return &play.ProbSource;
    case TornadoInput::ProbTiming: return &play.ProbTiming;
    case TornadoInput::ProbMigration: return &play.ProbMigration;
    case TornadoInput::ProbFacies: return &play.ProbFacies;
    case TornadoInput::ProbCondHC: return &play.ProbCondHC;
    case TornadoInput::ProbGas: return &play.ProbGas;
    case TornadoInput::GasOilRatio: return &play.GasOilRatio;
    case TornadoInput::NglNaRatio: return &play.NglNaRatio;
    case TornadoInput::NglAdRatio: return &play.NglAdRatio;
    case TornadoInput::SubplayPct: return &play.SubplayPct;
    case TornadoInput::OilCutoff: return &play.OilCutoff;
    case TornadoInput::GasCutoff: return &play.GasCutoff;
    default: return nullptr;  // a row
  }
}

SevenReals* SizeRowOf(PlayInput& play, TornadoInput input) {
  if (input == TornadoInput::OilSize) return &play.OilSize;
  if (input == TornadoInput::GasSize) return &play.GasSize;
  return nullptr;
}

std::vector<double> EnteredValues(const PlayInput& entered, TornadoInput input) {
  // The copy is needed because ValueOf and SizeRowOf hand out pointers for writing, which a const
  // play cannot give.
  PlayInput play = entered;
  if (const double* value = ValueOf(play, input)) return {*value};
  if (const SevenReals* row = SizeRowOf(play, input)) return {row->begin(), row->end()};
  return {entered.NumAccum.begin(), entered.NumAccum.end()};
}

// The input of the play moved by the setting's step or factor; the values
// it takes are kept in the setting. A count that leaves the 16 bits of its
// line is refused as that line is.
void MoveInput(PlayInput& play, TornadoInput input, double by, TornadoSetting& setting) {
  const TornadoInputNaming& naming = NamingOf(input);
  // A step is held to its range: 0.95 moved by 0.1 gives 1.05 and becomes 1. A factor must not be
  // clamped, since its Least and Most are both 0 and would force the value to 0.
  if (double* value = ValueOf(play, input)) {
    *value = naming.Move == TornadoMove::Step ? std::clamp(Typed(*value + by), naming.Least, naming.Most)
                                              : Typed(*value * by);
    setting.Values = {*value};
  } else if (SevenReals* row = SizeRowOf(play, input)) {
    for (double& size : *row) size = Typed(size * by);
    setting.Values.assign(row->begin(), row->end());
  } else {
    // Rounding keeps the row's rules: a count of at least 1 stays at least 1
    // (0.8 rounds to 1), and a row that does not decrease still does not.
    std::vector<long> counts;
    // At a factor of 1.25 a count of 2 gives 2.5 and rounds to 3. The products are kept as long
    // because 30000 becomes 37500, beyond 16 bits, which CountOfText then refuses.
    for (std::int16_t count : play.NumAccum) counts.push_back(std::lround(by * count));
    // Stored before the conversion below, so that a refused row still shows the counts it was
    // moved to.
    setting.Values.assign(counts.begin(), counts.end());
    for (std::size_t i = 0; i < counts.size(); ++i) play.NumAccum[i] = CountOfText(std::to_string(counts[i]));
  }
}

TornadoSetting AssessSetting(const PlayInput& entered, TornadoInput input, double by) {
  TornadoSetting setting;
  const RunFailure failure = CatchRunFailure([&] {
    // Each setting starts from the entered play, so no earlier move or scaling carries over.
    PlayInput play = entered;
    MoveInput(play, input, by, setting);
    CheckPlayInput(play);
    CommodityResults results;
    SilentProgress progress;
    AssessPlayInput(play, "", TornadoNumAccumChoice, results, progress);
    // Reached only when nothing was refused; otherwise Figures stays at its zeros.
    FiguresOf(results, setting.Figures);
  });
  if (failure) setting.Refusal = failure->message;
  return setting;
}

}  // namespace

std::string SettingText(const std::vector<double>& values) {
  std::string text;
  for (double value : values) text += (text.empty() ? "" : " ") + TypedText(value);
  return text;
}

std::string StatedSetting(const TornadoBar& bar, bool high) {
  const TornadoInputNaming& naming = NamingOf(bar.Input);
  if (bar.Input == TornadoInput::OilSize || bar.Input == TornadoInput::GasSize)
    return "x " + TypedText(high ? naming.High : naming.Low);
  return SettingText(high ? bar.High.Values : bar.Low.Values);
}

void FiguresOf(const CommodityResults& results, CommodityFigures& figures) {
  for (int k = 0; k < CommodityCount; ++k) {
    const CommodityResult& r = results[k];
    // Slots 1 and 5 hold F95 and F05, in the order PotentialFigures declares them.
    figures[k] = {r.UncondPlayMean, r.UncondFractiles[1], r.UncondFractiles[5]};
  }
}

void AssessTornado(const PlayInput& entered, const CommodityResults& results, PlayTornado& tornado) {
  FiguresOf(results, tornado.Entered);
  for (int i = 0; i < TornadoInputCount; ++i) {
    const auto input = static_cast<TornadoInput>(i);
    const TornadoInputNaming& naming = NamingOf(input);
    TornadoBar& bar = tornado.Bars[i];
    bar.Input = input;
    bar.Entered = EnteredValues(entered, input);
    bar.Low = AssessSetting(entered, input, naming.Low);
    bar.High = AssessSetting(entered, input, naming.High);
  }
}

double MeanSwing(const PlayTornado& tornado, const TornadoBar& bar, Commodity k) {
  double swing = 0;
  // A refused setting's zero figures would otherwise count as a swing of the whole mean. With an
  // entered mean of 10 and settings giving 8 and 13, the swing is 3.
  for (const TornadoSetting* setting : {&bar.Low, &bar.High})
    if (!setting->Refusal) swing = std::max(swing, std::abs(setting->Figures[k].Mean - tornado.Entered[k].Mean));
  return swing;
}

std::array<TornadoInput, TornadoInputCount> TornadoRanking(const PlayTornado& tornado, Commodity k) {
  std::array<TornadoInput, TornadoInputCount> ranking;
  for (int i = 0; i < TornadoInputCount; ++i) ranking[i] = static_cast<TornadoInput>(i);
  std::stable_sort(ranking.begin(), ranking.end(), [&](TornadoInput a, TornadoInput b) {
    return MeanSwing(tornado, tornado.Bars[static_cast<int>(a)], k) >
           MeanSwing(tornado, tornado.Bars[static_cast<int>(b)], k);
  });
  return ranking;
}

void AssessSensitivity(const PlayInput& entered, const PlayInput& assessed, const CommodityResults& results,
                       PlaySensitivity& sensitivity) {
  sensitivity.PlayName = entered.PlayName.str();
  sensitivity.UnitsCode = entered.UnitsCode;
  PlayVarianceShares(assessed, results, sensitivity.Shares);
  // The tornado takes the unscaled play, because AssessPlayInput applies the subplay scaling anew
  // at every setting.
  AssessTornado(entered, results, sensitivity.Tornado);
}
