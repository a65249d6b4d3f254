// Committing the parameters' controls into the model, converting them into the fields,
// showing the model in them, and the script setters.
#include "commands/parameter_io.h"

#include <cmath>
#include <optional>
#include <stdexcept>

#include "base/convert.h"
#include "commands/parameter_controls.h"
#include "ports/ports.h"

namespace kestrin {

namespace {

ParameterEdits& edits() { return state().parameter_edits; }
ControlName edit_of(const Parameter& p) { return control_of(p).control; }
std::string& text_of(const Parameter& p) { return edits().text[row_index(p)]; }
int32_t& choice_of(const Parameter& p) { return edits().choice[row_index(p)]; }

// Writes a text into the row's edit, which commits it; the record takes it first, so that
// it holds the text even where no listener hears the control.
void show_row_text(const Parameter& p, const std::string& text) {
  text_of(p) = text;
  controls().set_text(edit_of(p), text);
}

// The value a choice's radios show: the checked one's, else the last one's (so "none
// checked" reads as the last choice).
int32_t chosen_value(const Parameter& p) {
  const int32_t checked = choice_of(p);
  return checked < 0 ? p.radios.back().value : checked;
}

void read_real(const Parameter& p, IntegrationParams& ip, int32_t image_height) {
  double v = StrToFloat(text_of(p));
  if (p.has(kFlippedWhenReversed) && state().options.VerticalReverse) v = double(image_height) - 1.0 - v;
  ip.*p.real = v;
  if (p.has(kRewrittenOnRead)) {
    const std::string rewritten = Format("%3.6f", {v});
    if (rewritten != text_of(p)) show_row_text(p, rewritten);
  }
  if (p.has(kWrapsNegativeSector) && ip.sector_start < 0) {
    ip.sector_start += 360.0;
    ip.sector_end += 360.0;
  }
  if (p.has(kFormsSectorCount)) {
    if (v == 0.0) throw ConversionError("Floating point division by zero");
    const auto count = checked_int32(sector_count_of(v));
    if (!count) throw ConversionError("Input division angle error!");
    ip.sector_count = *count;
  }
}

// A graph window's range: read when it is a number, else left as it was. The draw that uses
// it checks it (a 2theta pattern does not use the pixel range), so a bad range stops no
// integration and no other draw.
void read_graph_range(const Parameter& p, IntegrationParams& ip) {
  const std::string& text = text_of(p);
  if (p.kind == ParameterKind::kInteger) {
    if (const auto v = TryStrToInt(text)) ip.*p.integer = *v;
  } else if (p.kind == ParameterKind::kReal) {
    if (const auto v = TryStrToFloat(text)) ip.*p.real = *v;
  }
}

// Flat dispatch over the kind of control. A header lock's box has no field: the model took
// it when it changed.
void read_row(const Parameter& p, IntegrationParams& ip, int32_t image_height) {
  if (p.has(kKeptWhenNotANumber)) return read_graph_range(p, ip);
  switch (p.kind) {
    case ParameterKind::kReal: read_real(p, ip, image_height); break;
    case ParameterKind::kInteger: ip.*p.integer = StrToInt(text_of(p)); break;
    case ParameterKind::kChoice: ip.*p.integer = chosen_value(p); break;
    case ParameterKind::kIndex: ip.*p.integer = choice_of(p); break;
    case ParameterKind::kCheckBox: break;
  }
}

// The value of a choice's checked radio button as the radios show it, -1 when none is.
int32_t checked_radio(const Parameter& p) {
  const ParameterControl& c = control_of(p);
  for (size_t i = 0; i < p.radios.size(); ++i)
    if (controls().checked(c.radios[i])) return p.radios[i].value;
  return -1;
}

// Flat dispatch over the kind of control: its value as the control shows it.
void take_row(const Parameter& p) {
  Controls& c = controls();
  switch (p.kind) {
    case ParameterKind::kReal:
    case ParameterKind::kInteger: text_of(p) = c.text(edit_of(p)); break;
    case ParameterKind::kChoice: choice_of(p) = checked_radio(p); break;
    case ParameterKind::kIndex: choice_of(p) = c.item_index(edit_of(p)); break;
    case ParameterKind::kCheckBox: set_header_lock(p, c.checked(edit_of(p))); break;
  }
}

bool reads_back(const std::string& text, double value) {
  const std::optional<double> v = TryStrToFloat(text);
  return v && *v == value;
}

std::string shown_text(const Parameter& p) {
  const IntegrationParams& ip = state().integration_params;
  return p.kind == ParameterKind::kReal ? Format(p.shown_format, {ip.*p.real}) : Format(p.shown_format, {ip.*p.integer});
}

const Parameter& sector_count_row() {
  for (const Parameter& p : parameter_table())
    if (p.has(kFormsSectorCount)) return p;
  throw std::logic_error("the parameter table has no division angle");
}

std::optional<double> row_number(const Parameter& p) { return TryStrToFloat(text_of(p)); }
std::optional<double> division_angle() { return row_number(sector_count_row()); }

}  // namespace

void commit_parameter_control(ControlName control, const ControlValue& value) {
  const Parameter* found = parameter_of(control);
  if (!found) return;
  const Parameter& p = *found;
  switch (p.kind) {
    case ParameterKind::kReal:
    case ParameterKind::kInteger: text_of(p) = value.text; break;
    case ParameterKind::kIndex: choice_of(p) = value.index; break;
    case ParameterKind::kCheckBox: set_header_lock(p, value.checked); break;
    case ParameterKind::kChoice: {
      const int32_t radio = choice_value_of(control);
      if (value.checked) choice_of(p) = radio;
      else if (choice_of(p) == radio) choice_of(p) = -1;
      break;
    }
  }
}

void commit_choice(const Parameter& row, int32_t value) { choice_of(row) = value; }

void take_parameter_controls() {
  for (const Parameter& p : parameter_table()) take_row(p);
}

void read_parameter(const Parameter& p, int32_t image_height) {
  read_row(p, state().integration_params, image_height);
}

int32_t read_parameters(int32_t image_height) {
  for (const Parameter* p : parameters_in_read_order()) read_parameter(*p, image_height);
  return 0;
}

const std::string& parameter_text(const Parameter& p) { return text_of(p); }

int32_t checked_choice(const Parameter& p) { return choice_of(p); }

int32_t check_sector_angles() {
  const auto s = row_number(*parameter_named("SectorAngleStart"));
  const auto e = row_number(*parameter_named("SectorAngleEnd"));
  if (!s || !e) return 1;
  const bool valid = *s < *e && *s <= 720 && *e <= 720 && *s >= -360 && *e >= -360 && *e - *s <= 360;
  return valid ? 0 : 1;
}

int32_t check_division_angle() {
  const auto a = division_angle();
  if (!a || !(*a > 0 && *a <= 360)) return 1;
  return sector_count_of(*a) <= kMaxSectorCount ? 0 : 1;
}

bool division_angle_below_limit() {
  const auto a = division_angle();
  return a && *a > 0 && *a <= 360 && sector_count_of(*a) > kMaxSectorCount;
}

void show_parameters_in_edits() {
  for (const Parameter& p : parameter_table())
    if (p.shown_format) show_row_text(p, shown_text(p));
}

void show_parameter_text(double IntegrationParams::*field, const std::string& text) {
  for (const Parameter& p : parameter_table())
    if (p.kind == ParameterKind::kReal && p.real == field) return show_row_text(p, text);
}

void show_parameter_text(int32_t IntegrationParams::*field, const std::string& text) {
  for (const Parameter& p : parameter_table())
    if (p.kind == ParameterKind::kInteger && p.integer == field) return show_row_text(p, text);
}

std::string parameter_edit_text(double value) {
  if (!std::isfinite(value)) return FloatToStr(value);
  std::string text = Format("%8.4f", {value});
  if (reads_back(text, value)) return text;
  text = FloatToStr(value);
  if (reads_back(text, value)) return text;
  return Format("%.17g", {value});
}

void set_real_parameter(const Parameter& p, double value) {
  state().integration_params.*p.real = value;
  show_row_text(p, parameter_edit_text(value));
}

void set_integer_parameter(const Parameter& p, int32_t value) {
  Controls& c = controls();
  if (p.kind == ParameterKind::kCheckBox) {
    if (value != 0 && value != 1) return;
    set_header_lock(p, value == 1);
    c.set_checked(edit_of(p), value == 1);
    return;
  }
  state().integration_params.*p.integer = value;
  switch (p.kind) {
    case ParameterKind::kInteger: show_row_text(p, Format("%d", {value})); break;
    case ParameterKind::kIndex: c.set_item_index(edit_of(p), value); break;
    case ParameterKind::kChoice:
      for (size_t i = 0; i < p.radios.size(); ++i)
        if (p.radios[i].value == value) c.set_checked(control_of(p).radios[i], true);
      break;
    default: break;
  }
}

}  // namespace kestrin
