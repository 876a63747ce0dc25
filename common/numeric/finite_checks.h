#pragma once
// A computed quantity that is not a finite number (an overflow, or 0 / 0 after
// an underflow) ends the run through FatalError, like a guard of the model,
// before it can reach a file. The message names the quantity, its commodity
// (none for a value of the whole play) and the procedure that computed it:
// "Non-finite SizeVar of AdGas in AdGasEstimate", "Non-finite OilDepthVar in
// VarMoments".
#include <initializer_list>
#include <span>
#include <string_view>

struct Quantity {
  std::string_view name;
  double value;
};

// Checks the quantities in their order; the first that is not finite ends the run.
void RequireFinite(std::string_view procedure, std::string_view commodity, std::initializer_list<Quantity> quantities);
// The same for a row of values under one name (the fractiles of a variable).
void RequireFinite(std::string_view procedure, std::string_view commodity, std::string_view name,
                   std::span<const double> values);
