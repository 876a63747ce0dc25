/*
 * Checks the texts given for options and turns them into values. The checks share refusal_: once
 * it holds a message the later ones return at once, so the order of a command's calls decides
 * which refusal is told, and Refused, asked after them, prints it. An option that was not given or
 * was refused leaves its value untouched. The table of extensions serves OutputOfFormat, which
 * turns away a name that promises another format.
 */
#include "tool/option_values.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "common/numeric/conversion.h"

namespace {

// The formats that extensions name, each with the article its name takes.
// XHTML is a format of its own: a browser reads it as XML, which a page of
// HTML is not.
struct FormatOfExtension {
  // Extension is in lower case and without its dot, the form in which ExtensionOf returns it.
  std::string_view Extension, Format, Article;
};
// Where a format has several extensions, the first one listed is the one a message suggests:
// "html" for HTML, not "htm".
constexpr FormatOfExtension KnownExtensions[] = {
    {"svg", "SVG", "an"},     {"html", "HTML", "an"},    {"htm", "HTML", "an"},
    {"xhtml", "XHTML", "an"}, {"csv", "CSV", "a"},       {"tsv", "TSV", "a"},
    {"json", "JSON", "a"},    {"pdf", "PDF", "a"},       {"png", "PNG", "a"},
    {"jpg", "JPEG", "a"},     {"jpeg", "JPEG", "a"},     {"gif", "GIF", "a"},
    {"webp", "WebP", "a"},    {"tif", "TIFF", "a"},      {"tiff", "TIFF", "a"},
    {"bmp", "BMP", "a"},      {"ps", "PostScript", "a"}, {"eps", "PostScript", "a"},
    {"xlsx", "Excel", "an"},  {"xls", "Excel", "an"},    {"ods", "OpenDocument spreadsheet", "an"},
    {"docx", "Word", "a"}};

// The extension of a file's own name, lower-cased; empty for none.
std::string ExtensionOf(const std::string& name) {
  const std::size_t separator = name.find_last_of("/\\");
  const std::size_t dot = name.find_last_of('.');
  // A dot ahead of the last separator belongs to a folder's name: "runs.v2/out" has no extension,
  // while "out.SVG" gives "svg".
  if (dot == std::string::npos || (separator != std::string::npos && dot < separator)) return {};
  std::string extension = name.substr(dot + 1);
  // The cast matters for bytes above 127: tolower is undefined for a negative value other than
  // EOF.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

// The extension a format's files are named by: "svg", "html", "csv".
std::string ExtensionsOf(std::string_view format) {
  for (const FormatOfExtension& known : KnownExtensions)
    if (known.Format == format) return std::string(known.Extension);
  return {};
}

std::string NumberText(double x) {
  char text[32];
  // %g gives up to six significant digits without trailing zeros: 0.5 stays "0.5", but 1000000
  // becomes "1e+06".
  std::snprintf(text, sizeof text, "%g", x);
  return text;
}

}  // namespace

bool OptionValues::ReadWholeNumber(const std::string& text, std::uint64_t& number) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // Digits alone can still be too large: 18446744073709551616, one more than 64 bits hold, makes
  // from_chars report an error and is refused instead of wrapping round.
  return error == std::errc() && end == text.data() + text.size();
}

void OptionValues::Number(std::string_view option, const std::optional<std::string>& text, double low, double high,
                          std::string_view unit, double& value) {
  if (!text || refusal_) return;
  double number = 0;
  // isfinite is needed besides the range, because an infinite number would pass number <= high
  // when high is infinite.
  if (ConvertReal(*text, number) && std::isfinite(number) && number >= low && number <= high) {
    value = number;
    return;
  }
  std::string message = std::string(option) + " needs a number";
  if (!unit.empty()) message += " of " + std::string(unit);
  message += " from " + NumberText(low) + (std::isinf(high) ? " up" : " to " + NumberText(high));
  Refuse(message);
}

void OptionValues::OutputName(std::string_view option, const std::optional<std::string>& text, bool cutAtExtension) {
  if (!text || refusal_) return;
  const std::size_t separator = text->find_last_of("/\\");
  // For "out/" this part is empty, as the name is a folder's. With cutAtExtension ".svg" is
  // refused, its last dot being its first character, while ".a.svg" passes.
  const std::string own = separator == std::string::npos ? *text : text->substr(separator + 1);
  if (own.empty())
    Refuse(std::string(option) + " needs the name of a file");
  else if (cutAtExtension && *text == StandardStreamName)
    Refuse(std::string(option) +
           " names the output files, each with its extension added: standard output (-) cannot be one");
  else if (cutAtExtension && own.find_last_of('.') == 0)
    Refuse(std::string(option) + " needs a name before its extension");
}

void OptionValues::OutputOfFormat(std::string_view option, const std::optional<std::string>& text,
                                  std::string_view format) {
  if (!text || refusal_ || *text == StandardStreamName) return;
  OutputName(option, text, false);
  if (refusal_) return;
  // Formats are compared, not extensions: for HTML both "r.htm" and "R.HTML" pass, while "r.xhtml"
  // is refused.
  const std::string extension = ExtensionOf(*text);
  for (const FormatOfExtension& known : KnownExtensions)
    if (known.Extension == extension && known.Format != format)
      Refuse(std::string(option) + " " + *text + " names " + std::string(known.Article) + " " +
             std::string(known.Format) + " file: this writes " + std::string(format) + " (name it ." +
             ExtensionsOf(format) + ", or - for standard output)");
}

void OptionValues::TextOfAtMost(std::string_view option, const std::string& text, std::size_t maxLength) {
  if (refusal_ || text.size() <= maxLength) return;
  Refuse(std::string(option) + " takes at most " + std::to_string(maxLength) + " characters, the room of its field");
}

void OptionValues::CommodityList(std::string_view option, const std::optional<std::string>& text,
                                 std::vector<Commodity>& commodities) {
  if (!text || refusal_) return;
  std::vector<Commodity> parsed;
  for (std::size_t start = 0;;) {
    // Without a further comma find returns npos, which min turns into the text's size, the sign of
    // the last name. In "oil,totalgas" end is 3, then 12.
    const std::size_t end = std::min(text->find(',', start), text->size());
    const int k = CommodityOfName(std::string_view(*text).substr(start, end - start));
    if (k < 0) {
      std::string keys;
      for (const CommodityNaming& naming : CommodityTable) keys += (keys.empty() ? "" : ", ") + std::string(naming.Key);
      Refuse(std::string(option) + " takes a list of " + keys + " (or their names as the reports write them)");
      return;
    }
    parsed.push_back(static_cast<Commodity>(k));
    if (end == text->size()) break;
    // After a trailing comma start equals the text's size, so one more, empty name is looked up
    // rather than dropped.
    start = end + 1;
  }
  // Assigned only when the whole list has been read, so a refused list changes nothing. A
  // commodity named twice is kept twice.
  commodities = parsed;
}

bool OptionValues::Refused(Streams& s, std::string_view command) const {
  if (refusal_) s.err << "zirkatool " << command << ": " << *refusal_ << '\n';
  return refusal_.has_value();
}

void OptionValues::Refuse(std::string message) {
  if (!refusal_) refusal_ = std::move(message);
}
