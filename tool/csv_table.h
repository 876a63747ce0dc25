#pragma once
// Tables of comma-separated values as spreadsheets write and read them: the
// commas and quotes of RFC 4180, rows ended by CR LF, LF or CR.
#include <string>
#include <string_view>
#include <vector>

using CsvRow = std::vector<std::string>;

// The rows of a table, the spreadsheet's row 1 first. A UTF-8 byte-order
// mark before the first cell is skipped; a line left empty is a row without
// cells; a quoted cell keeps its commas, line ends and quotes (each written
// twice); blanks belong to their cell, quoted or not. False when a quote
// stands inside a cell that is not quoted, a quoted cell is followed by
// anything but a comma or the row's end, or a quote is not closed;
// faultRow then names the row where it stands.
bool ParseCsv(std::string_view bytes, std::vector<CsvRow>& rows, int& faultRow);

// The CSV form of a text: quoted when it holds a comma, a quote or a line end.
std::string CsvField(std::string_view text);
// The cells in their CSV form, separated by commas and ended by CR LF.
std::string CsvLine(const std::vector<std::string>& cells);
