#pragma once
// Reading back what the SVG writer drew: elements by class, their attributes,
// their style from the picture's style sheet, and the room their texts take.
#include <algorithm>
#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// Every element <tag ... class="... cls ..." ...>, with its text up to its end
// tag when it holds one (raised parts in <tspan> included), whole.
inline std::vector<std::string> ElementsOfClass(const std::string& svg, const std::string& cls) {
  std::vector<std::string> found;
  const std::regex element("<[a-z]+ [^>]*class=\"(?:[^\"]* )?" + cls +
                           "(?: [^\"]*)?\"[^>]*>([^<]*(?:<tspan[^>]*>[^<]*</tspan>[^<]*)*</[a-z]+>)?");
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

// The element's text, the tags of its raised parts left out.
inline std::string ElementText(const std::string& element) {
  const std::size_t open = element.find('>'), close = element.rfind("</");
  return std::regex_replace(element.substr(open + 1, close - open - 1), std::regex("<[^>]*>"), "");
}

inline std::vector<std::string> Classes(const std::string& element) {
  std::istringstream in(Attribute(element, "class"));
  std::vector<std::string> classes;
  for (std::string c; in >> c;) classes.push_back(c);
  return classes;
}

// A property of the element as the picture's style sheet sets it: the last
// rule of one of its classes that sets it (the sheet's selectors are single
// classes, or lists of them), else the attribute of that name.
inline std::string StyleOf(const std::string& svg, const std::string& element, const std::string& property) {
  const std::size_t start = svg.find("<style>"), end = svg.find("</style>");
  std::string value = Attribute(element, property);
  if (start == std::string::npos || end == std::string::npos) return value;
  const std::string sheet = svg.substr(start + 7, end - start - 7);
  const std::vector<std::string> classes = Classes(element);
  const std::regex rule("([^{}]+)\\{([^}]*)\\}");
  for (auto it = std::sregex_iterator(sheet.begin(), sheet.end(), rule); it != std::sregex_iterator(); ++it) {
    std::istringstream selectors((*it)[1].str());
    bool applies = false;
    for (std::string selector; std::getline(selectors, selector, ',');)
      applies = applies || (selector.size() > 1 && selector[0] == '.' &&
                            std::find(classes.begin(), classes.end(), selector.substr(1)) != classes.end());
    if (!applies) continue;
    std::smatch m;
    const std::string declarations = (*it)[2].str();
    if (std::regex_search(declarations, m, std::regex("(?:^|;)" + property + ":([^;]*)"))) value = m[1];
  }
  return value;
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

// The first point of a path ("M x y ...").
inline Vertex PathStart(const std::string& element) {
  std::istringstream in(Attribute(element, "d").substr(1));
  Vertex start;
  in >> start.first >> start.second;
  return start;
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

struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
  std::string text;
};

inline bool BoxesOverlap(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

inline bool BoxInside(const Box& inner, const Box& outer) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
         inner.bottom <= outer.bottom;
}

// What keeps texts from standing apart inside a picture: a text outside it,
// one across a panel's frame, two that overlap; empty when none does.
inline std::vector<std::string> TextsOutOfPlace(const std::vector<Box>& texts, const Box& picture,
                                                const std::vector<Box>& frames) {
  std::vector<std::string> faults;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (!BoxInside(texts[i], picture)) faults.push_back("\"" + texts[i].text + "\" outside the picture");
    for (const Box& frame : frames)
      if (!BoxInside(texts[i], frame) && BoxesOverlap(texts[i], frame))
        faults.push_back("\"" + texts[i].text + "\" on a frame");
    for (std::size_t j = i + 1; j < texts.size(); ++j)
      if (BoxesOverlap(texts[i], texts[j])) faults.push_back("\"" + texts[i].text + "\" and \"" + texts[j].text + "\"");
  }
  return faults;
}

// The least room a text can take in Helvetica and its stand-ins: 0.25 em for
// the narrow characters (blank, i, j, l, I, f, t, r, punctuation), 0.5 em for
// every other one, raised parts at 70 % of the size; from 0.7 em above the
// baseline (the capitals' height; 0.8 em with a raised part) to 0.2 em below it.
inline double LeastTextWidth(const std::string& text, double size) {
  double em = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte of a character
    em += std::string(" .,:;'!|ijlIftr()[]-/").find(static_cast<char>(c)) != std::string::npos ? 0.25 : 0.5;
  }
  return em * size;
}

