#pragma once
// The control file editor: the project page, the component pages and the
// exit menu that saves, aggregates or discards.
#include <string>
#include <string_view>

#include "aggregation/entry/control_file.h"

// Edits the named control file (loaded, or new when it does not exist).
// Never returns: the exit menu ends the program or starts the aggregation run.
[[noreturn]] void EditControlFile(const std::string& fileName);

// The pages. currentPage is 1 while the project page is shown, 2 while the
// component pages are, 0 once the user leaves the pages for the exit menu;
// each page returns when currentPage no longer names it.
void EditProjectPage(ControlFile& control, int& currentPage);
void EditComponentPages(ControlFile& control, int& currentPage);

// Input of the degree of dependency: the typed text trimmed and completed to a
// number (".5" becomes "0.5", "5." becomes "5.0"), refused until it is a real
// number not below 0. ESC returns at once, without any check.
void EditDependencyField(int x, int y, int width, std::string& text, int& key);
// A dependency from 0 to 1; otherwise "Illegal dependency" on the message line.
bool CheckDependency(std::string_view text);

// Edits the slot shown on the given window row until its name is accepted,
// emptied, left unchanged or left with ESC; key is the key that ended the edit.
void EditComponentSlot(ControlFile& control, int slot, int row, int& key);
