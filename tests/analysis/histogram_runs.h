// The histogram routines run as their commands run them, for the tests that call them
// directly: the parameters read from the edits (with an image), the routine's lines into
// the log (with the centre search when it finds no centre set), then (shown) the range
// edits and the graph redraw it asks for.
#pragma once

#include "analysis/histogram_frame.h"
#include "base/report.h"
#include "commands/centre_search.h"
#include "commands/histogram_commands.h"
#include "ports/log.h"

namespace kestrin::test {

template <class Routine>
PatternShow logged(Routine routine) {
  read_image_parameters();
  Report report = log_report();
  return run_histogram([&](CentreSearch search) { return routine(report, search); });
}

template <class Routine>
PatternShow shown(Routine routine) {
  const PatternShow made = logged(routine);
  show_pattern(made);
  return made;
}

}  // namespace kestrin::test
