// The page and the picture as a real browser shows them: headless Chromium
// renders them to PNG and dumps their DOM; the DOM must hold the figures and
// the pictures must not be blank. Skipped where no chromium is installed.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "pictures/exceedance_svg.h"
#include "pictures/picture_files.h"
#include "pictures/report_page.h"
#include "pictures/svg_reading.h"
#include "pictures/tornado_svg.h"
#include "support/test_support.h"
#include "support/text_lines.h"
#include "tool/input_files.h"
#include "tool/plot_command.h"
#include "tool/report_command.h"

namespace {

std::string Fixture(const std::string& name) { return std::string(ZK_SOURCE_DIR) + "/tests/fixtures/" + name; }

// The shell's command -v exits with 0 only when it finds the program; its output is thrown away.
bool HaveChromium() { return std::system("command -v chromium >/dev/null 2>&1") == 0; }

// With --dump-dom, out holds the page's DOM as text; err holds the browser's log, which
// ExpectNoConsoleErrors searches.
struct BrowserOutput {
  std::string out, err;
};

// One headless run with a fresh profile; what it prints on stdout and stderr.
BrowserOutput Chromium(const TempFolder& folder, const std::string& arguments, const std::string& file) {
  // The counter outlives the call, so each run gets its own profile and output files (profile1,
  // profile1.out, profile1.err) even when a test starts the browser several times in one folder.
  static int runs = 0;
  const std::string profile = folder.HostPath("profile" + std::to_string(++runs));
  const std::string out = profile + ".out", err = profile + ".err";
  // timeout turns a hanging browser into a nonzero exit status, which the check below reports.
  // Logging to stderr is what brings console messages into err. Chromium refuses to start as root
  // with its sandbox on, hence the switch for user 0.
  const std::string command =
      "timeout 120 chromium --headless --disable-gpu --disable-quic --no-first-run "
      "--disable-background-networking --disable-component-update --disable-sync "
      "--enable-logging=stderr --user-data-dir=" +
      profile + " " + (geteuid() == 0 ? "--no-sandbox " : "") + arguments + " file://" + file + " >" + out + " 2>" +
      err;
  // ASSERT_ macros need a function returning void, so this is an EXPECT_: after a failed run the
  // output files are still read and returned.
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream o(out), e(err);
  std::stringstream so, se;
  so << o.rdbuf();
  se << e.rdbuf();
  return {so.str(), se.str()};
}

// Pixels that differ from the white background, counted from the PNG.
long InkedPixels(const std::string& pngPath, int& width, int& height) {
  // libpng's simplified reader wants the structure zeroed and its version set before the first
  // call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // On failure width and height stay as the caller set them. The callers start them at 0, so their
  // size checks fail along with the pixel count of -1.
  if (!png_image_begin_read_from_file(&image, pngPath.c_str())) return -1;
  // The format has to be set between the two read calls: it makes libpng convert to three bytes a
  // pixel, and PNG_IMAGE_SIZE computes the buffer from it.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return -1;
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  long inked = 0;
  // One channel below 240 is enough, so pale yellow (255, 255, 200) counts as ink while near-white
  // (245, 245, 245) counts as background.
  for (std::size_t i = 0; i + 2 < pixels.size(); i += 3)
    if (pixels[i] < 240 || pixels[i + 1] < 240 || pixels[i + 2] < 240) ++inked;
  return inked;
}

void ExpectNoConsoleErrors(const BrowserOutput& run) {
  EXPECT_EQ(run.err.find("CONSOLE"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("Uncaught"), std::string::npos) << run.err;
}

// The stream is a temporary that closes at the end of the statement, so the file is complete
// before a browser opens it.
void Save(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The page of the worked example and the aggregate BASIN.AGG, saved in the folder as name; its path.
std::string SaveWorkedPage(const TempFolder& folder, const PageOptions& options, const std::string& name) {
  folder.WriteFile("WORKED.DAT", FixtureBytes("WORKED.DAT"));
  std::ostringstream page;
  WriteReportPage({folder.HostPath("WORKED.DAT"), Fixture("aggregation/BASIN.AGG")}, options, page);
  std::string html = folder.HostPath(name);
  Save(html, page.str());
  return html;
}

TEST(BrowserRender, ReportPageShowsTheFiguresAndItsPictures) {
  if (!HaveChromium())
    GTEST_SKIP() << "chromium is not installed (scripts/install-deps installs it): browser check skipped";
  TempFolder folder;
  PageOptions options;
  options.Page.MadeAt = ClockReading{1970, 1, 1, 0, 0, 0};
  const std::string html = SaveWorkedPage(folder, options, "report.html");

  const BrowserOutput dom = Chromium(folder, "--dump-dom", html);
  ExpectNoConsoleErrors(dom);
  // The oil rows of the worked example's report, as the browser holds them.
  for (const char* cells : {"<td>27.6900</td><td>17.4612</td><td>0.9791</td>"
                            "<td>9.53577</td><td>15.9754</td><td>23.2909</td>"
                            "<td>34.3036</td><td>60.5914</td>",
                            "<td>11.7126</td><td>17.7793</td><td>0.4230</td>"
                            "<td>0.00000</td><td>0.00000</td><td>0.00000</td>"
                            "<td>20.4568</td><td>46.2150</td>",
                            "<h2>Sample Play</h2>", "<h2>NORTH AND SOUTH PLAYS</h2>", "Made on 1970-01-01."})
    EXPECT_NE(dom.out.find(cells), std::string::npos) << cells;
  EXPECT_EQ(ElementsOfClass(dom.out, "panel").size(), 14u);

  for (const auto& [name, size] : {std::pair{"wide.png", "1000,2400"}, std::pair{"phone.png", "390,2400"}}) {
    const std::string png = folder.HostPath(name);
    ExpectNoConsoleErrors(Chromium(folder, std::string("--screenshot=") + png + " --window-size=" + size, html));
    int width = 0, height = 0;
    const long inked = InkedPixels(png, width, height);
    EXPECT_EQ(std::to_string(width) + "," + std::to_string(height), size);
    EXPECT_GT(inked, width * height / 50) << name;
  }
}

// A copy of the pictures for a reader's eye where ZK_KEEP_PICTURES names a folder.
void Keep(const std::string& path) {
  if (const char* keep = std::getenv("ZK_KEEP_PICTURES"))
    std::filesystem::copy_file(path, std::string(keep) + "/" + std::filesystem::path(path).filename().string(),
                               std::filesystem::copy_options::overwrite_existing);
}

// The pages of a PDF: its page objects (Chromium writes none into object streams).
long PdfPages(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string pdf = bytes.str();
  const std::regex page("/Type\\s*/Page[^s]");
  return std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator());
}

// The worked example's page alone, printed by the browser to a PDF on Letter
// (its default) and on A4 paper: one page each. At a phone's width no
// picture is wider than the window and the page does not scroll sideways
// (a wide table scrolls in its own box).
TEST(BrowserRender, OnePlayPagePrintsOnOnePageAndFitsAPhone) {
  if (!HaveChromium())
    GTEST_SKIP() << "chromium is not installed (scripts/install-deps installs it): browser check skipped";
  TempFolder folder;
  folder.WriteFile("WORKED.DAT", FixtureBytes("WORKED.DAT"));
  PageOptions options;
  options.Page.MadeAt = ClockReading{1991, 9, 30, 0, 0, 0};
  std::ostringstream page;
  WriteReportPage({folder.HostPath("WORKED.DAT")}, options, page);
  const std::string html = folder.HostPath("one-play.html");
  Save(html, page.str());
  Keep(html);
  std::string a4 = page.str();
  a4.replace(a4.find("</style>"), 0, "@page{size:A4}");
  Save(folder.HostPath("one-play-a4.html"), a4);
  for (const char* name : {"one-play", "one-play-a4"}) {
    const std::string pdf = folder.HostPath(std::string(name) + ".pdf");
    ExpectNoConsoleErrors(
        Chromium(folder, "--no-pdf-header-footer --print-to-pdf=" + pdf, folder.HostPath(std::string(name) + ".html")));
    EXPECT_EQ(PdfPages(pdf), 1) << name;
    Keep(pdf);
  }

  // The browser's window is at least 500 pixels wide: a phone's width is a
  // frame of 390 pixels in a page, whose script measures the page inside it.
  for (int width : {1200, 390}) {
    const std::string png = folder.HostPath("one-play-" + std::to_string(width) + ".png");
    const std::string framed = folder.HostPath("framed-" + std::to_string(width) + ".html");
    Save(framed, "<!DOCTYPE html><html><body style=\"margin:0\"><iframe src=\"file://" + html + "\" style=\"width:" +
                     std::to_string(width) + "px;height:3000px;border:0;display:block\"></iframe></body></html>\n");
    ExpectNoConsoleErrors(Chromium(
        folder, "--hide-scrollbars --screenshot=" + png + " --window-size=" + std::to_string(width) + ",3000", framed));
    int w = 0, h = 0;
    EXPECT_GT(InkedPixels(png, w, h), static_cast<long>(w) * h / 50) << png;
    Keep(png);
  }
  std::string srcdoc;
  for (char c : page.str())
    srcdoc += c == '&' ? std::string("&amp;") : c == '"' ? std::string("&quot;") : std::string(1, c);
  Save(folder.HostPath("measured.html"),
       "<!DOCTYPE html><html><body><iframe id=\"phone\" style=\"width:390px;height:3000px;border:0\" srcdoc=\"" +
           srcdoc +
           "\"></iframe><pre id=\"widths\"></pre><script>\n"
           "window.addEventListener('load', () => {\n"
           "  const d = document.getElementById('phone').contentDocument;\n"
           "  const widths = [d.documentElement.scrollWidth];\n"
           "  d.querySelectorAll('svg.exceedance').forEach(e => widths.push(e.getBoundingClientRect().right));\n"
           "  document.getElementById('widths').textContent = widths.join(' ');\n"
           "});\n</script></body></html>\n");
  const BrowserOutput dom = Chromium(folder, "--window-size=500,3000 --dump-dom", folder.HostPath("measured.html"));
  ExpectNoConsoleErrors(dom);
  const std::string marker = "<pre id=\"widths\">";
  const std::size_t start = dom.out.find(marker);
  ASSERT_NE(start, std::string::npos);
  const std::size_t from = start + marker.size();
  std::istringstream widths(dom.out.substr(from, dom.out.find("</pre>", from) - from));
  std::vector<double> right;
  for (double x; widths >> x;) right.push_back(x);
  ASSERT_EQ(right.size(), 1u + 8);  // the document, the head and seven panels
  for (double x : right) EXPECT_LE(x, 390) << dom.out.substr(start, 200);
}

TEST(BrowserRender, CheckedReportPageHoldsItsSimulatedCurves) {
  if (!HaveChromium())
    GTEST_SKIP() << "chromium is not installed (scripts/install-deps installs it): browser check skipped";
  TempFolder folder;
  PageOptions options;
  // A small run with a fixed seed and one job is enough, since the checks below count curves and
  // do not look at their course.
  options.Check = CheckOptions{.trials = 2000, .seed = 1, .jobs = 1};
  const std::string html = SaveWorkedPage(folder, options, "checked.html");
  const BrowserOutput dom = Chromium(folder, "--dump-dom", html);
  ExpectNoConsoleErrors(dom);
  // The same two inputs give fourteen panels, so not every panel gets a simulated curve. The
  // legend entry is not counted here, because ElementsOfClass compares the whole class value.
  EXPECT_EQ(ElementsOfClass(dom.out, "simulated").size(), 7u);
  EXPECT_EQ(ElementsOfClass(dom.out, "legend-simulated").size(), 1u);
  EXPECT_NE(dom.out.find("<h3>Monte Carlo check</h3>"), std::string::npos);
}

TEST(BrowserRender, PictureRendersWithItsPointsOnTheCurves) {
  if (!HaveChromium())
    GTEST_SKIP() << "chromium is not installed (scripts/install-deps installs it): browser check skipped";
  TempFolder folder;
  std::ostringstream svg;
  WriteExceedanceSvg({ReadAggFileCurves(Fixture("WORKED.AGG")), ReadAggFileCurves(Fixture("aggregation/NORTH.AGG"))},
                     {}, svg);
  const std::string path = folder.HostPath("curves.svg");
  Save(path, svg.str());

  const BrowserOutput dom = Chromium(folder, "--dump-dom", path);
  ExpectNoConsoleErrors(dom);
  const std::string oil = PanelOf(dom.out, "oil");
  const std::vector<std::string> curves = ElementsOfClass(oil, "curve");
  ASSERT_EQ(curves.size(), 2u);
  // F25 and F05 of each file: their F95 to F50 are zero, off the log axis.
  const std::vector<std::string> points = ElementsOfClass(oil, "fractile");
  ASSERT_EQ(points.size(), 4u);
  for (const std::string& point : points)
    EXPECT_LE(DistanceToPolyline(PolylinePoints(curves[0]), NumberAttribute(point, "cx"), NumberAttribute(point, "cy")),
              1.0);

  const std::string png = folder.HostPath("curves.png");
  ExpectNoConsoleErrors(Chromium(folder, "--screenshot=" + png + " --window-size=760,1065", path));
  int width = 0, height = 0;
  const long inked = InkedPixels(png, width, height);
  EXPECT_EQ(width, 760);
  EXPECT_EQ(height, 1065);
  EXPECT_GT(inked, width * height / 50);
}

// A box as the browser lays it out, and the text it holds.
struct RenderedBox {
  std::string kind;  // svg, frame or text
  double left = 0, top = 0, right = 0, bottom = 0;
  std::string text;
};

// The boxes of the picture, of each panel's plotting frame and of every text,
// as Chromium lays them out with its fonts: a page that holds the picture and
// writes them into itself.
std::vector<RenderedBox> RenderedBoxes(const TempFolder& folder, const std::string& svg, const std::string& name) {
  const std::string page =
      "<!DOCTYPE html><html><body style=\"margin:0\">" + svg.substr(svg.find("<svg")) +
      "<pre id=\"boxes\"></pre><script>\n"
      "const lines = [];\n"
      "const add = (kind, e) => { const r = e.getBoundingClientRect();\n"
      "  lines.push([kind, r.left, r.top, r.right, r.bottom].join(' ') + ' ' + (kind == 'text' ? e.textContent : ''));"
      " };\n"
      "const svg = document.querySelector('svg'); add('svg', svg);\n"
      "svg.querySelectorAll('rect.fr').forEach(e => add('frame', e));\n"
      "svg.querySelectorAll('text').forEach(e => add('text', e));\n"
      "document.getElementById('boxes').textContent = lines.join('\\n');\n"
      "</script></body></html>\n";
  const std::string path = folder.HostPath(name);
  Save(path, page);
  const BrowserOutput dom = Chromium(folder, "--dump-dom", path);
  ExpectNoConsoleErrors(dom);
  const std::size_t start = dom.out.find("<pre id=\"boxes\">"), end = dom.out.find("</pre>", start);
  EXPECT_NE(start, std::string::npos);
  std::vector<RenderedBox> boxes;
  if (start == std::string::npos) return boxes;
  std::istringstream lines(dom.out.substr(start + 16, end - start - 16));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    RenderedBox box;
    words >> box.kind >> box.left >> box.top >> box.right >> box.bottom;
    std::getline(words, box.text);
    boxes.push_back(box);
  }
  return boxes;
}

bool Apart(const RenderedBox& a, const RenderedBox& b, double slack) {
  return a.right - slack <= b.left || b.right - slack <= a.left || a.bottom - slack <= b.top ||
         b.bottom - slack <= a.top;
}

bool Within(const RenderedBox& inner, const RenderedBox& outer, double slack) {
  return inner.left >= outer.left - slack && inner.right <= outer.right + slack && inner.top >= outer.top - slack &&
         inner.bottom <= outer.bottom + slack;
}

// The picture, saved and kept as NAME.svg, with the browser's own fonts: more
// than leastBoxes boxes, frameCount frames, no text leaving the picture or
// lying across a frame, no two texts overlapping; rendered and inked at a
// desktop's and a phone's width.
void ExpectTextsApartInTheBrowser(const TempFolder& folder, const std::string& svg, const std::string& name,
                                  std::size_t leastBoxes, std::size_t frameCount) {
  Save(folder.HostPath(name + ".svg"), svg);
  Keep(folder.HostPath(name + ".svg"));
  const std::vector<RenderedBox> boxes = RenderedBoxes(folder, svg, name + ".html");
  ASSERT_GT(boxes.size(), leastBoxes);
  ASSERT_EQ(boxes[0].kind, "svg");
  std::vector<RenderedBox> texts, frames;
  for (const RenderedBox& box : boxes) {
    if (box.kind == "text") texts.push_back(box);
    if (box.kind == "frame") frames.push_back(box);
  }
  EXPECT_EQ(frames.size(), frameCount);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_TRUE(Within(texts[i], boxes[0], 0.01)) << texts[i].text;
    for (const RenderedBox& frame : frames)
      EXPECT_TRUE(Within(texts[i], frame, -0.5) || Apart(texts[i], frame, 0)) << texts[i].text << " on a frame";
    for (std::size_t j = i + 1; j < texts.size(); ++j)
      EXPECT_TRUE(Apart(texts[i], texts[j], 0.5)) << "\"" << texts[i].text << "\" and \"" << texts[j].text << "\"";
  }
  const int height = static_cast<int>(std::ceil(boxes[0].bottom));
  for (int width : {1200, 390}) {
    const std::string png = folder.HostPath(name + "-" + std::to_string(width) + ".png");
    ExpectNoConsoleErrors(Chromium(folder,
                                   "--hide-scrollbars --screenshot=" + png + " --window-size=" + std::to_string(width) +
                                       "," + std::to_string(height),
                                   folder.HostPath(name + ".svg")));
    int w = 0, h = 0;
    EXPECT_GT(InkedPixels(png, w, h), static_cast<long>(w) * h / 50) << png;
    Keep(png);
  }
}

