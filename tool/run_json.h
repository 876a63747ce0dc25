#pragma once
// Every computed quantity of an assessment as JSON: the play's inputs as
// entered with the values derived from them, the values the commodity setup
// scaled to the subplay, and the records of the seven commodities, the
// records the report and the aggregation data file are written from. Keys
// in snake_case; fractiles labelled ("f95"); what was not computed null;
// each quantity's units stated beside it.
#include <nlohmann/json.hpp>

#include "play/engine/assessment_records.h"
#include "tool/assess_batch.h"

// The play as entered (before the commodity setup scaled it) under the
// names of the table of plays' columns (a row of fractiles one object): the
// identification, its units, every input, then "derived", the values its
// reading derived from them.
nlohmann::ordered_json PlayInputJson(const PlayInput& entered);
// What the commodity setup changed for the estimates: the sizes and cutoffs
// scaled to the subplay, in the units of the inputs, the smallest number of
// accumulations and the unit factor.
nlohmann::ordered_json SubplayJson(const PlayInput& assessed);
// One object per commodity in the order of the reports, its key and label,
// its units and its result's fields; the count fractiles null when they were
// not computed (countFractiles false).
nlohmann::ordered_json CommodityResultsJson(const CommodityResults& results, char unitsCode, bool countFractiles);
// One play of a batch: its file as given and as found on disk, the outputs'
// names, its status ("assessed", "refused" by a check, "failed" on an input
// or output failure), then the failure's message and line, or the play and
// its results.
nlohmann::ordered_json PlayRunJson(const PlayRun& run);
