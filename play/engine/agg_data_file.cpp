/*
 * Writes the aggregation data file as a three-line heading and seven blocks, with PlayResultBlock
 * fixing what each line of a block holds.
 */
#include "play/engine/agg_data_file.h"

#include <string>

#include "common/agg_file_layout.h"
#include "common/constants.h"
#include "common/numeric/formatting.h"
#include "play/engine/play_assessment.h"

void WriteAggBlock(TextWriter& file, const CommodityResult& result) {
  AggFileBlock block;
  PlayResultBlock(result, block);
  for (const double* value : BlockLines(block)) file.WriteLine(ExponentText(*value, AggFileDigits(AggFileKind::Play)));
}

void WriteAggFile(TextWriter& file, const PlayInput& play, const CommodityResults& results) {
  file.WriteLine(AggFileTag);
  file.WriteLine(std::string(1, play.UnitsCode));
  file.WriteLine(play.PlayName);
  // Blocks carry no label, so position alone tells which commodity one belongs to.
  for (Commodity k : AggFileBlockOrder) WriteAggBlock(file, results[k]);
}
