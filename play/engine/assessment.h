#pragma once
// The assessment of one play read and checked (play_input.h): the commodity
// setup and the seven commodity estimates, which AssessPlayInput runs in
// their order. Every impossible computation ends the program through FatalError.
#include <string_view>

#include "play/engine/assessment_records.h"
#include "play/engine/progress.h"

struct CountFractileMemo;

// Scales sizes and cutoffs to the subplay, converts the gas/oil ratio, sets
// MinAccum and UnitFactor, and fills every commodity's probabilities and play
// potential cutoff. Every result record starts all zero.
void CommoditySetup(PlayInput& play, CommodityResults& results);
void PlayPotentialCutoffs(const PlayInput& play, CommodityResults& results);

// The seven estimates in their order. choice is the answer to the
// number-of-accumulations question: only 'Y' computes the count fractiles.
// name is the play data file's name, announced on the progress sink.
void AssessCommodities(PlayInput& play, std::string_view name, char choice, CommodityResults& results,
                       AssessmentProgress& progress);

// One commodity each; each announces its label, fills its own record unless
// its skip rule holds, and ends the commodity on the progress sink. The memo
// carries the count fractiles from one commodity to the next of the same
// assessment.
void OilEstimate(PlayInput& play, char choice, CommodityResult& own, AssessmentProgress& progress,
                 CountFractileMemo& memo);
void NaGasEstimate(PlayInput& play, char choice, CommodityResult& own, AssessmentProgress& progress,
                   CountFractileMemo& memo);
void AdGasEstimate(const PlayInput& play, char choice, CommodityResult& own, const CommodityResult& oil,
                   AssessmentProgress& progress, CountFractileMemo& memo);
void TotalGasEstimate(const PlayInput& play, char choice, const CommodityResult& naGas, const CommodityResult& adGas,
                      CommodityResult& own, const CommodityResult& oil, AssessmentProgress& progress,
                      CountFractileMemo& memo);
void NglNaEstimate(const PlayInput& play, char choice, CommodityResult& own, const CommodityResult& naGas,
                   AssessmentProgress& progress, CountFractileMemo& memo);
void NglAdEstimate(const PlayInput& play, char choice, CommodityResult& own, const CommodityResult& oil,
                   AssessmentProgress& progress, CountFractileMemo& memo);
void TotalNglEstimate(const PlayInput& play, char choice, CommodityResult& own, const CommodityResult& nglAd,
                      const CommodityResult& nglNa, AssessmentProgress& progress, CountFractileMemo& memo);
