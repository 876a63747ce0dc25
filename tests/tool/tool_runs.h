#pragma once
// zirkatool run in the test's process: its arguments, and what it gave back.
#include <chrono>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tool/zirkatool_cli.h"

struct ToolRun {
  int code;
  std::string out, err;
};

namespace tool_runs_detail {
inline std::vector<const char*> Argv(std::vector<std::string>& args) {
  args.insert(args.begin(), "zirkatool");
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  return argv;
}
}  // namespace tool_runs_detail

// zirkatool with the arguments after its name, its standard output into out;
// standard error is no terminal.
inline int ZirkatoolInto(std::ostream& out, std::ostream& err, std::vector<std::string> args) {
  const std::vector<const char*> argv = tool_runs_detail::Argv(args);
  return RunZirkatool(static_cast<int>(argv.size()), argv.data(), out, err, false);
}

inline ToolRun Zirkatool(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = ZirkatoolInto(out, err, args);
  return {code, out.str(), err.str()};
}

// What zirkatool runs on besides its arguments: the bytes of its standard
// input, and whether standard error is a terminal, its progress line due
// once a work has taken progressAfter.
struct ToolInput {
  std::string standardInput;
  bool terminal = false;
  std::chrono::milliseconds progressAfter{1000};
};

inline ToolRun Zirkatool(std::vector<std::string> args, const ToolInput& input) {
  std::istringstream in(input.standardInput);
  std::ostringstream out, err;
  const std::vector<const char*> argv = tool_runs_detail::Argv(args);
  const int code = RunZirkatool(static_cast<int>(argv.size()), argv.data(),
                                ToolStreams{in, out, err, input.terminal, input.progressAfter});
  return {code, out.str(), err.str()};
}
