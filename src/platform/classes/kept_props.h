// Published properties that form descriptions written by the platform's designer carry and
// Kestrin's classes have no use for (PixelsPerInch, OldCreateOrder, a list's ItemHeight ...):
// an object keeps the value read or set for each and writes it back, and only then. Also
// the lines of a description that name no published property (a component's event
// bindings, the design position of a menu or timer), kept as read.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/classes/form_text.h"
#include "platform/classes/persistent.h"

namespace kgui {

class TComponent;

// A property of `kind` whose value the object keeps; an enumeration or set names its
// type, an integer may have identifiers. Unset, it reads as `unset` and is not written.
PropertyInfo keptProp(std::string name, PropKind kind, const EnumInfo* type = nullptr,
                      const IdentMap* idents = nullptr, PropValue unset = PropValue(int64_t{0}));

// A kept property that also acts: each value set is kept (so it reads and is written back
// as it was set) and then handed to `apply` as an ordinal.
PropertyInfo actingProp(PropertyInfo kept, std::function<void(TPersistent&, int64_t)> apply);

// A kept string property that names a component the description may not hold (a tool
// bar's Images): read and written as an identifier, never resolved.
PropertyInfo keptNameProp(std::string name);

// A property that acts through its own reader and writer but is written only once it was
// read from a description or set (a designer's setting whose default Kestrin leaves unsaid).
PropertyInfo writtenOnceSet(PropertyInfo p);

// The value kept for the property, nil when none was read or set.
const PropValue* keptValue(const TPersistent& o, std::string_view name);
// The ordinal kept for the property, `unset` when none.
int64_t keptOrdinal(const TPersistent& o, std::string_view name, int64_t unset);

// An event the class publishes that Kestrin never raises (a docking event, a tree's custom
// drawing): its binding line loads and is written back, and it reads as having no handler.
PropertyInfo keptEventProp(std::string name);

// A sub-object property whose object keeps all its values (a form's HorzScrollBar, a list
// view's IconOptions), reached through the owner's getter; writing assigns its values.
template <class T>
PropertyInfo keptObjectProp(std::string name, const ClassInfo& (*info)(), TPersistent* (T::*get)() const) {
  PropertyInfo p;
  p.name = std::move(name);
  p.kind = PropKind::Class;
  p.class_type = info;
  p.get = [get](const TPersistent& o) { return PropValue((static_cast<const T&>(o).*get)()); };
  p.set = [get](TPersistent& o, const PropValue& v) {
    auto* src = std::get_if<TPersistent*>(&v);
    if (src && *src) (static_cast<T&>(o).*get)()->assign(**src);
  };
  return p;
}

// Drops what the object kept; the destructors of components and kept sub-objects call it.
void forgetKeptValues(const TPersistent& o);

// Marks a property of the object as read from a description: the writer writes it back
// even where its value is the default (the designer writes SimplePanel = False, Panels = <>).
void markRead(const TPersistent& o, std::string_view name);
bool wasRead(const TPersistent& o, std::string_view name);

// Lines of a description kept as read: a later line of the same path replaces an earlier one.
void keepDesignLine(const TComponent& c, const FormProperty& line);
// The component's kept lines in the order first read; nil when none.
const std::vector<FormProperty>* designLines(const TComponent& c);

// A sub-object whose published properties are all kept values (a form's HorzScrollBar).
class TKeptObject : public TPersistent {
public:
  explicit TKeptObject(const ClassInfo& info) : info_(info) {}
  ~TKeptObject() override;
  const ClassInfo& classInfo() const override { return info_; }
  // Takes the kept values of another object of the same class.
  void assign(const TPersistent& source) override;

private:
  const ClassInfo& info_;
};

}  // namespace kgui
