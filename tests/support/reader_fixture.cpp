// Set-up of the loader tests.
#include "support/reader_fixture.h"

#include "model/parameter_table.h"
#include "model/parameters.h"

namespace kestrin::test {

// Resets the model state, the headless ports and the log history, then clears the header lock of
// the four named parameters.
void reset_for_reader_test() {
  reset_state();
  reset_headless_ports();
  the_log().clear_history();
  for (const char* lock : {"LoCheck", "WaveLengthCheck", "PixelSizeXCheck", "PixelSizeYCheck"})
    set_header_lock(*parameter_named(lock), false);
}

}  // namespace kestrin::test
