#include "play/engine/agg_data_file.h"

#include <string>

#include "common/agg_file_layout.h"
#include "common/constants.h"
#include "common/numeric/formatting.h"

void WriteAggBlock(TextWriter& file, const CommodityResult& result) {
  const FractileSet& f = result.UncondFractiles;  // results fill slots 1 to 5
  const AggFileBlock block{result.UncondPlayMean,
                           result.UncondPlaySD,
                           result.UncondPlayProb,
                           result.PlayPotentialCutoff,
                           {f[1], f[2], f[3], f[4], f[5]}};
  for (const double* value : BlockLines(block)) file.WriteLine(ExponentText(*value, AggFileDigits(AggFileKind::Play)));
}

void WriteAggFile(TextWriter& file, const PlayInput& play, const CommodityResults& results) {
  file.WriteLine(AggFileTag);
  file.WriteLine(std::string(1, play.UnitsCode));
  file.WriteLine(play.PlayName);
  for (Commodity k : AggFileBlockOrder) WriteAggBlock(file, results[k]);
}
