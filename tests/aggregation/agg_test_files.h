#pragma once
// Aggregation data files and control files written by the tests.
#include <string>
#include <string_view>
#include <vector>

#include "aggregation/engine/aggregation_input.h"
#include "support/text_lines.h"

// An aggregation data file: tag, units code, name and the 63 value lines.
inline std::string ComponentFileText(std::string_view units, std::string_view name,
                                     const std::vector<std::string>& values) {
  std::vector<std::string> lines = {"ZIRKSUM.918", std::string(units), std::string(name)};
  lines.insert(lines.end(), values.begin(), values.end());
  return CrLfLines(lines);
}

// The nine values of one block repeated for all seven blocks.
inline std::vector<std::string> SevenBlocks(const std::vector<std::string>& block) {
  std::vector<std::string> values;
  for (int b = 0; b < 7; ++b) values.insert(values.end(), block.begin(), block.end());
  return values;
}

// A control file: tag, project, aggregation name, dependency, components.
inline std::string ControlFileText(std::string_view project, std::string_view aggregation, std::string_view dependency,
                                   const std::vector<std::string>& components) {
  std::vector<std::string> lines = {"ZIRKSUMSCR.911", std::string(project), std::string(aggregation),
                                    std::string(dependency)};
  lines.insert(lines.end(), components.begin(), components.end());
  return CrLfLines(lines);
}

// A component file read back as the aggregation reads it; ok tells whether it passed its checks.
inline ComponentData ReadComponent(const std::string& name, bool& ok) {
  TextReader file;
  file.Open(name);
  AggregateRecord dep;
  ComponentData component;
  ReadComponentFile(name, file, 0, dep, component, ok);
  return component;
}
