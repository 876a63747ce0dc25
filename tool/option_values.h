#pragma once
// The number options and output names of zirkatool's commands, read from
// their texts. The command-line parser hands them over as typed; each is
// checked here against what its option takes, and the first that does not
// fit is refused with a message that says what would ("--jobs needs a whole
// number from 1 to 1024"), before the command does anything.
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/commodity.h"
#include "tool/command_support.h"

// Threads or plays at once; beyond it a machine only waits.
constexpr std::uint64_t MaxJobs = 1024;
// Trials of the Monte Carlo check: a trial takes about 150 bytes while the
// check runs, so the largest check takes about 1.5 GB of memory.
constexpr std::uint64_t MaxTrials = 10'000'000;

class OptionValues {
 public:
  // A whole number from low to high written in decimal digits only; value
  // keeps its default when the option was not given.
  template <class Whole>
  void WholeNumber(std::string_view option, const std::optional<std::string>& text, std::uint64_t low,
                   std::uint64_t high, Whole& value) {
    if (!text || refusal_) return;
    std::uint64_t number = 0;
    if (!ReadWholeNumber(*text, number) || number < low || number > high)
      Refuse(std::string(option) + " needs a whole number from " + std::to_string(low) + " to " + std::to_string(high));
    else
      value = static_cast<Whole>(number);
  }
  // A finite decimal number from low to high (high infinite: low or more), in
  // the programs' own form of numbers; unit names what it counts.
  void Number(std::string_view option, const std::optional<std::string>& text, double low, double high,
              std::string_view unit, double& value);
  // An output name that names a file: not empty and not ending in a folder's
  // separator; with cutAtExtension (the name gives outputs of its own
  // extensions) also something before its extension, lest they be hidden,
  // and not "-", which names no file to give extensions to.
  void OutputName(std::string_view option, const std::optional<std::string>& text, bool cutAtExtension);
  // An output of a format ("SVG", "HTML", "CSV"): "-" for standard output, or
  // a name that names a file and whose extension names no other format
  // (x.png for an SVG picture, r.pdf for a page); an extension no format is
  // known by (.v2, none) is the user's own.
  void OutputOfFormat(std::string_view option, const std::optional<std::string>& text, std::string_view format);
  // A text of at most maxLength bytes, the room of the field it goes into.
  void TextOfAtMost(std::string_view option, const std::string& text, std::size_t maxLength);
  // The commodities of a list such as "oil,totalgas": each a key or another
  // spelling of the commodity table (CommodityOfName); an empty list, an
  // empty or unknown name is refused.
  void CommodityList(std::string_view option, const std::optional<std::string>& text,
                     std::vector<Commodity>& commodities);

  // True when an option was refused; its message has gone to the messages
  // as "zirkatool COMMAND: message".
  bool Refused(Streams& s, std::string_view command) const;
  // The message of the option refused, if any.
  const std::optional<std::string>& Message() const { return refusal_; }

 private:
  static bool ReadWholeNumber(const std::string& text, std::uint64_t& number);
  void Refuse(std::string message);
  std::optional<std::string> refusal_;
};
