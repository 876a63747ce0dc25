/*
 * Judges typed values and rows of fractiles, answering with the message of the first rule broken.
 * The single-value rules differ on text that is not a number: the real, whole-number and
 * probability rules refuse it, while the percent and non-zero rules read it as 0 through
 * RealOrZero.
 */
#include "play/record/play_rules.h"

#include <cstdint>

#include "common/numeric/conversion.h"
#include "play/record/play_record.h"

std::string_view RealNumberRefusal(std::string_view text) {
  double value = 0;
  if (text.empty() || !ConvertReal(text, value)) return "Illegal real number";
  if (value < 0) return "No negative numbers";
  return {};
}

std::string_view WholeNumberRefusal(std::string_view text, bool zeroAllowed) {
  std::int16_t value = 0;
  if (text.empty() || !ConvertInt(text, value)) return "Illegal integer";
  if (value < 0) return "No negative numbers";
  if (value == 0 && !zeroAllowed) return "Zero not allowed";
  return {};
}

std::string_view ProbabilityRefusal(std::string_view text) {
  double value = 0;
  if (ConvertReal(text, value) && value >= 0 && value <= 1) return {};
  return "Illegal probability";
}

std::string_view PercentRefusal(std::string_view text) {
  const double value = RealOrZero(text);
  if (value >= 0 && value <= 100) return {};
  return "Illegal percent";
}

std::string_view NonZeroRefusal(std::string_view text) {
  if (RealOrZero(text) > 0) return {};
  return "Must be non-zero";
}

// The order decides the message: "-5" breaks both rules and gets "Illegal percent", while "0"
// passes the first and gets "Must be non-zero", as does text that does not convert.
std::string_view SubplayPercentRefusal(std::string_view text) {
  const std::string_view percent = PercentRefusal(text);
  return percent.empty() ? NonZeroRefusal(text) : percent;
}

// The level test is needed on its own, because {5, 5, 5} never falls and would pass the
// non-decreasing rule.
RowRefusal SizeRowRefusal(const std::vector<double>& values) {
  if (IsLevelNonZero(values)) return {"Fractiles can't be level (unless all 0)", 0};
  return NonDecreasingRefusal(values);
}

RowRefusal NonDecreasingRefusal(const std::vector<double>& values) {
  const std::size_t fall = FirstFall(values);
  if (fall == values.size()) return {};
  return {"Fractiles must be non-decreasing", fall};
}
