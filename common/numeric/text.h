#pragma once
// A text of at most N characters: assignment cuts, so no caller can forget a cut.
// And the one way a name is shown in a place too narrow for it.
#include <cstddef>
#include <string>
#include <string_view>

template <std::size_t N>
class Text {
 public:
  static constexpr std::size_t MaxLength = N;
  Text() = default;
  Text(std::string_view s) : s_(s.substr(0, N)) {}  // NOLINT: cutting conversion is the point
  Text(const char* s) : Text(std::string_view(s)) {}
  Text(const std::string& s) : Text(std::string_view(s)) {}
  Text& operator=(std::string_view s) {
    s_.assign(s.substr(0, N));
    return *this;
  }
  Text& operator=(const char* s) { return *this = std::string_view(s); }
  Text& operator=(const std::string& s) { return *this = std::string_view(s); }

  const std::string& str() const { return s_; }
  operator std::string_view() const { return s_; }
  std::size_t size() const { return s_.size(); }
  bool empty() const { return s_.empty(); }
  char operator[](std::size_t i) const { return s_[i]; }
  bool operator==(const Text&) const = default;
  bool operator==(std::string_view s) const { return s_ == s; }
  bool operator==(const char* s) const { return s_ == s; }

 private:
  std::string s_;
};

// A name as a place of width columns shows it: the whole name when it fits,
// else its last width - 3 characters led by "...". The end is kept because it
// is the file's own name, the part that tells one file from another.
std::string ShownName(std::string_view name, std::size_t width);
