// The class registry, prototypes, and the two-phase clear of every kept object.
#include "script/core/factory.h"

#include "script/core/errors.h"
#include "script/core/value_list.h"

namespace kestrin::script {

TJPrototypeObject::TJPrototypeObject(BaseEngine* engine) : TJObject(engine) { SetObjectName("Prototype"); }

const ClassInfo& TJPrototypeObject::Class() const {
  // One class record, with no base and no methods, serves every prototype.
  static const ClassInfo info(nullptr, {});
  return info;
}

void TJPrototypeObject::GetPropertyNames(std::vector<StrRef>& out) { GetMemberNames(out, 0, 0); }

TJObjectFactory::TJObjectFactory(BaseEngine* engine) : engine_(engine) {}

TJObjectFactory::~TJObjectFactory() { Clear(); }

void TJObjectFactory::AddClass(std::string_view name, ObjectConstructor create, bool has_global_instance) {
  classes_.SetValue(name, ClassCell{create, has_global_instance});
}

Value TJObjectFactory::Create(std::string_view name, TJValueList* params) {
  const ClassCell* cell = classes_.Find(name);
  // Both an unknown name and a class registered without a constructor give null.
  if (!cell || !cell->create) return Value::Null();
  TJObject* obj = cell->create(engine_, params);
  // The value counts the new object before the hook runs, so a hook that holds and drops it cannot
  // free it; a nil result registers nothing.
  Value held = Value::Object(obj);
  if (obj) Register(obj);
  return held;
}

void TJObjectFactory::Register(TJObject* obj) {
  if (OnNewObject) OnNewObject(*this, *obj);
  AddObject(obj);
}

void TJObjectFactory::AddObject(TJObject* obj) { objects_.Add(obj); }

TJObject* TJObjectFactory::GetPrototype(const StrRef& name) {
  // A kept prototype answers with the object assigned to it, or itself when none was.
  if (Value* v = prototypes_.Find(name.view())) {
    auto* proto = static_cast<TJPrototypeObject*>(v->object());
    return proto ? proto->GetEffective() : nullptr;
  }
  auto* proto = new TJPrototypeObject(engine_);
  // Held across Register, as that method requires, then stored in the table that keeps it.
  Value held = Value::Object(proto);
  Register(proto);
  prototypes_.SetValue(name.view(), held);
  return proto;
}

bool TJObjectFactory::SetPrototype(const StrRef& name, TJObject* obj) {
  if (!obj) return false;
  TJObject* walk = obj;
  // Walks from obj up its class chain: reaching a prototype object ends the chain, while meeting
  // an object of class `name` means a cycle. For SetPrototype("A", b), where b is of class B and
  // B's prototype is an A object, the second step finds class A and returns false.
  for (int guard = 0; guard < 1000; ++guard) {
    if (walk->ClassFlags() & kPrototypeClass) {
      // Makes sure the prototype exists, so the Find below is never empty.
      GetPrototype(name);
      auto* proto = static_cast<TJPrototypeObject*>(prototypes_.Find(name.view())->object());
      if (!proto) return false;
      proto->SetPrototypeObject(obj);
      return true;
    }
    if (walk->ClassName() == name) return false;
    walk = GetPrototype(walk->ClassName());
    if (!walk) return false;
  }
  return false;
}

void TJObjectFactory::Clear() {
  // Phase 1: hold every kept object, so that nothing is freed while objects are killed.
  std::vector<Value> held;
  std::vector<TJObject*> objects;
  held.reserve(objects_.Count());
  objects.reserve(objects_.Count());
  for (TJObject* o = objects_.First(); o; o = ObjectRegistry::Next(o)) {
    held.push_back(Value::Object(o));
    objects.push_back(o);
  }
  // The prototypes were registered too, so the held values keep them alive past this table.
  prototypes_.Clear();
  // Every object is still held here, so nothing is freed while another object's Kill runs.
  for (TJObject* o : objects) o->Kill();
  // Phase 2: forget them all, then let go: those nobody else counts are freed now, the
  // others (zombies) at their last release.
  while (TJObject* o = objects_.First()) objects_.Remove(o);
  held.clear();
}

}  // namespace kestrin::script
