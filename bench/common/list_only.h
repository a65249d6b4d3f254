// Whether Google Benchmark is asked only to list the benchmarks, so that a program which
// times its peer after the run can stop once the list is printed.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

namespace kestrin::bench {

// A flag value as Google Benchmark reads it: empty is true, as is any value but "0", "f",
// "n", "false", "no" and "off" (in any case).
inline bool IsTruthyFlagValue(std::string_view value) {
  std::string lower(value);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (lower.size() == 1)
    return std::isalnum(static_cast<unsigned char>(lower[0])) && lower != "0" && lower != "f" && lower != "n";
  return lower != "false" && lower != "no" && lower != "off";
}

// --benchmark_list_tests[=value] on the command line (the last one counts), else the
// BENCHMARK_LIST_TESTS environment variable. Ask before benchmark::Initialize, which takes
// the flag out of argv.
inline bool ListsBenchmarksOnly(int argc, char** argv) {
  bool list = false;
  if (const char* env = std::getenv("BENCHMARK_LIST_TESTS")) list = IsTruthyFlagValue(env);
  constexpr std::string_view flag = "--benchmark_list_tests";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    if (arg == flag) list = true;
    else if (arg.size() > flag.size() && arg.substr(0, flag.size()) == flag && arg[flag.size()] == '=')
      list = IsTruthyFlagValue(arg.substr(flag.size() + 1));
  }
  return list;
}

}  // namespace kestrin::bench
