#pragma once
// The aggregation data file, written by both programs and read by the
// aggregation: the tag, the units code and the name on lines 1 to 3, then one
// block of nine lines for each commodity in AggFileBlockOrder.
#include <array>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "common/commodity.h"
#include "common/numeric/lognormal.h"

// One commodity block: the unconditional play potential.
struct AggFileBlock {
  double Mean = 0, SD = 0;
  double Prob = 0;  // the unconditional play probability ("U.P.P.")
  double Cutoff = 0;
  FiveFractiles Fractiles{};  // F95, F75, F50, F25, F05
};

// The nine values of a block in the order of their lines: mean, standard
// deviation, probability, cutoff, then the fractiles F95 to F05.
constexpr int BlockLineCount = 9;
template <class Block>  // AggFileBlock or const AggFileBlock
constexpr auto BlockLines(Block& block) {
  return std::array{&block.Mean,         &block.SD,           &block.Prob,
                    &block.Cutoff,       &block.Fractiles[0], &block.Fractiles[1],
                    &block.Fractiles[2], &block.Fractiles[3], &block.Fractiles[4]};
}

// The lines of a block's values: each number alone on its line, in the
// exponential notation of the exchange files. A reader takes at most
// AggValueLineLength characters of a line.
constexpr std::size_t AggValueLineLength = 255;

// Who wrote an aggregation data file: an assessment writes its numbers with
// 15 significant digits, an aggregation with 12; a reader takes both.
enum class AggFileKind { Play, Aggregate, Unknown };

// The significant digits of the numbers of a kind of file (15 for one of
// unknown kind, the most a file holds).
constexpr int AggFileDigits(AggFileKind kind) { return kind == AggFileKind::Aggregate ? 12 : 15; }

// A number with the significant digits of a kind of file, in the shortest
// form that holds them ("157.324788479", never the file's own
// "1.57324788479E+0002"), so that it reads back as the same number by every
// parser.
inline std::string ShortestFileNumber(double value, AggFileKind kind) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*g", AggFileDigits(kind), value);
  return text;
}

// The kind of file that wrote a number text, by the digits of its mantissa
// (before the exponent).
constexpr AggFileKind KindOfNumberText(std::string_view text) {
  int digits = 0;
  for (char c : text.substr(0, text.find_first_of("Ee"))) digits += c >= '0' && c <= '9';
  if (digits == AggFileDigits(AggFileKind::Play)) return AggFileKind::Play;
  if (digits == AggFileDigits(AggFileKind::Aggregate)) return AggFileKind::Aggregate;
  return AggFileKind::Unknown;
}
