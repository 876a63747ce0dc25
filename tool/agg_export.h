#pragma once
// Aggregation data files as tables: one row per file and commodity with the
// numbers as the file writes them and the fractiles in 5 % steps, as CSV or JSON.
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "aggregation/engine/aggregation_input.h"
#include "common/platform/end/program_end.h"
#include "tool/fractile_steps.h"

// What one aggregation data file holds. Its kind follows from the digits of
// its numbers: a play's (zirka) or an aggregate's (zirksum).
struct AggFileTable {
  std::string FileName;  // as given
  AggFileKind Kind = AggFileKind::Unknown;
  std::string Name;  // line 3: the play name or the aggregation name
  char UnitsCode = '1';
  ComponentData Data;
  ComponentTexts Texts{};  // the number texts of each block as written (blanks trimmed), in commodity order
};

// Reads and checks the file as an aggregation reads a component. A failed
// check or an input failure comes back as the failure.
RunFailure ReadAggFileTable(const std::string& fileName, const std::string& dosName, AggFileTable& table);

void WriteCsvHeader(std::ostream& out);
void WriteCsvRows(std::ostream& out, const AggFileTable& table);
// A JSON array of one object per file.
void WriteJsonTables(std::ostream& out, const std::vector<AggFileTable>& tables);
