#pragma once
// What differs between two runs: two play data files input by input, two
// aggregation data files commodity by commodity and quantity by quantity.
#include <optional>
#include <string>
#include <vector>

#include "play/record/play_record.h"
#include "tool/agg_export.h"

enum class DifferenceKind {
  Input,    // an input of a play data file, or the name or units of an aggregation data file: Field, OldText, NewText
  Result,   // a quantity of an aggregation data file: Commodity, Quantity, the values, their difference and change
  OnlyOld,  // a file only the old folder holds
  OnlyNew,  // a file only the new folder holds
  Kind,     // two files of a name but of different kinds: OldText, NewText name the kinds
};

struct Difference {
  std::string File;  // the name the two files share
  DifferenceKind Kind = DifferenceKind::Input;
  std::string Field;
  std::string OldText, NewText;
  std::string Commodity, Quantity;
  double OldValue = 0, NewValue = 0;
  std::optional<double> PercentChange;  // none where the old value is 0
};

// Every input whose value differs, in the order of a table of plays' columns.
// A number counts by its value when both texts convert (0.5 and .50 are the
// same input), else by its text.
void PlayDifferences(const std::string& file, const PlayRecord& oldPlay, const PlayRecord& newPlay,
                     std::vector<Difference>& differences);
// The name and units when they differ, then every quantity whose value differs,
// commodity by commodity.
void AggDifferences(const std::string& file, const AggFileTable& oldTable, const AggFileTable& newTable,
                    std::vector<Difference>& differences);
