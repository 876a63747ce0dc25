#pragma once
// Every computed quantity of an assessment as JSON: the play's inputs with the
// values derived from them, and the records of the seven commodities, the
// records the report and the aggregation data file are written from.
#include <nlohmann/json.hpp>

#include "play/engine/assessment_records.h"
#include "tool/assess_batch.h"

// The play's fields by their names, the derived values after the entered ones.
nlohmann::ordered_json PlayInputJson(const PlayInput& play);
// One object per commodity, keyed by its name, of its result's fields.
nlohmann::ordered_json CommodityResultsJson(const CommodityResults& results);
// One play of a batch: its file and the outputs' names, its status
// ("assessed", "refused" by a check, "failed" on an input or output failure),
// then the failure's message and line, or the play and its results.
nlohmann::ordered_json PlayRunJson(const PlayRun& run);
