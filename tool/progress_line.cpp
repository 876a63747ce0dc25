/*
 * Rewrites one terminal line while a work runs: Show decides under a lock whether a line is due,
 * and the destructor erases the last one.
 */
#include "tool/progress_line.h"

namespace {

constexpr std::chrono::milliseconds Interval(100);

}  // namespace

ProgressLine::ProgressLine(Streams& s, std::string command)
    : s_(s), command_(std::move(command)), start_(std::chrono::steady_clock::now()) {}

ProgressLine::~ProgressLine() {
  if (shown_) s_.terminal << "\r\x1b[K" << std::flush;
}

void ProgressLine::Show(const std::function<std::string()>& text, bool last) {
  if (!s_.progressLine || s_.quiet) return;
  const std::lock_guard<std::mutex> lock(mutex_);
  const auto now = std::chrono::steady_clock::now();
  // The first line waits for progressAfter even when last is set; after it, last skips the 100 ms
  // wait.
  const bool due = shown_ ? last || now - shownAt_ >= Interval : now - start_ >= s_.progressAfter;
  if (!due) return;
  shown_ = true;
  shownAt_ = now;
  // The erase after the text removes what a longer earlier line left behind.
  s_.terminal << "\rzirkatool " << command_ << ": " << text() << "\x1b[K" << std::flush;
}
