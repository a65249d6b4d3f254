// The oscillation batch.
#include "analysis/osc_batch.h"

#include <algorithm>

#include "analysis/spot_list.h"
#include "analysis/spot_search.h"
#include "base/convert.h"
#include "base/paths.h"
#include "base/report.h"
#include "image/image_store.h"
#include "model/state.h"

namespace kestrin {

namespace {

constexpr double kSameOscSpotDistance = 0.1;

// Trunc of a window edge, kept where Int32 holds it: edges beyond the image find nothing
// either way.
int32_t edge(double v) { return Trunc(std::clamp(v, -1e9, 1e9)); }

// The searches around every reference position of one image.
void search_references(const OscSettings& st, Report& report) {
  const ImageStore& img = current_image();
  const std::vector<SpotReference>& refs = state().spot_reference;
  for (size_t k = 0; k < refs.size(); ++k) {
    const int32_t x0 = std::max(edge(refs[k].x - st.distance), 0);
    const int32_t x1 = std::min(edge(refs[k].x + st.distance), img.ImageWidth);
    const int32_t y0 = std::max(edge(refs[k].y - st.distance), 0);
    const int32_t y1 = std::min(edge(refs[k].y + st.distance), img.ImageHeight);
    auto search = k == 0 ? &spot_search : &spot_search_add;
    search(img.ImageWidth, st.s, st.b, st.ratio, st.tolerance, st.d, x0, y0, x1, y1, report);
  }
}

}  // namespace

std::string osc_output_name(const std::string& out_folder, const std::string& image, const std::string& suffix) {
  const bool slash = !out_folder.empty() && out_folder.back() == '/';
  return out_folder + (slash ? "" : "/") + base_name_of(image) + suffix + ".csv";
}

int32_t osc_ana_batch(const std::vector<std::string>& files, const std::string& out_folder, const std::string& suffix,
                      const OscSettings& settings, const OscSteps& steps, Report& report) {
  // A stop says where: the files before it have their lists, this one and the rest none.
  auto stopped = [&](size_t i) {
    report.say(Format(" osc_ana_batch() : Cancelled at file %d of %d (%s); no spot list is written for it or the "
                      "files after it.",
                      {int32_t(i + 1), int32_t(files.size()), files[i]}));
    return 0;
  };
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string& file = files[i];
    if (!steps.go_on()) return stopped(i);
    const bool loaded = steps.load(file);
    if (!steps.go_on()) return stopped(i);
    if (!loaded) {  // the store still holds an earlier image: its spots are not this file's
      report.say(Format(" osc_ana_batch() : %s was not loaded; no spot list is written for it.", {file}));
      continue;
    }
    search_references(settings, report);
    remove_near_spots(kSameOscSpotDistance);
    steps.searched();
    if (!steps.go_on()) return stopped(i);
    write_spot_list(osc_output_name(out_folder, file, suffix));
  }
  return 0;
}

}  // namespace kestrin
