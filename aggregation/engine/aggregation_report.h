#pragma once
// The output summary file of an aggregation (a printable report) and the
// aggregate's own aggregation data file.
#include <cstdint>
#include <string_view>

#include "aggregation/engine/aggregate_records.h"
#include "aggregation/engine/aggregation_model.h"
#include "common/platform/files/text_files.h"

// Component blocks on one report page before a page break.
constexpr std::int16_t ComponentBlocksPerPage = 6;

void WriteReportHeader(TextWriter& report, std::string_view reportName, std::string_view dateText,
                       std::string_view timeText, std::string_view runNumber);
// Line 3 of the report: ProjectLead, the project, DependencyLead and the
// dependency (or, with a model, the model's end of the line and its lines),
// then the component heading.
constexpr std::string_view ProjectLead = "I N P U T   S U M M A R Y          Project : ";
constexpr std::string_view DependencyLead = "        Dependency = ";
void WriteAggInputSummary(TextWriter& report, const AggregateRecord& depAggregate,
                          const AggregationModel* model = nullptr);
void WriteComponentHeading(TextWriter& report);
// One component's seven rows and an empty line, after a page break when the
// page holds ComponentBlocksPerPage blocks already.
void WriteComponentRows(TextWriter& report, std::string_view fileName, const ComponentData& component, char unitsCode,
                        std::int16_t& blocksOnPage);
// One commodity row after its 22-character prefix: probability, cutoff, mean,
// standard deviation, the five fractiles and the table units.
void WriteCommodityRow(TextWriter& report, int commodity, const ComponentBlock& values, char unitsCode);
// The aggregate's seven rows under a rule of dashes.
void WriteAggregateRows(TextWriter& report, const AggregateRecord& depAggregate, const AggregateRecord& indepAggregate);
// The second part: the aggregate's conditional and unconditional potential
// per commodity, in the report units (values x 0.001).
void WriteEstimatedResources(TextWriter& report, const AggregateRecord& depAggregate,
                             const AggregateRecord& indepAggregate);
// A model's lines of the aggregate, on a page of their own.
void WriteModelResults(TextWriter& report, const AggregationModel& model);
// The 66 lines of the aggregation data file, numbers of 12 significant digits.
void WriteAggDataFile(TextWriter& dataFile, const AggregateRecord& depAggregate, const AggregateRecord& indepAggregate);
