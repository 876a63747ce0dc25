#pragma once
// Reading back the report page's tables, and the inputs of pages written by
// the tests.
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "tool/report_command.h"

inline std::string Page(const std::vector<std::string>& inputs, const PageOptions& options = {}) {
  std::ostringstream out;
  WriteReportPage(inputs, options, out);
  return out.str();
}

inline std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

inline std::vector<std::string> Tail(const std::vector<std::string>& words, std::size_t n) {
  return {words.end() - static_cast<std::ptrdiff_t>(n), words.end()};
}

// A cell's text: its raised parts written as "^6", its other tags left out.
inline std::string CellText(const std::string& markup) {
  return std::regex_replace(std::regex_replace(markup, std::regex("<sup>([^<]*)</sup>"), "^$1"), std::regex("<[^>]*>"),
                            "");
}

// The cells of every row of the page's tables of the given class, row by row.
inline std::vector<std::vector<std::string>> TableRows(const std::string& page, const std::string& cls) {
  std::vector<std::vector<std::string>> rows;
  const std::regex table("<table class=\"" + cls + "\">([\\s\\S]*?)</table>");
  const std::regex row("<tr[^>]*>(.*?)</tr>");
  const std::regex cell("<t[hd][^>]*>(.*?)</t[hd]>");
  for (auto t = std::sregex_iterator(page.begin(), page.end(), table); t != std::sregex_iterator(); ++t) {
    const std::string body = (*t)[1];
    for (auto r = std::sregex_iterator(body.begin(), body.end(), row); r != std::sregex_iterator(); ++r) {
      const std::string cells = (*r)[1];
      std::vector<std::string> texts;
      for (auto c = std::sregex_iterator(cells.begin(), cells.end(), cell); c != std::sregex_iterator(); ++c)
        texts.push_back(CellText((*c)[1]));
      rows.push_back(texts);
    }
  }
  return rows;
}

// The worked example in a folder as the file given, with the units code of
// the case and, when given, another play name (line 4).
inline std::string WorkedPlay(const TempFolder& folder, char unitsCode, const std::string& file = "WORKED.DAT",
                              const std::string& playName = "") {
  std::string play = FixtureBytes("WORKED.DAT");
  play[play.find("\r\n") + 2] = unitsCode;  // line 2
  if (!playName.empty()) {
    const std::size_t line4 = play.find("\r\n", play.find("\r\n", play.find("\r\n") + 2) + 2) + 2;
    play.replace(line4, play.find("\r\n", line4) - line4, playName);
  }
  folder.WriteFile(file, play);
  return folder.HostPath(file);
}

// The control file that aggregates the two plays of the hand-checked
// aggregation report (tests/fixtures/aggregation/BASIN.AGL) with dependency
// 0.5, with its components, in the folder.
inline std::string WriteBasinControlFile(const TempFolder& folder) {
  folder.WriteFile("NORTH.AGG", FixtureBytes("aggregation/NORTH.AGG"));
  folder.WriteFile("SOUTH.AGG", FixtureBytes("aggregation/SOUTH.AGG"));
  folder.WriteFile("BASIN.CTL",
                   "ZIRKSUMSCR.911\r\nBASIN STUDY 1991\r\nNORTH AND SOUTH PLAYS\r\n0.5\r\nNORTH.AGG\r\nSOUTH.AGG\r\n");
  return folder.HostPath("BASIN.CTL");
}
