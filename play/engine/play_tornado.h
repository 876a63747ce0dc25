#pragma once
// Which input of a play, were it wrong, would move its potential most: each
// input moved on its own to a low and a high setting, the others as
// entered, and the play checked and assessed again for each setting; with
// the variance in its four parts (variance_shares.h), what drives the play.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/commodity.h"
#include "play/engine/assessment_records.h"
#include "play/engine/variance_shares.h"

// The inputs that are moved, in the play data file's order but for the
// subplay percent, which stands before the cutoffs it scales as in the file,
// and the three rows of fractiles, last.
enum class TornadoInput {
  ProbSource,
  ProbTiming,
  ProbMigration,
  ProbFacies,
  ProbCondHC,
  ProbGas,
  GasOilRatio,
  NglNaRatio,
  NglAdRatio,
  SubplayPct,
  OilCutoff,
  GasCutoff,
  OilSize,
  GasSize,
  NumAccum,
};
constexpr int TornadoInputCount = 15;

// How an input is moved: a step down and up, kept within the range the
// editor accepts, or a factor (a row as a whole).
enum class TornadoMove { Step, Factor };

struct TornadoInputNaming {
  std::string_view Field;  // the record's member, "ProbSource"
  std::string_view Label;  // "Hydrocarbon source probability"
  TornadoMove Move;
  double Low, High;    // the steps (-0.1 and 0.1) or the factors (0.8 and 1.25)
  double Least, Most;  // a step's range
};

constexpr std::array<TornadoInputNaming, TornadoInputCount> TornadoInputs = {{
    {"ProbSource", "Hydrocarbon source probability", TornadoMove::Step, -0.1, 0.1, 0, 1},
    {"ProbTiming", "Timing probability", TornadoMove::Step, -0.1, 0.1, 0, 1},
    {"ProbMigration", "Migration probability", TornadoMove::Step, -0.1, 0.1, 0, 1},
    {"ProbFacies", "Reservoir facies probability", TornadoMove::Step, -0.1, 0.1, 0, 1},
    {"ProbCondHC", "Prob. of at least one accumulation", TornadoMove::Step, -0.1, 0.1, 0, 1},
    {"ProbGas", "Probability of gas", TornadoMove::Step, -0.1, 0.1, 0, 1},
    {"GasOilRatio", "Gas/oil ratio", TornadoMove::Factor, 0.8, 1.25, 0, 0},
    {"NglNaRatio", "NGL ratio, nonassociated gas", TornadoMove::Factor, 0.8, 1.25, 0, 0},
    {"NglAdRatio", "NGL ratio, assoc.-dissolved gas", TornadoMove::Factor, 0.8, 1.25, 0, 0},
    // The subplay's range begins above 0: a step down to 0 is refused, as a file holding 0 is.
    {"SubplayPct", "Per cent of resource in subplay", TornadoMove::Step, -10, 10, 0, 100},
    {"OilCutoff", "Oil cutoff", TornadoMove::Factor, 0.8, 1.25, 0, 0},
    {"GasCutoff", "Gas cutoff", TornadoMove::Factor, 0.8, 1.25, 0, 0},
    {"OilSize", "Oil accumulation sizes", TornadoMove::Factor, 0.8, 1.25, 0, 0},
    {"GasSize", "Gas accumulation sizes", TornadoMove::Factor, 0.8, 1.25, 0, 0},
    {"NumAccum", "Number of accumulations", TornadoMove::Factor, 0.8, 1.25, 0, 0},
}};

constexpr const TornadoInputNaming& NamingOf(TornadoInput input) { return TornadoInputs[static_cast<int>(input)]; }

// The figures a tornado compares: a commodity's unconditional play potential.
struct PotentialFigures {
  double Mean = 0, F95 = 0, F05 = 0;
};
using CommodityFigures = std::array<PotentialFigures, CommodityCount>;

// The unconditional figures of every commodity of an assessment's results.
void FiguresOf(const CommodityResults& results, CommodityFigures& figures);

// One setting of an input and the play assessed at it.
struct TornadoSetting {
  std::vector<double> Values;          // the input at this setting: one value, or a row's seven
  std::optional<std::string> Refusal;  // the message of the check or model guard that refused the play
  CommodityFigures Figures{};          // when not refused
};

struct TornadoBar {
  TornadoInput Input = TornadoInput::ProbSource;
  std::vector<double> Entered;  // the input as entered
  TornadoSetting Low, High;
};

struct PlayTornado {
  CommodityFigures Entered{};  // the play as entered
  std::array<TornadoBar, TornadoInputCount> Bars;
};

// The play's inputs as entered (as read, before the commodity setup scaled
// them) and its results: each input moved to its two settings, a setting
// given as a user would type it (12 significant digits; counts rounded to
// whole numbers, halves up), the play checked as the reader checks a file
// holding it (CheckPlayInput) and assessed through AssessPlayInput without
// the count fractiles. A setting the checks or a model guard refuse keeps
// the refusal's message.
void AssessTornado(const PlayInput& entered, const CommodityResults& results, PlayTornado& tornado);

// An input's values as a user would type them (12 significant digits),
// separated by blanks: "0.8", "2 3 5 6 8 10 11".
std::string SettingText(const std::vector<double>& values);

// A setting as the outputs state it: its value as typed, a row of sizes by
// its factor ("x 0.8"), the row of counts by its rounded counts.
std::string StatedSetting(const TornadoBar& bar, bool high);

// The larger change of the commodity's mean from the play's own at the
// input's two settings, a refused setting left out (0 when both are).
double MeanSwing(const PlayTornado& tornado, const TornadoBar& bar, Commodity k);
// The inputs by their swing of the commodity's mean, the largest first;
// equal swings keep the inputs' order.
std::array<TornadoInput, TornadoInputCount> TornadoRanking(const PlayTornado& tornado, Commodity k);

// What drives a play: its variance in four parts and its tornado.
struct PlaySensitivity {
  std::string PlayName;
  char UnitsCode = '1';
  CommodityShares Shares{};
  PlayTornado Tornado;
};

// From the play as entered, the play as its assessment left it (scaled to the
// subplay) and the results.
void AssessSensitivity(const PlayInput& entered, const PlayInput& assessed, const CommodityResults& results,
                       PlaySensitivity& sensitivity);