// The boxes of every text of the picture, in the picture's coordinates (the
// panels' translations applied, a text turned by -90 degrees turned too).
inline std::vector<Box> TextBoxes(const std::string& svg) {
  std::vector<Box> boxes;
  std::vector<Vertex> offsets = {{0, 0}};
  const double rootSize = std::stod(Attribute(svg.substr(svg.find("<svg"), 400), "font-size"));
  const std::regex token("<g[ >][^>]*>|</g>|<text [^>]*>(?:[^<]|<tspan[^>]*>[^<]*</tspan>)*</text>");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), token); it != std::sregex_iterator(); ++it) {
    const std::string t = it->str();
    if (t == "</g>") {
      offsets.pop_back();
      continue;
    }
    if (t.rfind("<g", 0) == 0) {
      Vertex offset = offsets.back();
      std::smatch m;
      if (std::regex_search(t, m, std::regex("translate\\(([-0-9.]+) ([-0-9.]+)\\)"))) {
        offset.first += std::stod(m[1]);
        offset.second += std::stod(m[2]);
      }
      offsets.push_back(offset);
      continue;
    }
    const std::string sizeText = StyleOf(svg, t, "font-size");
    const double size = sizeText.empty() ? rootSize : std::stod(sizeText);
    double width = 0, ascent = 0.7;
    const std::regex part("<tspan[^>]*>([^<]*)</tspan>|([^<]+)");
    const std::string inner = std::regex_replace(t.substr(t.find('>') + 1, t.rfind("</text>") - t.find('>') - 1),
                                                 std::regex("&[a-z]+;"), "&");
    for (auto p = std::sregex_iterator(inner.begin(), inner.end(), part); p != std::sregex_iterator(); ++p) {
      if ((*p)[1].matched) {
        width += LeastTextWidth((*p)[1], size * 0.7);
        ascent = 0.8;  // raised by a third of the size, its capitals 0.7 of 0.7 high
      } else {
        width += LeastTextWidth((*p)[2], size);
      }
    }
    const std::string anchor = StyleOf(svg, t, "text-anchor");
    const double x = NumberAttribute(t, "x"), y = NumberAttribute(t, "y");
    const double left = anchor == "middle" ? x - width / 2 : anchor == "end" ? x - width : x;
    Box box{left, y - ascent * size, left + width, y + 0.2 * size, ElementText(t)};
    std::smatch turn;
    if (std::regex_search(t, turn, std::regex("rotate\\(-90 ([-0-9.]+) ([-0-9.]+)\\)"))) {
      const double cx = std::stod(turn[1]), cy = std::stod(turn[2]);
      // (px, py) turns to (cx + py - cy, cy - px + cx).
      box = {cx + box.top - cy, cy - box.right + cx, cx + box.bottom - cy, cy - box.left + cx, box.text};
    }
    box.left += offsets.back().first;
    box.right += offsets.back().first;
    box.top += offsets.back().second;
    box.bottom += offsets.back().second;
    boxes.push_back(box);
  }
  return boxes;
}

// The plotting frames of the panels, in the picture's coordinates.
inline std::vector<Box> FrameBoxes(const std::string& svg) {
  std::vector<Box> frames;
  for (const std::string& panel : ElementsOfClass(svg, "panel")) {
    std::smatch m;
    std::regex_search(panel, m, std::regex("translate\\(([-0-9.]+) ([-0-9.]+)\\)"));
    const double dx = std::stod(m[1]), dy = std::stod(m[2]);
    const std::string whole = svg.substr(svg.find(panel));
    const std::string frame = ElementsOfClass(whole, "fr").at(0);
    const double x = NumberAttribute(frame, "x") + dx, y = NumberAttribute(frame, "y") + dy;
    frames.push_back({x, y, x + NumberAttribute(frame, "width"), y + NumberAttribute(frame, "height"), ""});
  }
  return frames;
}
