/*
 * Takes SVG text apart with regular expressions and string searches instead of an XML parser. A
 * test narrows the picture to a panel, picks elements by class, reads their attributes as text or
 * numbers, and measures how far a drawn point lies from a drawn line.
 */
#pragma once
// Reading back what the SVG writer drew: elements by class and their attributes.
#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// Every element <tag ... class="cls" ...> or <tag ... class="cls" ...>text</tag>, whole.
inline std::vector<std::string> ElementsOfClass(const std::string& svg, const std::string& cls) {
  std::vector<std::string> found;
  // The class must be the whole attribute value, so "curve" does not find class="curve wide". An
  // element with child elements yields its opening tag only.
  const std::regex element("<[a-z]+ [^>]*class=\"" + cls + "\"[^>]*>([^<]*</[a-z]+>)?");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element); it != std::sregex_iterator(); ++it)
    found.push_back(it->str());
  return found;
}

inline std::string Attribute(const std::string& element, const std::string& name) {
  std::smatch m;
  // The leading space keeps a search for "x" from matching inside "cx". A missing attribute gives
  // an empty string, on which NumberAttribute's stod throws.
  if (std::regex_search(element, m, std::regex(" " + name + "=\"([^\"]*)\""))) return m[1];
  return {};
}

inline double NumberAttribute(const std::string& element, const std::string& name) {
  return std::stod(Attribute(element, name));
}

inline std::string ElementText(const std::string& element) {
  const std::size_t open = element.find('>'), close = element.rfind("</");
  return element.substr(open + 1, close - open - 1);
}

// The part of the picture of one panel.
inline std::string PanelOf(const std::string& svg, const std::string& commodity) {
  const std::size_t start = svg.find("<g class=\"panel\" data-commodity=\"" + commodity + "\"");
  if (start == std::string::npos) return {};
  std::size_t end = svg.find("<g class=\"panel\"", start + 1);
  // The last panel has no successor, so it runs to the end of the picture.
  if (end == std::string::npos) end = svg.find("</svg>", start);
  return svg.substr(start, end - start);
}

using Vertex = std::pair<double, double>;
inline std::vector<Vertex> PolylinePoints(const std::string& element) {
  std::vector<Vertex> points;
  std::istringstream in(Attribute(element, "points"));
  std::string pair;
  while (in >> pair) {
    const std::size_t comma = pair.find(',');
    points.emplace_back(std::stod(pair.substr(0, comma)), std::stod(pair.substr(comma + 1)));
  }
  return points;
}

// The distance from a point to the nearest segment of a polyline.
inline double DistanceToPolyline(const std::vector<Vertex>& line, double x, double y) {
  double best = 1e300;
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    const auto [ax, ay] = line[i];
    const auto [bx, by] = line[i + 1];
    const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
    // t is the foot of the perpendicular along the segment, held to its ends. For (0,0)-(10,0) and
    // the point (13,4), t = 1.3 becomes 1 and the distance is 5. A segment of no length counts as
    // its start point.
    double t = len2 > 0 ? ((x - ax) * dx + (y - ay) * dy) / len2 : 0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    best = std::min(best, std::hypot(x - (ax + t * dx), y - (ay + t * dy)));
  }
  return best;
}
