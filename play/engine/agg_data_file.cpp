#include "play/engine/agg_data_file.h"

#include <string>

#include "common/constants.h"
#include "common/numeric/formatting.h"

namespace {

// 15 significant digits: the 23-character field of an assessment's file.
constexpr int AggDigits = 15;

}  // namespace

void WriteAggBlock(TextWriter& file, const CommodityResult& result) {
  for (double value : {result.UncondPlayMean, result.UncondPlaySD, result.UncondPlayProb, result.PlayPotentialCutoff})
    file.WriteLine(ExponentText(value, AggDigits));
  for (int f = 1; f <= 5; ++f) file.WriteLine(ExponentText(result.UncondFractiles[f], AggDigits));
}

void WriteAggFile(TextWriter& file, const PlayInput& play, const CommodityResults& results) {
  file.WriteLine(AggFileTag);
  file.WriteLine(std::string(1, play.UnitsCode));
  file.WriteLine(play.PlayName);
  for (Commodity k : AggFileBlockOrder) WriteAggBlock(file, results[k]);
}
