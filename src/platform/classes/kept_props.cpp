// The kept property values and description lines of every object, by object and name.
#include "platform/classes/kept_props.h"

#include <map>
#include <unordered_map>

#include "platform/classes/component.h"

namespace kgui {

namespace {

using KeptValues = std::map<std::string, PropValue, std::less<>>;

// Everything kept for one object: property values by name, the description lines it read, and the
// names of properties read into it.
struct Kept {
  KeptValues values;
  std::vector<FormProperty> lines;
  std::set<std::string, std::less<>> read;  // property names as the class has them
};

// Entries are keyed by the object's address, so an entry has to be erased (TKeptObject's
// destructor does so) before another object can take that address.
std::unordered_map<const TPersistent*, Kept>& keptTable() {
  static std::unordered_map<const TPersistent*, Kept> table;
  return table;
}

// A lookup through find creates no entry, unlike the operator[] that keepValue and markRead use.
const Kept* keptOf(const TPersistent& o) {
  auto& table = keptTable();
  auto it = table.find(&o);
  return it == table.end() ? nullptr : &it->second;
}

void keepValue(const TPersistent& o, const std::string& name, const PropValue& v) { keptTable()[&o].values[name] = v; }

}  // namespace

const PropValue* keptValue(const TPersistent& o, std::string_view name) {
  const Kept* kept = keptOf(o);
  if (!kept) return nullptr;
  auto value = kept->values.find(name);
  return value == kept->values.end() ? nullptr : &value->second;
}

int64_t keptOrdinal(const TPersistent& o, std::string_view name, int64_t unset) {
  const PropValue* v = keptValue(o, name);
  // Only an integer value counts; a kept value of any other kind gives `unset`.
  const int64_t* ord = v ? std::get_if<int64_t>(v) : nullptr;
  return ord ? *ord : unset;
}

void forgetKeptValues(const TPersistent& o) { keptTable().erase(&o); }

// The value lives only in the table. get gives `unset` until a set, and stored turns true after
// any set, even one that sets `unset`.
PropertyInfo keptProp(std::string name, PropKind kind, const EnumInfo* type, const IdentMap* idents, PropValue unset) {
  PropertyInfo p;
  p.name = name;
  p.kind = kind;
  p.type = type;
  p.ident_map = idents;
  p.get = [name, unset](const TPersistent& o) {
    const PropValue* v = keptValue(o, name);
    return v ? *v : unset;
  };
  p.set = [name](TPersistent& o, const PropValue& v) { keepValue(o, name, v); };
  p.stored = [name](const TPersistent& o) { return keptValue(o, name) != nullptr; };
  return p;
}

// The value is stored before `apply` runs, and a value that is not an integer is applied as 0.
PropertyInfo actingProp(PropertyInfo kept, std::function<void(TPersistent&, int64_t)> apply) {
  auto set = kept.set;
  kept.set = [set, apply](TPersistent& o, const PropValue& v) {
    set(o, v);
    const int64_t* ord = std::get_if<int64_t>(&v);
    apply(o, ord ? *ord : 0);
  };
  return kept;
}

PropertyInfo keptNameProp(std::string name) {
  PropertyInfo p = keptProp(std::move(name), PropKind::String, nullptr, nullptr, PropValue(std::string()));
  p.name_text = true;
  return p;
}

PropertyInfo keptEventProp(std::string name) {
  PropertyInfo p;
  p.name = std::move(name);
  p.kind = PropKind::Method;
  // Reads always give 0 and writes are dropped; no stored function is set.
  p.get = [](const TPersistent&) { return PropValue(int64_t{0}); };
  p.set = [](TPersistent&, const PropValue&) {};
  return p;
}

// The original setter runs first, then a copy is kept, so stored turns true from the first set on;
// the original getter is left unchanged.
PropertyInfo writtenOnceSet(PropertyInfo p) {
  const std::string name = p.name;
  auto set = p.set;
  p.set = [name, set](TPersistent& o, const PropValue& v) {
    set(o, v);
    keepValue(o, name, v);
  };
  p.stored = [name](const TPersistent& o) { return keptValue(o, name) != nullptr; };
  return p;
}

void markRead(const TPersistent& o, std::string_view name) { keptTable()[&o].read.emplace(name); }

bool wasRead(const TPersistent& o, std::string_view name) {
  const Kept* kept = keptOf(o);
  return kept && kept->read.count(name) > 0;
}

void keepDesignLine(const TComponent& c, const FormProperty& line) {
  std::vector<FormProperty>& lines = keptTable()[&c].lines;
  for (FormProperty& old : lines)
    if (sameText(old.path, line.path)) {
      old = line;
      return;
    }
  lines.push_back(line);
}

const std::vector<FormProperty>* designLines(const TComponent& c) {
  const Kept* kept = keptOf(c);
  return kept && !kept->lines.empty() ? &kept->lines : nullptr;
}

TKeptObject::~TKeptObject() { forgetKeptValues(*this); }

void TKeptObject::assign(const TPersistent& source) {
  // Only an object with the same class info copies kept values. The lines and read names stay as
  // they were, and a source with no entry erases this object's whole entry.
  if (&source.classInfo() != &info_) return TPersistent::assign(source);
  const Kept* kept = keptOf(source);
  if (kept) keptTable()[this].values = kept->values;
  else forgetKeptValues(*this);
}

}  // namespace kgui
