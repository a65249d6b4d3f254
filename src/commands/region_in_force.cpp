// The integration region in words.
#include "commands/region_in_force.h"

#include "commands/parameter_io.h"
#include "model/parameter_table.h"
#include "model/state.h"
#include "ports/log.h"

namespace kestrin {

namespace {

// The IntegrationMode radio values; any other value, including -1 for no checked radio, reads as
// "none".
constexpr int32_t kRegionRectangle = 0, kRegionSector = 1, kRegionDivision = 2;
// RectAngleMode value 1 means the rectangle is set by angle rather than by direction.
constexpr int32_t kRectByAngle = 1;
// Direction 6 is the full rectangle, which is described without a band.
constexpr int32_t kFullRectangle = 6;

// The committed text of row `p` without its blanks.
std::string blank_free_text(const Parameter& p) {
  const std::string& text = parameter_text(p);
  // Only spaces at both ends are removed; inner spaces stay, and an all-blank text gives an empty
  // string.
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
std::string blank_free_text(const char* script) { return blank_free_text(*parameter_named(script)); }

std::string rectangle_in_force() {
  const std::string band = ", Band " + blank_free_text("Band");
  if (checked_choice(*parameter_named("RectAngleMode")) == kRectByAngle)
    return "Rectangle, Angle " + blank_free_text("RectAngle") + band;
  const int32_t direction = checked_choice(*parameter_named("RectDirection"));
  // An unchecked direction (-1) or one beyond the name list gives "Direction none" with no band.
  if (direction < 0 || size_t(direction) >= kDirectionNames.size()) return "Rectangle, Direction none";
  const std::string named = std::string("Rectangle, Direction ") + kDirectionNames[size_t(direction)];
  return direction == kFullRectangle ? named : named + band;
}

// The division angle's row has no script name: it is the row that forms the sector count.
std::string division_angle_text() {
  // The first row flagged kFormsSectorCount is used; with none, the result is "Sectored division "
  // with nothing after it.
  for (const Parameter& p : parameter_table())
    if (p.has(kFormsSectorCount)) return blank_free_text(p);
  return {};
}

std::string sector_in_force() {
  return "Sector " + blank_free_text("SectorAngleStart") + " - " + blank_free_text("SectorAngleEnd");
}

}  // namespace

std::string region_in_force() {
  switch (checked_choice(*parameter_named("IntegrationMode"))) {
    case kRegionRectangle: return rectangle_in_force();
    case kRegionSector: return sector_in_force();
    case kRegionDivision: return "Sectored division " + division_angle_text();
    default: return "none";
  }
}

std::string fine_region_in_force() {
  // Every mode other than rectangle, including none and sectored division, is described by the
  // sector edits.
  const bool rectangle = checked_choice(*parameter_named("IntegrationMode")) == kRegionRectangle;
  return rectangle ? rectangle_in_force() : sector_in_force();
}

void log_region_in_force(std::string_view routine) {
  log_line(" " + std::string(routine) + "() : The integration region in force is " + region_in_force() + ".");
}

}  // namespace kestrin
