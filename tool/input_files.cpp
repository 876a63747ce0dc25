#include "tool/input_files.h"

#include "aggregation/engine/aggregate_components.h"
#include "aggregation/engine/aggregation_input.h"
#include "play/engine/play_assessment.h"
#include "play/engine/play_input.h"

void AssessPlayFile(const std::string& fileName, char numAccumChoice, AssessedPlay& assessed) {
  ReadPlayFile(fileName, assessed.Entered);
  assessed.Play = assessed.Entered;
  SilentProgress progress;
  AssessPlayInput(assessed.Play, fileName, numAccumChoice, assessed.Results, progress);
}

void AggregateControlFile(const std::string& fileName, AggregatedControlFile& aggregated) {
  AggregateRecord& dep = aggregated.DepAggregate;
  ReadControlFile(fileName, dep, aggregated.ComponentNames);
  ReadComponents(aggregated.ComponentNames, dep, aggregated.Components);
  aggregated.IndepAggregate.UnitsCode = dep.UnitsCode;
  AggregateComponents(aggregated.Components, dep.Dependency, dep, aggregated.IndepAggregate);
}
