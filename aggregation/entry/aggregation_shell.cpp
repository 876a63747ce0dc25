/*
 * Runs the program's opening dialogue: title screen, control file name, checks, then the editor or
 * the file menu. A refused name simply returns from the checks, and the endless loop in
 * RunAggregationShell draws the title screen again. The program is left through EndFromShell or
 * from within the chosen action.
 */
#include "aggregation/entry/aggregation_shell.h"

#include <array>
#include <string>
#include <string_view>

#include "aggregation/entry/aggregation_run.h"
#include "aggregation/entry/control_editor.h"
#include "common/constants.h"
#include "common/fields/fields.h"
#include "common/fields/shell_steps.h"
#include "common/platform/console/console.h"
#include "common/platform/files/dos_names.h"
#include "common/platform/files/text_files.h"
#include "common/screen/screen_helpers.h"

namespace {

constexpr TitleBox AggregationTitleBox{5, 13, 7, 9, 11, "ZIRKSUM"};

constexpr std::string_view FullTitle = "Resource Estimate Aggregation";
constexpr std::array<std::string_view, 4> CreditLines = {
    "Adds the assessed plays of a province commodity by commodity,",
    "blending independent and fully dependent plays by the degree",
    "of dependency, and writes a report and an aggregation data",
    "file that can itself be aggregated again.",
};

// Commas separate the rows, not source lines: neighbouring literals join into one row. A lost
// comma would merge two rows and leave an empty one at the end.
constexpr std::array<std::string_view, 8> IncompatibleFileRows = {
    "This file exists, but is not a valid ZIRKSUM "
    "control file; or its version",
    "number is not compatible with the present"
    " release of ZIRKSUM.",
    "",
    "Find the correct control file name and try again.",
    "Or enter a new control file using"
    " this version of ZIRKSUM.",
    "",
    "",
    "RETURN to continue...",
};

// Gives EndFromShell the signature the menu table needs; the name is not used.
void QuitFromMenu(const std::string&) { EndFromShell(); }

constexpr std::array<MenuChoice, 3> FileMenu = {{
    {'E', "Edit the file", EditControlFile},
    {'A', "Aggregate the plays", RunAggregation},
    {'Q', "Quit", QuitFromMenu},
}};

void DrawTitleScreen() {
  StartTitleScreen();
  DrawTitleBox(AggregationTitleBox);
  NormalStyle(15);
  GotoXY(25, 16);
  WriteText(FullTitle);
  for (std::size_t i = 0; i < CreditLines.size(); ++i) WriteCentred(18 + static_cast<int>(i), CreditLines[i]);
}

// A control file begins with the control file tag, exactly (the first 20
// characters of its first line count).
bool HasControlFileTag(const std::string& name) {
  // Open is not checked here, so the file must exist; CheckChosenFile makes sure of that first.
  TextReader file;
  file.Open(name);
  const std::string tag = file.ReadLine(20);
  file.Close();
  return tag == ControlFileTag;
}

// A name that names no file yet: offer to start a new control file under it.
void OfferNewControlFile(const std::string& name) {
  // Probing before the offer keeps a name that cannot be created from reaching the editor.
  if (CreationProbe(name) == ProbeResult::Illegal) {
    ShowMessageAndWait(IllegalFileNameMessage);
    return;
  }
  // Begins with a blank and has no subject because it continues the name that RunAggregationShell
  // has just shown.
  WriteText(" does not exist. OK to create it? ");
  // Either case of Y accepts; any other key leads back to the title screen.
  if (UpperKey(ReadSingleKey()) != 'Y') return;
  ClrScr();
  EditControlFile(name);
}

// The checks of a chosen name, in order; returns when the user is sent back to the title screen.
void CheckChosenFile(const std::string& name) {
  // Comes before any file access, because a device name such as CON can be opened as if it were a
  // file.
  if (IsReservedDosName(name)) {
    ShowMessageAndWait("conflicts with a reserved DOS name. RETURN to continue ...");
    return;
  }
  if (!FileExists(name)) {
    OfferNewControlFile(name);
    return;
  }
  if (!HasControlFileTag(name)) {
    ShowIncompatibleFile(IncompatibleFileRows);
    return;
  }
  RunFileMenu("Do what with this file ?", FileMenu, name);
}

}  // namespace

void RunAggregationShell() {
  for (;;) {
    DrawTitleScreen();
    const std::string typed = ReadFileNameAtBar("Name of aggregation control file (new or old)", 17);
    if (typed.empty()) EndFromShell();
    const std::string name = CompleteFileName(typed);
    ShowChosenName(name, 10, " ");
    // The length check looks at the name as typed, while the later checks and actions use the
    // completed one.
    if (!RefuseOverlongName(typed)) CheckChosenFile(name);
  }
}
