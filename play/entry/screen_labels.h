#pragma once
// Fixed texts of an input screen, written in the current style.
#include <span>
#include <string_view>

#include "common/platform/console/console.h"

struct ScreenLabel {
  int x, y;
  std::string_view text;  // code page 437 bytes
};

inline void DrawLabels(std::span<const ScreenLabel> labels) {
  for (const ScreenLabel& label : labels) {
    GotoXY(label.x, label.y);
    WriteText(label.text);
  }
}
