#include "aggregation/entry/control_editor.h"

#include <span>
#include <string>

#include "aggregation/entry/aggregation_limits.h"
#include "aggregation/entry/aggregation_run.h"
#include "common/fields/exit_menu.h"
#include "common/fields/fields.h"
#include "common/numeric/conversion.h"
#include "common/numeric/formatting.h"
#include "common/numeric/text.h"
#include "common/platform/console/console.h"
#include "common/platform/end/program_end.h"
#include "common/screen/screen_helpers.h"

namespace {

constexpr int ProjectPage = 1, ComponentPages = 2, LeavePages = 0;

// A fixed text of a page, written in the current style.
struct PageLabel {
  int x, y;
  std::string_view text;
};

void DrawLabels(std::span<const PageLabel> labels) {
  for (const PageLabel& label : labels) {
    GotoXY(label.x, label.y);
    WriteText(label.text);
  }
}

// EditField with the aggregation program's length of a field's text.
void EditControlText(int x, int y, int width, std::string& text, int& key) {
  EditField(x, y, width, text, key, AggregationLimits.fieldText);
}

// ---- The project page ----

using FieldInput = void (*)(int x, int y, int width, std::string& text, int& key);
using FieldCheck = bool (*)(std::string_view text);

// One field of the project page: its position and width in the edit window,
// the record field, the input routine, the further check (none when null),
// and the fields (indexes in the table) that KeyUp and that KeyDown, KeyNext,
// KeyReturn go to; a field that names itself stays.
struct ProjectField {
  int x, y, width;
  std::string (*get)(const ControlFile&);
  void (*set)(ControlFile&, const std::string&);
  FieldInput input;
  FieldCheck check;
  int up, next;
};

template <auto Member>
std::string GetText(const ControlFile& control) {
  return (control.*Member).str();
}
template <auto Member>
void SetText(ControlFile& control, const std::string& text) {
  control.*Member = text;
}

constexpr PageLabel ProjectLabels[] = {
    {1, 4, "    Project name  "},
    {1, 8, "Aggregation name  "},
    {8, 16, "Degree of dependency"},
    {44, 16, "(0 to 1)"},
};

constexpr ProjectField ProjectFields[] = {
    {20, 4, 60, GetText<&ControlFile::ProjectName>, SetText<&ControlFile::ProjectName>, EditControlText, nullptr, 0, 1},
    {20, 8, 35, GetText<&ControlFile::AggregationName>, SetText<&ControlFile::AggregationName>, EditControlText,
     nullptr, 0, 2},
    {31, 16, 10, GetText<&ControlFile::DependencyText>, SetText<&ControlFile::DependencyText>, EditDependencyField,
     CheckDependency, 1, 2},
};

void DrawProjectPage(const ControlFile& control) {
  NormalStyle(15);
  ClrScr();
  DrawLabels(ProjectLabels);
  // Each field's bar starts one column before the field and is one column wider.
  BarStyle(10);
  for (const ProjectField& field : ProjectFields) {
    GotoXY(field.x - 1, field.y);
    WriteText(std::string(static_cast<std::size_t>(field.width) + 1, ' '));
    GotoXY(field.x, field.y);
    WriteText(field.get(control));
  }
}

int FieldAfterKey(int field, int key) {
  if (key == KeyUp) return ProjectFields[field].up;
  if (key == KeyDown || key == KeyNext || key == KeyReturn) return ProjectFields[field].next;
  return field;
}

// Trims the typed dependency and completes a bare decimal point to a number;
// a lone "." becomes two blanks so that it is refused.
void NormaliseDependency(std::string& text) {
  TrimBlanks(text);
  if (text == ".") text = "  ";
  if (text.starts_with('.')) text.insert(0, "0");
  if (text.size() >= 2 && (text[0] == '+' || text[0] == '-') && text[1] == '.') text.insert(1, "0");
  if (text.ends_with('.')) text += '0';
  text = Text<10>(text).str();
}

// ---- The component pages ----

constexpr int SlotsPerPage = 8;
constexpr int LastPageTop = ComponentSlots - SlotsPerPage + 1;  // 985
constexpr int SlotNumberColumn = 11, SlotBarColumn = 15, SlotNameColumn = 16;
constexpr int SlotNameWidth = 35;

int SlotRow(int slot, int pageTop) { return 5 + 2 * (slot - pageTop); }

void DrawComponentHeadings() {
  NormalStyle(15);
  ClrScr();
  GotoXY(18, 1);
  WriteText("COMPONENTS OF THE AGGREGATION");
  NormalStyle(10);
  GotoXY(22, 3);
  WriteText("Aggregation File Names");
}

// A filled slot's name on its bar.
void ShowSlotName(const ComponentEntry& entry, int row) {
  BarStyle(10);
  GotoXY(SlotNameColumn, row);
  WriteText(entry.FileName);
}

// The eight slot rows of the page: the number, the bar and a filled slot's name.
void DrawSlotRows(const ControlFile& control, int pageTop) {
  for (int slot = pageTop; slot < pageTop + SlotsPerPage; ++slot) {
    const int row = SlotRow(slot, pageTop);
    NormalStyle(15);
    GotoXY(SlotNumberColumn, row);
    WriteText(IntegerText(slot, 3) + " ");
    BarStyle(10);
    GotoXY(SlotBarColumn, row);
    WriteText(std::string(SlotNameWidth + 1, ' '));
    if (const std::optional<ComponentEntry>& entry = Slot(control, slot)) ShowSlotName(*entry, row);
  }
}

// The slot the key moves to; ESC marks the pages as left by moving the page
// below slot 1.
void MoveBySlotKey(int key, int& slot, int& pageTop) {
  switch (key) {
    case KeyUp: --slot; break;
    case KeyNext:
    case KeyDown:
    case KeyReturn: ++slot; break;
    case KeyPgUp: slot = pageTop - SlotsPerPage; break;
    case KeyPgDn: slot = pageTop + SlotsPerPage; break;
    case KeyEsc: pageTop = -SlotsPerPage; break;
    default: break;  // KeyLeft stays
  }
}

bool OnPage(int slot, int pageTop) { return slot >= pageTop && slot < pageTop + SlotsPerPage; }

// A new name forgets the units code of the file named before.
void SetComponentName(ComponentEntry& entry, const std::string& name) {
  const Text<35> newName = name;
  if (newName == entry.FileName) return;
  entry.FileName = newName;
  entry.UnitsCode = UnknownUnits;
}

// ---- The exit menu ----

AfterChoice ReturnToEditing(ControlFile&) { return AfterChoice::Editing; }

AfterChoice SaveAndAggregate(ControlFile& control) {
  if (!ConfirmSaveOver(control.FileName, control.Loaded)) return AfterChoice::Menu;
  const std::string fileName = control.FileName;
  SaveControlFile(control);
  RunAggregation(fileName);
}

// The screen of rows 1 to 24, cleared in the light green style, which stays
// in force after the program has ended.
void ClearWholeScreen() {
  Window(1, 1, 80, 24);
  ClrScr();
}

AfterChoice SaveAndExit(ControlFile& control) {
  if (!ConfirmSaveOver(control.FileName, control.Loaded)) return AfterChoice::Menu;
  ClearWholeScreen();
  SaveControlFile(control);
  EndProgram(0);
}

AfterChoice QuitWithoutSaving(ControlFile&) {
  ClearWholeScreen();
  EndProgram(0);
}

// Each choice's key, its row in the edit window, its text and what it does:
// "E" returns to editing, a save declined stays in the menu, every other way
// ends the editor.
struct ExitChoice {
  int key;
  int y;
  std::string_view text;
  AfterChoice (*action)(ControlFile& control);
};
constexpr ExitChoice ExitChoices[] = {
    {'E', 8, "E = Return to editing", ReturnToEditing},
    {'A', 10, "A = Aggregate plays (and save file)", SaveAndAggregate},
    {'X', 12, "X = Exit and save file (no aggregation)", SaveAndExit},
    {'Q', 14, "Q = Quit without saving", QuitWithoutSaving},
};

// Reads keys until one of the choices and returns it; any other key is named
// on the message line.
const ExitChoice& SelectExitChoice() {
  for (;;) {
    GotoXY(33, 17);
    const int key = UpperKey(ReadSingleKey());
    for (const ExitChoice& choice : ExitChoices)
      if (choice.key == key) return choice;
    ShowFieldError(std::string("Bad key \"") + static_cast<char>(key) + '"');
    NormalStyle(10);
  }
}

void EditPages(ControlFile& control) {
  int currentPage = ProjectPage;
  while (currentPage != LeavePages) {
    if (currentPage == ProjectPage)
      EditProjectPage(control, currentPage);
    else
      EditComponentPages(control, currentPage);
  }
}

}  // namespace

