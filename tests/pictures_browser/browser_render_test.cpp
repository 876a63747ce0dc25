// The page and the picture as a real browser shows them: headless Chromium
// renders them to PNG and dumps their DOM; the DOM must hold the figures and
// the pictures must not be blank. Skipped where no chromium is installed.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "pictures/exceedance_svg.h"
#include "pictures/report_page.h"
#include "pictures/svg_reading.h"
#include "support/test_support.h"
#include "tool/plot_command.h"
#include "tool/report_command.h"

namespace {

std::string Fixture(const std::string& name) { return std::string(ZK_SOURCE_DIR) + "/tests/fixtures/" + name; }

bool HaveChromium() { return std::system("command -v chromium >/dev/null 2>&1") == 0; }

struct BrowserOutput {
  std::string out, err;
};

// One headless run with a fresh profile; what it prints on stdout and stderr.
BrowserOutput Chromium(const TempFolder& folder, const std::string& arguments, const std::string& file) {
  static int runs = 0;
  const std::string profile = folder.HostPath("profile" + std::to_string(++runs));
  const std::string out = profile + ".out", err = profile + ".err";
  const std::string command =
      "timeout 120 chromium --headless --disable-gpu --disable-quic --no-first-run "
      "--disable-background-networking --disable-component-update --disable-sync "
      "--enable-logging=stderr --user-data-dir=" +
      profile + " " + (geteuid() == 0 ? "--no-sandbox " : "") + arguments + " file://" + file + " >" + out + " 2>" +
      err;
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream o(out), e(err);
  std::stringstream so, se;
  so << o.rdbuf();
  se << e.rdbuf();
  return {so.str(), se.str()};
}

// Pixels that differ from the white background, counted from the PNG.
long InkedPixels(const std::string& pngPath, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, pngPath.c_str())) return -1;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return -1;
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  long inked = 0;
  for (std::size_t i = 0; i + 2 < pixels.size(); i += 3)
    if (pixels[i] < 240 || pixels[i + 1] < 240 || pixels[i + 2] < 240) ++inked;
  return inked;
}

void ExpectNoConsoleErrors(const BrowserOutput& run) {
  EXPECT_EQ(run.err.find("CONSOLE"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("Uncaught"), std::string::npos) << run.err;
}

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
  options.MadeAt = ClockReading{1970, 1, 1, 0, 0, 0};
  const std::string html = SaveWorkedPage(folder, options, "report.html");

  const BrowserOutput dom = Chromium(folder, "--dump-dom", html);
  ExpectNoConsoleErrors(dom);
  // The oil rows of the worked example's report, as the browser holds them.
  for (const char* cells : {"<td class=\"n\">27.6900</td><td class=\"n\">17.4612</td><td class=\"n\">0.9791</td>"
                            "<td class=\"n\">9.53577</td><td class=\"n\">15.9754</td><td class=\"n\">23.2909</td>"
                            "<td class=\"n\">34.3036</td><td class=\"n\">60.5914</td>",
                            "<td class=\"n\">11.7126</td><td class=\"n\">17.7793</td><td class=\"n\">0.4230</td>"
                            "<td class=\"n\">0.00000</td><td class=\"n\">0.00000</td><td class=\"n\">0.00000</td>"
                            "<td class=\"n\">20.4568</td><td class=\"n\">46.2150</td>",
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

TEST(BrowserRender, CheckedReportPageHoldsItsSimulatedCurves) {
  if (!HaveChromium())
    GTEST_SKIP() << "chromium is not installed (scripts/install-deps installs it): browser check skipped";
  TempFolder folder;
  PageOptions options;
  options.Check = CheckOptions{.trials = 2000, .seed = 1, .jobs = 1};
  const std::string html = SaveWorkedPage(folder, options, "checked.html");
  const BrowserOutput dom = Chromium(folder, "--dump-dom", html);
  ExpectNoConsoleErrors(dom);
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
  const std::vector<std::string> points = ElementsOfClass(oil, "fractile");
  ASSERT_EQ(points.size(), 10u);
  for (const std::string& point : points)
    EXPECT_LE(DistanceToPolyline(PolylinePoints(curves[0]), NumberAttribute(point, "cx"), NumberAttribute(point, "cy")),
              1.0);

  const std::string png = folder.HostPath("curves.png");
  ExpectNoConsoleErrors(Chromium(folder, "--screenshot=" + png + " --window-size=760,1066", path));
  int width = 0, height = 0;
  const long inked = InkedPixels(png, width, height);
  EXPECT_EQ(width, 760);
  EXPECT_EQ(height, 1066);
  EXPECT_GT(inked, width * height / 50);
}

}  // namespace
