// Timing the peer programs of a benchmark (curl, Python scripts) and printing Kestrin's
// time against theirs.
#pragma once

#include <algorithm>
#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "base/convert.h"
#include "support/temp_dir.h"

namespace kestrin::bench {

// The median wall time of `runs` runs of a shell command; -1 when it fails.
inline double CommandSeconds(const std::string& command, int runs) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    if (test::run_command(command) != 0) return -1;
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// "NAME: ours s; PEER theirs s; time ratio r" and the goal for it (none when `goal` is 0), or
// that the peer could not be timed.
inline void ReportRatio(const std::string& name, double ours, const std::string& peer, double theirs, double goal = 0) {
  if (theirs <= 0) {
    std::cout << peer << " could not be timed\n";
    return;
  }
  const std::string judged = goal > 0 ? Format("goal: at most %.2f", {goal}) : std::string("below 1: Kestrin faster");
  std::cout << Format("%s: %.3f s; %s %.3f s; time ratio %.2f (%s)", {name, ours, peer, theirs, ours / theirs, judged})
            << '\n';
}

}  // namespace kestrin::bench
