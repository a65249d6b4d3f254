// Variant: the automation value that crosses into and out of COM calls and the GUI
// property bridge. Its conversions to and from script values are in dispatch.h.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "script/core/value.h"

namespace kestrin::script {

struct VariantNull {
  bool operator==(const VariantNull&) const = default;
};
// A local date-time as days since 1899-12-30 (fraction = time of day).
struct VariantDate {
  double days = 0;
  bool operator==(const VariantDate&) const = default;
};
// A counted automation interface.
struct VariantDispatch {
  Value v;  // a dispatch value
  template <class D = Dispatch>  // a template, so that Dispatch is needed only where it is called
  D* get() const { return v.dispatch<D>(); }
  bool operator==(const VariantDispatch& o) const { return get<CountedPayload>() == o.get<CountedPayload>(); }
};

// Empty (monostate), null, integer, double, string (CP932 bytes), bool, date, dispatch.
using Variant = std::variant<std::monostate, VariantNull, int32_t, double, std::string, bool, VariantDate, VariantDispatch>;

}  // namespace kestrin::script
