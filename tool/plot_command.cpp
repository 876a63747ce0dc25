#include "tool/plot_command.h"

#include "aggregation/engine/aggregation_input.h"

AggFileCurves ReadAggFileCurves(const std::string& hostPath) {
  AggregateRecord units;
  ComponentData data;
  ReadComponent(hostPath, 0, units, data);
  return {hostPath, data.Name.str(), units.UnitsCode, data.Blocks};
}
