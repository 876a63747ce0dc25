/*
 * Chains the setup and the estimates on the caller's records, and flattens one result for
 * aggregation.
 */
#include "play/engine/play_assessment.h"

#include "play/engine/assessment.h"

void AssessPlayInput(PlayInput& play, std::string_view name, char numAccumChoice, CommodityResults& results,
                     AssessmentProgress& progress) {
  // Must run first, since the estimates take the play rescaled here.
  CommoditySetup(play, results);
  AssessCommodities(play, name, numAccumChoice, results, progress);
}

void PlayResultBlock(const CommodityResult& result, AggFileBlock& block) {
  const FractileSet& f = result.UncondFractiles;  // results fill slots 1 to 5
  // Values are matched by position, so their order must follow AggFileBlock's.
  block = {result.UncondPlayMean,
           result.UncondPlaySD,
           result.UncondPlayProb,
           result.PlayPotentialCutoff,
           {f[1], f[2], f[3], f[4], f[5]}};
}
