/*
 * Runs the play program's outer loop: draw the title screen, read a file name, check it, and pass
 * it on to the editor or the assessment. RunPlayShell completes the typed name once and gives that
 * form to CheckChosenFile, which ends with a message, offers a new play through OfferNewPlay, or
 * opens the file menu. Whichever path a name takes, returning from it leads back to a freshly
 * drawn title screen.
 */
#include "play/entry/play_shell.h"

#include <array>
#include <string>
#include <string_view>

#include "common/constants.h"
#include "common/fields/fields.h"
#include "common/fields/shell_steps.h"
#include "common/platform/console/console.h"
#include "common/platform/files/dos_names.h"
#include "common/platform/files/text_files.h"
#include "common/screen/screen_helpers.h"
#include "play/entry/assessment_run.h"
#include "play/entry/play_editor.h"

namespace {

constexpr TitleBox PlayTitleBox{2, 11, 4, 8, 10, "Z I R K A"};

constexpr std::string_view FullTitle = "Analytic Appraisal of Undiscovered Oil and Gas";
constexpr std::string_view ModelLine = "(Field Size, Truncated Subplay Model)";
constexpr std::array<std::string_view, 5> CreditLines = {
    "Assesses one geologic play from subjective probabilities",
    "and fractiles of its geologic variables: accumulation",
    "sizes cut at economic cutoffs, numbers of accumulations,",
    "and the play potential of oil, gas and natural gas liquids,",
    "reported as means, deviations and lognormal fractiles.",
};

constexpr std::array<std::string_view, 7> IncompatibleFileRows = {
    "This file exists, but is not a valid ZIRKA "
    "data file; or its version",
    "number is not compatible with the present"
    " release of ZIRKA.",
    "",
    "Find the correct data file name and try again.",
    "Or create a new data file using this version of ZIRKA.",
    "",
    "RETURN to continue...",
};

// The file name goes unused; the parameter lets the function stand in the menu table beside the
// two actions that need it.
void QuitFromMenu(const std::string&) { EndFromShell(); }

constexpr std::array<MenuChoice, 3> FileMenu = {{
    {'E', "Edit the file", EditPlayFile},
    {'A', "Assess the play", RunAssessment},
    {'Q', "Quit", QuitFromMenu},
}};

void DrawTitleScreen() {
  StartTitleScreen();
  DrawTitleBox(PlayTitleBox);
  NormalStyle(15);
  GotoXY(18, 13);
  WriteText(FullTitle);
  GotoXY(22, 14);
  WriteText(ModelLine);
  for (std::size_t i = 0; i < CreditLines.size(); ++i) WriteCentred(17 + static_cast<int>(i), CreditLines[i]);
}

// A play data file begins with the play file tag, exactly.
bool HasPlayFileTag(TextReader& file) {
  // The reader is closed here whatever the tag says, so the menu's actions get a name, not an open
  // file.
  const std::string tag = file.ReadLine(15);
  file.Close();
  return tag == PlayFileTag;
}

// A name that names no file yet: offer to start a new play under it.
void OfferNewPlay(const std::string& name) {
  // Probed before the question is asked, so that an illegal name gets its own message instead of
  // an offer to create it.
  if (CreationProbe(name) == ProbeResult::Illegal) {
    ShowMessageAndWait(IllegalFileNameMessage);
    return;
  }
  WriteText("does not exist.  OK to create it? ");
  if (UpperKey(ReadSingleKey()) != 'Y') return;
  WriteText("YES");
  EditPlayFile(name);
}

// The checks of a chosen name, in order; returns when the user is sent back to the title screen.
void CheckChosenFile(const std::string& name) {
  // Comes before the open, because a reserved DOS name such as CON can stand for a device rather
  // than a file.
  if (IsReservedDosName(name)) {
    ShowMessageAndWait("conflicts with a reserved DOS name.  RETURN to continue ...");
    return;
  }
  TextReader file;
  if (!file.TryOpen(name)) {
    OfferNewPlay(name);
    return;
  }
  if (!HasPlayFileTag(file)) {
    ShowIncompatibleFile(IncompatibleFileRows);
    return;
  }
  RunFileMenu("Do what with this file?", FileMenu, name);
}

}  // namespace

void RunPlayShell() {
  for (;;) {
    DrawTitleScreen();
    const std::string typed = ReadFileNameAtBar("Name of data file (either new or old file)", 18);
    if (typed.empty()) EndFromShell();
    const std::string name = CompleteFileName(typed);
    ShowChosenName(name, 9, "   ");
    // The length is judged on the name as typed, the other checks on the completed one. A refused
    // name skips them and the loop starts over.
    if (!RefuseOverlongName(typed)) CheckChosenFile(name);
  }
}
