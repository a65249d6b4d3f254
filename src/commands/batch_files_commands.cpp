// The batch conversion window's buttons.
#include "commands/batch_files_commands.h"

#include "commands/batch_convert.h"
#include "commands/file_commands.h"
#include "commands/file_list_commands.h"
#include "commands/histogram_commands.h"
#include "ports/log.h"
#include "ports/long_run.h"
#include "ports/names/batch_files_names.h"

namespace kestrin {

// A cancelled dialog returns no files, so the list keeps the names it already had instead of being
// emptied.
void batch_files_select() {
  const std::vector<std::string> files = choose_files(frmBatchFiles::opdImageList, kImageListFilter);
  if (!files.empty()) set_file_list(frmBatchFiles::memFileName, files);
}

void batch_convert_files(const std::vector<std::string>& lines) {
  Report report = log_report();
  // Each listed file goes through these steps in order: it is loaded as the current image,
  // integrated by the fine angle histogram, saved as a pattern, and then the windows handle their
  // events so that a pause or stop can be seen.
  const ConvertSteps steps{[](const std::string& name) { load_image_command(name); }, fine_angle_intensity_command,
                           save_nax_command, events_between_steps};
  run_long("batch_convert", [&] { batch_convert(lines, steps, report); });
}

void batch_files_execute() { batch_convert_files(file_list(frmBatchFiles::memFileName)); }

}  // namespace kestrin