void EditControlFile(const std::string& fileName) {
  ControlFile control;
  StartControlFile(fileName, control);
  DrawEditFrame(fileName);
  for (;;) {
    EditPages(control);
    DrawExitMenu(ExitChoices);
    while (SelectExitChoice().action(control) == AfterChoice::Menu) {
    }
  }
}

void EditProjectPage(ControlFile& control, int& currentPage) {
  DrawProjectPage(control);
  int field = 0;
  while (currentPage == ProjectPage) {
    const ProjectField& current = ProjectFields[field];
    std::string text = current.get(control);
    int key = KeyEsc;
    current.input(current.x, current.y, current.width, text, key);
    current.set(control, text);
    if (key != KeyEsc && current.check && !current.check(current.get(control))) continue;  // the same field again
    field = FieldAfterKey(field, key);
    if (key == KeyEsc)
      currentPage = LeavePages;
    else if (key == KeyPgUp)
      ShowFieldError("No previous page");
    else if (key == KeyPgDn)
      currentPage = ComponentPages;
  }
}

void EditDependencyField(int x, int y, int width, std::string& text, int& key) {
  for (;;) {
    std::string copy = text;
    EditControlText(x, y, width, copy, key);
    text = Text<10>(copy).str();
    if (key == KeyEsc) return;
    NormaliseDependency(text);
    double value = 0;
    if (text.empty() || !ConvertReal(text, value))
      ShowFieldError("Illegal real number");
    else if (value < 0)
      ShowFieldError("Negative not allowed");
    else
      return;
  }
}

