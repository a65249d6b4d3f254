// The run whose traffic with the windows' controls the traffic tests count: load an image,
// integrate it and save the pattern, as a script does it.
#pragma once

#include <string>

#include "ports/controls.h"

namespace kestrin::test {

// Writes the two-ring R-AXIS image into `folder`, then counts what LoadImageFile,
// AngleIntensity and SaveNaxFile (into the same folder) read and write through `counted`
// (the installed controls). The load, the pattern and the file are checked on the way.
Controls::Traffic load_integrate_save_traffic(Controls& counted, const std::string& folder);

}  // namespace kestrin::test
