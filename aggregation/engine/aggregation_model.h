#pragma once
// An aggregate of the components by another model than the blend by the
// degree of dependency (the tool's aggregate through correlations between
// the plays): it computes both aggregate records from the components read
// and gives the lines that its report says of it. The run reads, checks,
// writes and names everything else as for any aggregation.
#include <string>
#include <vector>

#include "aggregation/engine/aggregate_records.h"

class AggregationModel {
 public:
  virtual ~AggregationModel() = default;
  // What follows the project on the input summary's first line, in place of
  // the dependency, and the summary's lines after it (before the component
  // heading).
  virtual std::string SummaryEnd() const = 0;
  virtual std::vector<std::string> SummaryLines() const = 0;
  // The two records of the aggregate (their headers as read), as
  // AggregateComponents gives them for a blend; a failure ends through
  // FatalError.
  virtual void Aggregate(const std::vector<ComponentData>& components, AggregateRecord& depAggregate,
                         AggregateRecord& indepAggregate) = 0;
  // The report's last page, after the estimated resources: the lines of the
  // aggregate just computed.
  virtual std::vector<std::string> ResultLines() const = 0;
};
