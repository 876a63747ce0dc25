#pragma once
// zirkatool run in the test's process: its arguments, and what it gave back.
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tool/zirkatool_cli.h"

struct ToolRun {
  int code;
  std::string out, err;
};

// zirkatool with the arguments after its name, its standard output into out;
// standard error is no terminal.
inline int ZirkatoolInto(std::ostream& out, std::ostream& err, std::vector<std::string> args) {
  args.insert(args.begin(), "zirkatool");
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  return RunZirkatool(static_cast<int>(argv.size()), argv.data(), out, err, false);
}

inline ToolRun Zirkatool(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = ZirkatoolInto(out, err, args);
  return {code, out.str(), err.str()};
}
