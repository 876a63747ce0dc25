/*
 * Runs a program body up to a key wait and compares the screen it leaves with a stored text.
 * RunUntilKeyWait brings the console to the state to check; ExpectScreen then takes a snapshot and
 * either writes it as the golden file or passes both texts to ScreenDifferences. That pairs the
 * lines by position and uses Glyphs and Markers to point at the columns that differ.
 */
#include "support/screen_snapshot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

#include "support/test_console.h"
#include "support/test_support.h"
#include "support/text_lines.h"

namespace {

std::string GoldenPath(const std::string& name) {
  return std::string(ZK_SOURCE_DIR) + "/tests/fixtures/screens/" + name + ".txt";
}

// The characters of a UTF-8 line, one glyph (one screen column) each.
std::vector<std::string_view> Glyphs(std::string_view line) {
  // The views point into the text behind line, so that text must outlive the result.
  std::vector<std::string_view> glyphs;
  for (std::size_t i = 0; i < line.size();) {
    // The first byte is taken whatever it is, so the loop moves on even at a stray byte; bytes of
    // the form 10xxxxxx then extend the glyph. E2 96 88 becomes one glyph of three bytes.
    std::size_t length = 1;
    while (i + length < line.size() && (static_cast<unsigned char>(line[i + length]) & 0xC0) == 0x80) ++length;
    glyphs.push_back(line.substr(i, length));
    i += length;
  }
  return glyphs;
}

// A "^" under every glyph that differs between the two lines.
std::string Markers(std::string_view golden, std::string_view screen) {
  const std::vector<std::string_view> a = Glyphs(golden), b = Glyphs(screen);
  std::string markers;
  // Runs to the end of the longer line, so columns that only one line has are marked too: "ab"
  // against "axyz" gives a blank and "^^^".
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i)
    markers += i < a.size() && i < b.size() && a[i] == b[i] ? ' ' : '^';
  return markers;
}

bool UpdateRequested() {
  const char* value = std::getenv(UpdateScreensVariable);
  return value && std::string_view(value) == "1";
}

}  // namespace

void RunUntilKeyWait(TestConsole& console, const std::string& keys, const std::function<void()>& body) {
  console.Type(keys);
  EXPECT_TRUE(RunsOutOfKeys(body)) << "the screen was left before the keys ran out";
}

std::string ScreenDifferences(const std::string& golden, const std::string& screen) {
  const std::vector<std::string> a = LfLines(golden), b = LfLines(screen);
  std::string report;
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    // A line that one text lacks is compared as an empty line.
    const std::string& expected = i < a.size() ? a[i] : std::string();
    const std::string& actual = i < b.size() ? b[i] : std::string();
    if (expected == actual) continue;
    report += "line " + std::to_string(i + 1) + "\n";
    report += "  golden: " + expected + "\n";
    report += "  screen: " + actual + "\n";
    // The ten blanks are as wide as the labels above, which keeps each "^" under its column.
    report += "          " + Markers(expected, actual) + "\n";
  }
  return report;
}

void ExpectScreen(const TestConsole& console, const std::string& name) {
  const std::string screen = console.Snapshot();
  const std::string path = GoldenPath(name);
  // Returns before any comparison, so an updating run does not fail on a changed screen.
  if (UpdateRequested()) {
    std::ofstream(path, std::ios::binary) << screen;
    std::cout << "[ screen   ] wrote " << path << "\n";
    return;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "no golden screen " << path << "; check this screen, then run with " << UpdateScreensVariable
                  << "=1 to write it:\n"
                  << screen;
    return;
  }
  std::ostringstream golden;
  golden << in.rdbuf();
  const std::string differences = ScreenDifferences(golden.str(), screen);
  EXPECT_TRUE(differences.empty()) << "the screen differs from " << path << " (run with " << UpdateScreensVariable
                                   << "=1 to rewrite it once the new screen is right):\n"
                                   << differences;
}
