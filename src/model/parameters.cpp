// The sector count, the header locks, a fresh record of the parameters' controls and the
// script getters' values.
#include "model/parameters.h"

#include <cmath>

#include "base/convert.h"

namespace kestrin {

namespace {

// Row i owns bit i of the 64-bit lock mask, as wide as ParameterEdits::kRows.
uint64_t bit_of(const Parameter& p) { return uint64_t(1) << row_index(p); }

}  // namespace

// Rounded up: 22.5 degrees gives 16 sectors; 25 degrees gives 14.4, so 15.
double sector_count_of(double division_angle) { return std::ceil(360.0 / division_angle); }

std::string smallest_division_angle_line() {
  return Format("The division angle must be at least %s degree (%d sectors at most).",
                {FloatToStr(360.0 / kMaxSectorCount), kMaxSectorCount});
}

bool lock_checked(const Parameter& lock) { return (state().header_locks.checked & bit_of(lock)) != 0; }

void set_header_lock(const Parameter& lock, bool checked) {
  uint64_t& bits = state().header_locks.checked;
  bits = checked ? bits | bit_of(lock) : bits & ~bit_of(lock);
}

// Tests the lock named by the real row kept in this field; a field without a lock row is unlocked.
bool header_locked(double IntegrationParams::*field) {
  for (const Parameter& p : parameter_table())
    if (p.real == field && !p.header_lock.empty()) return lock_checked(*parameter_named(p.header_lock));
  return false;
}

// Edits take the fresh values as text; choice and index rows keep the value itself; check boxes
// have no field and stay 0.
ParameterEdits::ParameterEdits() {
  const IntegrationParams fresh;
  for (const Parameter& p : parameter_table()) {
    const size_t row = row_index(p);
    if (p.kind == ParameterKind::kReal) text[row] = FloatToStr(fresh.*p.real);
    else if (p.kind == ParameterKind::kInteger) text[row] = Format("%d", {fresh.*p.integer});
    else if (p.integer) choice[row] = fresh.*p.integer;
  }
}

// Rows with neither field, the check boxes, give 0.
ParameterValue parameter_value(const Parameter& p) {
  const IntegrationParams& ip = state().integration_params;
  if (p.kind == ParameterKind::kReal) return ip.*p.real;
  return p.integer ? ip.*p.integer : 0;
}

}  // namespace kestrin