struct ManyFilesCase {
  const char* name;
  std::vector<AggFileCurves> (*files)();
  bool conditional;
  bool withPMarks;
  bool oilOnly = false;  // one panel under the legend
};

void PrintTo(const ManyFilesCase& c, std::ostream* out) { *out << c.name; }

class BrowserPlot : public testing::TestWithParam<ManyFilesCase> {};

// With the browser's own fonts, no two texts of the plot overlap, none leaves
// the picture and none is struck through by a panel's frame; the plot renders
// at a desktop's and a phone's width.
TEST_P(BrowserPlot, TextsStandApartWithTheBrowsersFonts) {
  if (!HaveChromium())
    GTEST_SKIP() << "chromium is not installed (scripts/install-deps installs it): browser check skipped";
  TempFolder folder;
  PlotOptions options;
  options.Conditional = GetParam().conditional;
  options.MarkP90P50P10 = GetParam().withPMarks;
  if (GetParam().oilOnly) options.Commodities = {Oil};
  options.Title = "BASIN STUDY 1991";
  options.RunNumber = "7";
  options.Date = "1991-09-30";
  std::ostringstream svg;
  WriteExceedanceSvg(GetParam().files(), options, svg);
  ExpectTextsApartInTheBrowser(folder, svg.str(), GetParam().name, 20, GetParam().oilOnly ? 1 : 7);
}

