#pragma once
// An assessment's whole computation on records: from a play read and checked
// to the results of its seven commodities, and from a commodity's result to
// its block of the aggregation data file. Nothing here reads or writes a
// file; the runs, the tool, the check and the pictures all go this way.
#include <string_view>

#include "common/agg_file_layout.h"
#include "play/engine/assessment_records.h"
#include "play/engine/progress.h"

// The commodity setup, which scales the play to its subplay (play is changed:
// a caller that needs the inputs as entered keeps a copy), then the seven
// estimates. numAccumChoice is the answer to the number-of-accumulations
// question: only 'Y' computes the count fractiles; name is announced on the
// progress sink. Every impossible computation ends through FatalError.
void AssessPlayInput(PlayInput& play, std::string_view name, char numAccumChoice, CommodityResults& results,
                     AssessmentProgress& progress);

// A commodity's block of the aggregation data file: the unconditional play
// potential's mean, standard deviation, probability and cutoff, then its
// fractiles F95 to F05.
void PlayResultBlock(const CommodityResult& result, AggFileBlock& block);
