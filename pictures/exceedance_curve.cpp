#include "pictures/exceedance_curve.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double TopZ = 3.0;      // the tail is drawn up to this normal score given presence
constexpr double BottomZ = -3.9;  // and from this one
constexpr int PointsPerUnitZ = 80;

// The standard normal upper tail P(Z > z).
double UpperTail(double z) { return 0.5 * std::erfc(z / std::sqrt(2.0)); }

// The probabilities at which the curve is drawn, from the presence down to
// the top of the tail, the five fractile probabilities among them.
std::vector<double> DrawnProbabilities(const Exceedance& quantity) {
  const double presence = quantity.Presence();
  std::vector<double> p = {presence};
  const int steps = static_cast<int>(std::lround((TopZ - BottomZ) * PointsPerUnitZ));
  for (int i = 0; i <= steps; ++i) p.push_back(presence * UpperTail(BottomZ + (TopZ - BottomZ) * i / steps));
  for (double f : FractileProbs)
    if (f < presence) p.push_back(f);
  std::sort(p.begin(), p.end(), [](double a, double b) { return a > b; });
  p.erase(std::unique(p.begin(), p.end()), p.end());
  return p;
}

}  // namespace

Exceedance::Exceedance(const ComponentBlock& block, bool givenPresence)
    : distribution_(block),
      givenPresence_(givenPresence),
      writtenProbability_(block.Prob),
      mean_(givenPresence && block.Prob > 0 ? block.Mean / block.Prob : block.Mean) {}

double Exceedance::Fractile(double p) const {
  return distribution_.Exceeded(givenPresence_ ? p * distribution_.Presence() : p);
}

FiveFractiles Exceedance::Fractiles() const {
  FiveFractiles fractiles{};
  for (std::size_t i = 0; i < FractileProbs.size(); ++i) fractiles[i] = Fractile(FractileProbs[i]);
  return fractiles;
}

std::vector<CurvePoint> ExceedanceCurve(const Exceedance& quantity) {
  std::vector<CurvePoint> curve;
  if (!quantity.Present()) return curve;
  curve.push_back({0, 1});
  if (quantity.Presence() < 1) curve.push_back({0, quantity.Presence()});
  for (double p : DrawnProbabilities(quantity)) curve.push_back({quantity.Fractile(p), p});
  return curve;
}
