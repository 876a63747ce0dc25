#pragma once
// What drives a play, as a text, a CSV table or JSON: the settings of the
// inputs, then per commodity its unconditional figures, its variance in four
// parts and its tornado, the inputs by the larger change of the mean.
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "common/commodity.h"
#include "play/engine/play_tornado.h"

// fileName names the play data file as given; commodities in their order.
void WriteSensitivityText(std::ostream& out, const std::string& fileName, const PlaySensitivity& sensitivity,
                          const std::vector<Commodity>& commodities);

// One CSV table: a header, then for each play and commodity a row per part
// of the variance ("share") and per input of the tornado ("tornado").
void WriteSensitivityCsvHeader(std::ostream& out);
void WriteSensitivityCsvRows(std::ostream& out, const std::string& fileName, const PlaySensitivity& sensitivity,
                             const std::vector<Commodity>& commodities);

nlohmann::ordered_json SensitivityJson(const std::string& fileName, const PlaySensitivity& sensitivity,
                                       const std::vector<Commodity>& commodities);
