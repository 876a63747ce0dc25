#pragma once
// The aggregation data file: the unconditional play potential of the seven
// commodities, nine numbers each, for the aggregation program.
#include "common/platform/files/text_files.h"
#include "play/engine/assessment_records.h"

// Writes the 66 lines: the tag, the units code, the play name and the blocks
// of Oil, NaGas, AdGas, TotalGas, TotalNgl, NglNa and NglAd, in that order.
void WriteAggFile(TextWriter& file, const PlayInput& play, const CommodityResults& results);

// One block: mean, standard deviation, probability and cutoff of the
// unconditional play potential, then its fractiles F95 to F05.
void WriteAggBlock(TextWriter& file, const CommodityResult& result);