INSTANTIATE_TEST_SUITE_P(Files, BrowserPlot,
                         testing::Values(ManyFilesCase{"one", OnePlay, false, false},
                                         ManyFilesCase{"one-with-p-marks", OnePlay, false, true},
                                         ManyFilesCase{"seven", SevenFiles, false, false},
                                         ManyFilesCase{"seven-conditional", SevenFiles, true, false},
                                         ManyFilesCase{"seven-with-p-marks", SevenFiles, false, true},
                                         ManyFilesCase{"hundred", HundredPlaysAndAggregate, false, false},
                                         ManyFilesCase{"hundred-oil", HundredPlaysAndAggregate, false, false, true}),
                         [](const testing::TestParamInfo<ManyFilesCase>& param) {
                           std::string name = param.param.name;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// What drives a fixture play with lines changed.
PlaySensitivity SensitivityOf(const std::vector<std::pair<int, std::string>>& changes) {
  TempFolder folder;
  folder.WriteFile("PLAY.DAT", WithLines(FixtureBytes("WORKED.DAT"), changes));
  AssessedPlay assessed;
  AssessPlayFile(folder.HostPath("PLAY.DAT"), 'N', assessed);
  PlaySensitivity sensitivity;
  AssessSensitivity(assessed.Entered, assessed.Play, assessed.Results, sensitivity);
  return sensitivity;
}

struct TornadoCase {
  const char* name;
  std::vector<std::pair<int, std::string>> changes;
};

void PrintTo(const TornadoCase& c, std::ostream* out) { *out << c.name; }

class BrowserTornado : public testing::TestWithParam<TornadoCase> {};

// With the browser's own fonts, no two texts of the tornado picture overlap,
// none leaves it and none lies across a tornado's frame; it renders at a
// desktop's and a phone's width.
TEST_P(BrowserTornado, TextsStandApartWithTheBrowsersFonts) {
  if (!HaveChromium())
    GTEST_SKIP() << "chromium is not installed (scripts/install-deps installs it): browser check skipped";
  TempFolder folder;
  std::ostringstream svg;
  WriteTornadoSvg({SensitivityOf(GetParam().changes)}, {}, svg);
  ExpectTextsApartInTheBrowser(folder, svg.str(), std::string("tornado-") + GetParam().name, 100, 7);
}

INSTANTIATE_TEST_SUITE_P(Plays, BrowserTornado,
                         testing::Values(TornadoCase{"worked", {}},
                                         TornadoCase{"refusing",
                                                     {{44, "10"},
                                                      {14, "1"},
                                                      {15, "1"},
                                                      {16, "2"},
                                                      {17, "4"},
                                                      {18, "8"},
                                                      {19, "16"},
                                                      {20, "32"},
                                                      {45, "0.9"},
                                                      {40, "30000"},
                                                      {39, "28000"}}},
                                         TornadoCase{"gas_only", {{13, "1"}}}),
                         [](const testing::TestParamInfo<TornadoCase>& param) {
                           return std::string(param.param.name);
                         });

TEST(BrowserRender, ReportPageShowsWhatDrivesThePlay) {
  if (!HaveChromium())
    GTEST_SKIP() << "chromium is not installed (scripts/install-deps installs it): browser check skipped";
  TempFolder folder;
  PageOptions options;
  options.Sensitivity = true;
  const std::string html = SaveWorkedPage(folder, options, "drives.html");
  Keep(html);
  const BrowserOutput dom = Chromium(folder, "--dump-dom", html);
  ExpectNoConsoleErrors(dom);
  EXPECT_NE(dom.out.find("<h3>What drives this play</h3>"), std::string::npos);
  EXPECT_EQ(ElementsOfClass(dom.out, "tornado").size(), 1u);
  EXPECT_EQ(ElementsOfClass(dom.out, "bar").size() > 100, true);
  for (const auto& [name, size] :
       {std::pair{"drives-wide.png", "1000,9000"}, std::pair{"drives-phone.png", "390,9000"}}) {
    const std::string png = folder.HostPath(name);
    ExpectNoConsoleErrors(Chromium(folder, std::string("--screenshot=") + png + " --window-size=" + size, html));
    int width = 0, height = 0;
    EXPECT_GT(InkedPixels(png, width, height), width * height / 50) << name;
    Keep(png);
  }
}

}  // namespace
