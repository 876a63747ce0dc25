#pragma once
// The correlation file beside a control file: how its components (plays
// that share a source rock or a charge) move together, for the aggregate
// through a Gaussian copula. A table of comma-separated values in one of two
// forms, told apart by its header row:
// - a matrix: the header row names the components in its second cell
//   onwards, the first cell of each further row names one; each entry is the
//   correlation of its row's and its column's component, -1 to 1, 1 on the
//   diagonal (which may be left empty), one of each pair of entries enough;
// - groups: the header row "component,group,correlation", then one row per
//   component in a group with the group's correlation (the same on each of
//   its rows); components of different groups, and those in no group (not
//   listed, or with an empty group), are independent.
// Components are named as the control file lists them (in any case, with
// either kind of slash); the words high, medium and low stand for 0.9, 0.6
// and 0.3.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "montecarlo/correlation_matrix.h"

struct CorrelationGroup {
  std::string Name;
  double Correlation = 0;
  std::vector<std::size_t> Members;  // components by their place in the control file
};

struct CorrelationInput {
  bool InGroups = false;
  CorrelationMatrix Matrix;              // in the control file's order, a unit diagonal
  std::vector<CorrelationGroup> Groups;  // in the order of their first rows
};

// Where the file is refused and why: its row and column as a spreadsheet
// counts them (the header is row 1, the names' column 1), the column 0 for
// a whole row, both 0 for the whole file.
struct CorrelationRefusal {
  int Row = 0, Column = 0;
  std::string Message;
};

// The table's text checked for the components of a control file (their
// names as it lists them): each component named once, every pair of a
// matrix given and symmetric, each entry a correlation. The refusals come
// back in the order of the table; none when input is complete.
void ParseCorrelationTable(std::string_view text, const std::vector<std::string>& componentNames,
                           CorrelationInput& input, std::vector<CorrelationRefusal>& refusals);

// The file read whole (a file that cannot be read ends through the run-time
// error report), then parsed.
void ReadCorrelationFile(const std::string& dosName, const std::vector<std::string>& componentNames,
                         CorrelationInput& input, std::vector<CorrelationRefusal>& refusals);
