#pragma once
// Aggregation data files as tables for spreadsheets and scripts: one row per
// file and commodity (the wide form) or per file, commodity and value (the
// long form, for charting), as CSV or JSON. Each row holds the numbers as the
// file writes them, the same quantity given that it is present and the
// fractiles in 5 % steps, beside what the report of the run that wrote the
// file tells of it.
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "aggregation/engine/aggregation_input.h"
#include "common/platform/end/program_end.h"
#include "tool/fractile_steps.h"
#include "tool/run_details.h"

// What one aggregation data file holds. Its kind follows from the digits of
// its numbers: a play's (zirka) or an aggregate's (zirksum).
struct AggFileTable {
  std::string FileName;    // as given
  std::string FileOnDisk;  // the host path it was found at
  AggFileKind Kind = AggFileKind::Unknown;
  std::string Name;  // line 3: the play name or the aggregation name
  char UnitsCode = '1';
  ComponentData Data;
  ComponentTexts Texts{};  // the number texts of each block as written (blanks trimmed), in commodity order
  RunDetails Run;          // from the report beside it, where there is one
};

// Reads and checks the file as an aggregation reads a component. A failed
// check or an input failure comes back as the failure.
RunFailure ReadAggFileTable(const std::string& fileName, const std::string& dosName, AggFileTable& table);

// The quantity of a block given that it is present, as plot --conditional
// draws it: the mean and standard deviation exactly (the block's over its
// probability), the fractiles from the block's distribution given presence;
// zeros for a quantity that is not present.
struct ConditionalFigures {
  double Mean = 0, SD = 0;
  FiveFractiles Fractiles{};
};
ConditionalFigures ConditionalOf(const ComponentBlock& block);

// The wide form: a header, then seven rows per file.
void WriteCsvHeader(std::ostream& out);
void WriteCsvRows(std::ostream& out, const AggFileTable& table);
// The long form: file, name, commodity, units, quantity, probability, value.
void WriteLongCsvHeader(std::ostream& out);
void WriteLongCsvRows(std::ostream& out, const AggFileTable& table);
// A JSON array of one object per file.
void WriteJsonTables(std::ostream& out, const std::vector<AggFileTable>& tables);
