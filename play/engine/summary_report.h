#pragma once
// The output summary report of an assessment: a two-page printable text. The
// first page holds the input summary and the geologic table, the second (after
// a form feed) the estimated resources of the seven commodities.
#include <string_view>

#include "common/platform/files/text_files.h"
#include "play/engine/assessment_records.h"

// The columns of the input summary's identification line (line 9): the play
// name, the province name, the province number and the evaluator, each
// padded to its width, then the assessment date.
constexpr int PlayNameColumns = 43, ProvinceNameColumns = 33, ProvinceNumberColumns = 13, EvaluatorColumns = 23;

// The header line and the inputs as entered. The date and time texts are
// today's, taken once by the caller before anything is written.
void WriteInputSummary(TextWriter& file, std::string_view fileName, const PlayInput& play, std::string_view runNumber,
                       std::string_view dateText, std::string_view timeText);

// The geologic variables and the probabilities of occurrence of the seven commodities.
void WriteGeologicTable(TextWriter& file, const PlayInput& play, const CommodityResults& results);

// The second page: the estimated resources, one block per commodity. The
// fractiles of the number of accumulations are printed only with choice 'Y'.
void WriteResourceTables(TextWriter& file, const CommodityResults& results, const PlayInput& play, char numAccumChoice);

// One commodity's title and units (the first commodity also starts the page).
void WriteResourceHeading(TextWriter& file, std::string_view playName, char unitsCode, Commodity k);
// One commodity's four rows and the empty line after them.
void WriteCommodityRows(TextWriter& file, const CommodityResult& result, char numAccumChoice);
