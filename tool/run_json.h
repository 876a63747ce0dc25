#pragma once
// Every computed quantity of an assessment as JSON: the play's inputs with the
// values derived from them, and the records of the seven commodities, the
// records the report and the aggregation data file are written from.
#include <nlohmann/json.hpp>

#include "play/engine/assessment_records.h"

nlohmann::ordered_json PlayInputJson(const PlayInput& play);
nlohmann::ordered_json CommodityResultsJson(const CommodityResults& results);
