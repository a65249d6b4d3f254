// Batch conversion of image files into NPD patterns.
#include "commands/batch_convert.h"

#include "commands/region_in_force.h"
#include "image/image_store.h"
#include "model/state.h"

namespace kestrin {

namespace {

// The loader keeps the previous image when it refuses a name before reading (a blank line,
// no image extension, no folder), so a good load is told by the path as well as the flag.
bool loaded(const std::string& line) {
  const ImageStore& img = current_image();
  return img.NoImageFlag == 0 && img.ImageFilePath == line;
}

void convert_one(const std::string& line, const ConvertSteps& steps, Report& report) {
  steps.load(line);
  if (!loaded(line)) {
    report.say(" batch_convert() : " + line + " skipped.");
    return;
  }
  NaxPattern& pattern = state().nax_pattern;
  pattern.kind = {1, 1, 1, 1, 1};  // no pattern until the integration makes one
  steps.integrate();
  const ImageStore& img = current_image();
  steps.save(img.ImageFolder + img.ImageBaseName + ".npd");
}

}  // namespace

void batch_convert(const std::vector<std::string>& lines, const ConvertSteps& steps, Report& report) {
  // The region is whatever the main window holds, which other routines may have set, so
  // the run says which one it integrates.
  if (!lines.empty())
    report.say(" batch_convert() : Each image is integrated by Angle Intensity (fine) over " + fine_region_in_force() +
               ".");
  for (const std::string& line : lines) {
    convert_one(line, steps, report);
    if (!steps.go_on()) break;
  }
}

}  // namespace kestrin
