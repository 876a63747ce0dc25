#pragma once
// The rules the play editor checks a typed value and a row of fractiles by,
// as plain answers: each gives the message of a refused value, or an empty
// text when the value is accepted. The editor shows the message on its
// message line; a table of plays imported is refused with it, cell by cell.
#include <cstddef>
#include <string_view>
#include <vector>

// The value of a real field (the text trimmed): "Illegal real number" when it
// is empty or does not convert, "No negative numbers" below 0.
std::string_view RealNumberRefusal(std::string_view text);
// The value of a whole-number field (the text trimmed): "Illegal integer"
// when it is empty or does not convert, "No negative numbers" below 0, "Zero
// not allowed" for 0 unless zeroAllowed.
std::string_view WholeNumberRefusal(std::string_view text, bool zeroAllowed);
// A value from 0 to 1, else "Illegal probability".
std::string_view ProbabilityRefusal(std::string_view text);
// A value from 0 to 100, else "Illegal percent".
std::string_view PercentRefusal(std::string_view text);
// A value above 0, else "Must be non-zero".
std::string_view NonZeroRefusal(std::string_view text);
// The percent of the resource in the subplay: the percent rule, then (only
// if it passed) the non-zero rule.
std::string_view SubplayPercentRefusal(std::string_view text);

// A row of fractiles refused, F100 first: its message and the cell that
// breaks the rule (the first value smaller than the one before it; F100 for
// a level row). The message is empty for a row that holds.
struct RowRefusal {
  std::string_view Message;
  std::size_t Cell = 0;
};
// Accumulation sizes: "Fractiles can't be level (unless all 0)" for equal
// values that are not 0, else "Fractiles must be non-decreasing".
RowRefusal SizeRowRefusal(const std::vector<double>& values);
// Depths and numbers of accumulations: "Fractiles must be non-decreasing".
RowRefusal NonDecreasingRefusal(const std::vector<double>& values);
