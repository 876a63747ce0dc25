#include "tool/csv_table.h"

#include <csv.h>

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// What the parser's callbacks build: the rows so far, the row being read.
struct CsvRows {
  std::vector<CsvRow>& rows;
  CsvRow row;
  bool afterCarriageReturn = false;  // the last row ended with CR and nothing followed yet
};

void AddCell(void* text, std::size_t length, void* data) {
  CsvRows& table = *static_cast<CsvRows*>(data);
  table.row.emplace_back(static_cast<const char*>(text), length);
  table.afterCarriageReturn = false;
}

// The end of a row: a CR or LF the parser met outside a quoted cell, or -1
// at the end of the bytes. The LF of a CR LF ends no further row.
void EndRow(int end, void* data) {
  CsvRows& table = *static_cast<CsvRows*>(data);
  const bool lineFeedOfPair = end == '\n' && table.afterCarriageReturn && table.row.empty();
  table.afterCarriageReturn = end == '\r';
  if (lineFeedOfPair) return;
  table.rows.push_back(std::move(table.row));
  table.row.clear();
}

// Blanks are part of a cell: the parser trims none.
int NoBlank(unsigned char) { return 0; }

}  // namespace

bool ParseCsv(std::string_view bytes, std::vector<CsvRow>& rows, int& faultRow) {
  if (bytes.starts_with(ByteOrderMark)) bytes.remove_prefix(ByteOrderMark.size());
  rows.clear();
  CsvRows table{rows, {}};
  csv_parser parser;
  csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI | CSV_REPALL_NL);
  csv_set_space_func(&parser, NoBlank);
  const bool parsed = csv_parse(&parser, bytes.data(), bytes.size(), AddCell, EndRow, &table) == bytes.size() &&
                      csv_fini(&parser, AddCell, EndRow, &table) == 0;
  csv_free(&parser);
  faultRow = static_cast<int>(rows.size()) + 1;
  return parsed;
}

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string CsvLine(const std::vector<std::string>& cells) {
  std::string line;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) line += ',';
    line += CsvField(cells[i]);
  }
  return line + "\r\n";
}
