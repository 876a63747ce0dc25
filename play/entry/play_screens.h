#pragma once
// The play editor's parts: opening the play and its three input screens. Each
// Edit...Screen draws its screen, edits it and returns when screen (1, 2 or 3
// while that screen is shown; 0 when the user leaves the screens with ESC)
// no longer names it.
#include <string>
#include <string_view>

#include "common/platform/files/text_files.h"
#include "play/record/play_record.h"

// Loads the play data file, or starts a new play when it cannot be opened, and
// draws the edit frame; the stamp of the file loaded (none for a new play).
FileStamp OpenPlayForEdit(const std::string& fileName, PlayRecord& record);
// The units selection of a new play: a marker moved with Up and Down, taken
// with Return; sets UnitsCode.
void SelectUnits(PlayRecord& record);

// Screen 1: play identification and play attribute probabilities.
void DrawIdentificationScreen(const PlayRecord& record);
void EditIdentificationScreen(PlayRecord& record, int& screen);

// Screen 2: probabilities, ratios and cutoffs.
void DrawRatioScreen(const PlayRecord& record);
void EditRatioScreen(PlayRecord& record, int& screen);
bool CheckPercent(std::string_view text);  // 0 to 100, else "Illegal percent"
bool CheckNonZero(std::string_view text);  // above 0, else "Must be non-zero"

// Screen 3: the fractiles of the geologic variables. The cursor is held as
// the column and row of its cell in the edit window; the row routines move it
// and return the key that made them leave the row.
void DrawFractileScreen(const PlayRecord& record);
void EditFractileScreen(PlayRecord& record, int& screen);
void EditSevenRow(int& column, int& row, const RowCells& fractiles, int& key);
void EditDepthRow(int& column, int& row, const RowCells& fractiles, int& key);
// The row rules: each shows its message and returns whether the row holds.
bool CheckRealRow(const RowCells& fractiles);   // sizes: non-decreasing, not level unless all 0
bool CheckIntRow(const RowCells& fractiles);    // numbers of accumulations: non-decreasing
bool CheckDepthRow(const RowCells& fractiles);  // depths: non-decreasing
