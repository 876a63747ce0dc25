#pragma once
// zirkatool run in the test's process: its exit code and what it printed.
#include <sstream>
#include <string>
#include <vector>

#include "tool/zirkatool_cli.h"

struct ToolRun {
  int code;
  std::string out, err;
};

// The arguments after the program's name; standard error is no terminal.
inline ToolRun Zirkatool(std::vector<std::string> args) {
  args.insert(args.begin(), "zirkatool");
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  std::ostringstream out, err;
  const int code = RunZirkatool(static_cast<int>(argv.size()), argv.data(), out, err, false);
  return {code, out.str(), err.str()};
}