bool CheckDependency(std::string_view text) {
  double value = 0;
  if (ConvertReal(text, value) && value >= 0 && value <= 1) return true;
  ShowFieldError("Illegal dependency");
  return false;
}

void EditComponentPages(ControlFile& control, int& currentPage) {
  DrawComponentHeadings();
  int pageTop = 1;
  int key = KeyEsc;
  while (pageTop >= 1) {
    DrawSlotRows(control, pageTop);
    int slot = pageTop;
    while (OnPage(slot, pageTop)) {
      EditComponentSlot(control, slot, SlotRow(slot, pageTop), key);
      MoveBySlotKey(key, slot, pageTop);
    }
    pageTop += slot < pageTop ? -SlotsPerPage : SlotsPerPage;
    if (pageTop > ComponentSlots) {
      ShowFieldError("No following page");
      pageTop = LastPageTop;
    }
  }
  // PgUp on the first page goes back to the project page; Up on slot 1 starts the pages again.
  if (key == KeyEsc)
    currentPage = LeavePages;
  else if (key == KeyPgUp)
    currentPage = ProjectPage;
}

void EditComponentSlot(ControlFile& control, int slot, int row, int& key) {
  for (;;) {
    std::optional<ComponentEntry>& entry = Slot(control, slot);
    std::string text = entry ? entry->FileName.str() : std::string();
    EditControlText(SlotNameColumn, row, SlotNameWidth, text, key);
    if (text.empty()) {
      // An edit erased to nothing changes nothing: the bar shows the kept name again.
      if (entry) ShowSlotName(*entry, row);
      return;
    }
    if (!entry) {
      entry = ComponentEntry{};
    } else if (text == " ") {
      entry.reset();
      BarStyle(10);
      GotoXY(SlotNameColumn, row);
      WriteText(std::string(SlotNameWidth, ' '));
      return;
    }
    SetComponentName(*entry, text);
    if (key == KeyEsc || CheckComponentFile(control, slot)) return;
  }
}
