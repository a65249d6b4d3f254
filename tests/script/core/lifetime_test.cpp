// Object lifetimes: counting by values and containers, weak holders, the factory's
// two-phase clear with zombies, and iterative release of long chains.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "script/core/errors.h"
#include "script/core/factory.h"
#include "script/core/function.h"
#include "script/core/object.h"
#include "script/core/scope.h"
#include "script/core/value_list.h"
#include "script_test_engine.h"

namespace kestrin::script {
namespace {

using testing::CountedObject;
using testing::TestEngine;

// A new object starts with no count; a default Add takes one and an Add with false stores a weak
// slot that takes none, so overwriting the only counting slot drops the count from 1 to 0, runs
// the destructor and leaves the weak slot reading undefined.
TEST(Lifetime, CountStartsAtZeroStoringCountsOverwritingFrees) {
  int destroyed = 0;
  // CountedObject adds one to *destroyed when it is destroyed, which is what every destroyed check
  // in these tests reads.
  auto* obj = new CountedObject(nullptr, &destroyed);
  EXPECT_EQ(obj->RefCount(), 0u);
  TJValueList vars;
  vars.Add(Value::Object(obj));
  EXPECT_EQ(obj->RefCount(), 1u);
  TJValueList uncounted;
  uncounted.Add(Value::Object(obj), false);
  EXPECT_EQ(obj->RefCount(), 1u);
  EXPECT_EQ(uncounted.GetValue(0).object(), obj);
  vars.Put(0, Value::Integer(1));  // overwrite: the last count goes
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(uncounted.GetValue(0).type(), vtUndefined);
}

TEST(Lifetime, TwoHoldersReleasingOneKeepsTheObject) {
  int destroyed = 0;
  // Three counts are taken: v, the holder's key "a" and the list; resetting v and clearing the
  // list drop two, so only overwriting "a" with null frees the object.
  Value v = Value::Object(new CountedObject(nullptr, &destroyed));
  Value holder = Value::Object(new TJObject(nullptr));
  holder.object()->SetValue("a", v);
  TJValueList list{v};
  v = Value();
  list.Clear();
  EXPECT_EQ(destroyed, 0);
  holder.object()->SetValue("a", Value::Null());
  EXPECT_EQ(destroyed, 1);
}

TEST(Lifetime, ObjectHeldTwiceByOneContainerThenReleased) {
  // Both rounds leave the object counted by the two array slots and the holder's key "b", since
  // "a" is overwritten; the first round releases each of those counts by hand, the second frees
  // everything with one factory Clear.
  for (bool clear_factory : {false, true}) {
    int destroyed = 0;
    TestEngine engine;
    Value o = Value::Object(new CountedObject(&engine, &destroyed));
    engine.Factory().Register(o.object());
    Value arr = engine.NewArray(TJValueList{o, o});
    Value holder = engine.NewObject();
    holder.object()->SetValue("a", o);
    holder.object()->SetValue("b", o);
    holder.object()->SetValue("a", Value::Integer(1));
    o = Value();
    EXPECT_EQ(destroyed, 0);
    if (clear_factory) {
      engine.Factory().Clear();
      EXPECT_EQ(destroyed, 1);
      EXPECT_EQ(holder.type(), vtUndefined);  // the holders themselves are zombies now
    } else {
      // Emptying one of the two array slots leaves two counts, the other slot and "b", so nothing
      // is destroyed yet.
      static_cast<testing::TestArray*>(arr.object())->items.Put(0, Value());
      EXPECT_EQ(destroyed, 0);
      static_cast<testing::TestArray*>(arr.object())->items.Clear();
      holder.object()->RemoveKey("b");
      EXPECT_EQ(destroyed, 1);
    }
  }
}

TEST(Lifetime, ValueHeldFromOutsideAcrossFactoryClearIsAZombie) {
  int destroyed = 0;
  Value outside;
  {
    TestEngine engine;
    Value o = Value::Object(new CountedObject(&engine, &destroyed));
    engine.Factory().Register(o.object());
    o.object()->SetValue("x", Value::Integer(1));
    outside = o;
    // The method value is taken before Clear so that it outlives its object's death as a zombie.
    Value fn = o.object()->GetValue("toString");
    engine.Factory().Clear();
    EXPECT_EQ(destroyed, 0);  // still counted from outside
    EXPECT_EQ(outside.type(), vtUndefined);
    EXPECT_EQ(outside.object(), nullptr);
    EXPECT_EQ(ValueToStdString(outside), "undefined");
    // Presetting the result to 7 shows that the call still overwrites it with undefined rather
    // than leaving it alone.
    Value result = Value::Integer(7);
    TJValueList none;
    CallNativeFunction(*fn.function(), none, result);  // its object is gone: nothing runs
    EXPECT_EQ(result.type(), vtUndefined);
    EXPECT_EQ(engine.Factory().ObjectCount(), 0u);
  }
  outside = Value();  // the zombie goes with its last count, after its engine
  EXPECT_EQ(destroyed, 1);
}

// a and b point at each other and a at itself, so their counts can never fall to zero on their
// own; two destructions after the engine's scope show the cycle was broken there.
TEST(Lifetime, CyclesAreBrokenByFactoryClear) {
  int destroyed = 0;
  {
    TestEngine engine;
    Value a = Value::Object(new CountedObject(&engine, &destroyed));
    Value b = Value::Object(new CountedObject(&engine, &destroyed));
    engine.Factory().Register(a.object());
    engine.Factory().Register(b.object());
    a.object()->SetValue("other", b);
    b.object()->SetValue("other", a);
    a.object()->SetValue("self", a);
  }
  EXPECT_EQ(destroyed, 2);
}

// Each new node holds the previous head under "next", so for n = 3 the result is node3 -> node2 ->
// node1 -> undefined, and only the returned head is counted from outside; with a null engine
// nothing is registered.
Value MakeChain(BaseEngine* engine, int n, int* destroyed) {
  const StrRef next("next");
  Value head;
  for (int i = 0; i < n; ++i) {
    Value node = Value::Object(new CountedObject(engine, destroyed));
    if (engine) engine->Factory().Register(node.object());
    node.object()->SetValue(next, head);
    head = std::move(node);
  }
  return head;
}

TEST(Lifetime, MillionNodeChainIsFreedWithoutDeepRecursion) {
  int destroyed = 0;
  Value head = MakeChain(nullptr, 1000000, &destroyed);
  EXPECT_EQ(destroyed, 0);
  // Dropping the head's single outside count frees all 1000000 nodes; a release that recursed once
  // per link would need a million stack frames.
  head = Value();
  EXPECT_EQ(destroyed, 1000000);
}

TEST(Lifetime, LongChainIsFreedByFactoryClear) {
  int destroyed = 0;
  TestEngine engine;
  Value head = MakeChain(&engine, 100000, &destroyed);
  // Clear frees every node the factory can free outright; the head is still counted by the local
  // head, so only 99999 of 100000 are destroyed until it is reset.
  engine.Factory().Clear();
  EXPECT_EQ(destroyed, 99999);  // the head is still counted here
  head = Value();
  EXPECT_EQ(destroyed, 100000);
}

TEST(Lifetime, WeakHoldersReadNothingAfterDeath) {
  int destroyed = 0;
  Value o = Value::Object(new CountedObject(nullptr, &destroyed));
  // The function is bound to o, the scope's this is o and the list slot is weak, so o's own value
  // is the only count and all three must read empty after it goes.
  Value fn = MakeNativeFunction("m", [](TJObject&, TJValueList&, Value& r) { r = Value::Integer(1); }, o.object());
  TJLocalSymbolTable scope(nullptr);
  scope.SetThis(o.object());
  TJValueList list;
  list.Add(o, false);
  EXPECT_EQ(fn.function()->BoundObject(), o.object());
  EXPECT_EQ(scope.GetThis(), o.object());
  o = Value();
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(fn.function()->BoundObject(), nullptr);
  EXPECT_EQ(scope.GetThis(), nullptr);
  EXPECT_EQ(list.GetValue(0).type(), vtUndefined);
}

// Sorting compares a weak slot as its object, and the slot stays weak in its new place.
TEST(Lifetime, SortedWeakSlotsStayWeak) {
  int destroyed = 0;
  Value o = Value::Object(new CountedObject(nullptr, &destroyed));
  // The list starts as [3, weak o, 1]; the comparator ranks an object as 0, so the sorted order is
  // [o, 1, 3].
  TJValueList list{Value::Integer(3)};
  list.Add(o, false);
  list.AddInteger(1);
  std::vector<std::string> kinds;
  list.Sort([&](const Value& a, const Value& b) {
    // kinds proves the comparator saw the weak slot as a live object rather than as undefined.
    if (a.type() == vtObject || b.type() == vtObject) kinds.push_back("object");
    const int32_t x = a.type() == vtObject ? 0 : a.integer(), y = b.type() == vtObject ? 0 : b.integer();
    return x < y ? -1 : x > y ? 1 : 0;
  }, 1);
  EXPECT_FALSE(kinds.empty());
  EXPECT_EQ(list.GetValue(0).object(), o.object());
  EXPECT_EQ(list.GetValue(1).integer(), 1);
  EXPECT_EQ(list.GetValue(2).integer(), 3);
  // One destruction on resetting o shows the moved slot at index 0 still took no count.
  o = Value();
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(list.GetValue(0).type(), vtUndefined);
}

TEST(Lifetime, MethodValueKeepsWorkingWhileItsObjectIsHeld) {
  // o.m(o = null): the caller holds the evaluated object while the method runs.
  Value o = Value::Object(new TJObject(nullptr));
  o.object()->SetValue("n", Value::Integer(4));
  // held keeps the object counted after o is overwritten, so the method still finds key "n" and
  // returns true.
  Value m = o.object()->GetValue("hasKey");
  Value held = o;
  o = Value::Null();
  Value result;
  TJValueList args{Value::String("n")};
  CallNativeFunction(*m.function(), args, result);
  EXPECT_TRUE(result.boolean());
}

TEST(Lifetime, PrototypeAndAssignedObjectAreFreedByClear) {
  int destroyed = 0;
  {
    TestEngine engine;
    Value p = Value::Object(new CountedObject(&engine, &destroyed));
    engine.Factory().Register(p.object());
    p.object()->SetObjectName("Base");
    // The prototype is counted by the factory's prototype table, its local value and its own key
    // "me", yet one destruction after the engine's scope shows all are released there.
    EXPECT_TRUE(engine.Factory().SetPrototype("Widget", p.object()));
    p.object()->SetValue("me", p);
  }
  EXPECT_EQ(destroyed, 1);
}

}  // namespace
}  // namespace kestrin::script

namespace kestrin::script {
namespace {

// Random stores, overwrites, weak slots, removals and factory clears over a small pool of
// objects; the sanitizers report any read of freed memory, and every destructor runs.
TEST(Lifetime, RandomOwnershipOperationsStaySafe) {
  int destroyed = 0, created = 0;
  {
    TestEngine engine;
    // The fixed seed gives the same 20000 operations on every run, so any report can be replayed.
    std::mt19937 rng(12345);
    std::vector<Value> roots(8);
    TJValueList weak_slots;
    const StrRef names[] = {"a", "b", "c"};
    auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    for (int step = 0; step < 20000; ++step) {
      // r is a reference into roots, which is never resized inside the loop, so it stays valid
      // through each step.
      Value& r = roots[pick(roots.size())];
      switch (pick(8)) {
        case 0: {
          Value o = Value::Object(new CountedObject(&engine, &destroyed));
          ++created;
          engine.Factory().Register(o.object());
          r = o;
          break;
        }
        case 1:
          // The stored value can be r itself or another root, so self and mutual cycles arise and
          // only a factory Clear or the engine's teardown can free them.
          if (TJObject* o = r.object()) o->SetValue(names[pick(3)], roots[pick(roots.size())]);
          break;
        case 2:
          if (TJObject* o = r.object()) o->RemoveKey(names[pick(3)]);
          break;
        case 3: weak_slots.Add(r, false); break;
        case 4:
          if (weak_slots.GetCount() > 0) {
            // A weak slot whose object has died reads undefined, so object() can be null and is
            // checked before use.
            Value v = weak_slots.GetValue(static_cast<int32_t>(pick(static_cast<size_t>(weak_slots.GetCount()))));
            if (TJObject* o = v.object()) o->HasKey(names[0]);
          }
          break;
        case 5: r = Value(); break;
        case 6:
          if (TJObject* o = r.object()) {
            Value m = o->GetValue("hasKey");
            TJValueList args{Value::String("a")};
            Value out;
            CallNativeFunction(*m.function(), args, out);
          }
          break;
        case 7:
          // Case 7 is chosen one step in 8 and then clears one time in 50, so about one step in
          // 400 clears, roughly 50 clears per run.
          if (pick(50) == 0) engine.Factory().Clear();
          break;
      }
    }
    // Releasing the roots while the engine still exists leaves only factory-held objects, cycles
    // included, for the engine's teardown; the final check needs every created object destroyed
    // exactly once.
    roots.clear();
  }
  EXPECT_EQ(destroyed, created);
}

}  // namespace
}  // namespace kestrin::script

namespace kestrin::script {
namespace {

TEST(Lifetime, ObjectOutlivingItsEngineSeesNoEngine) {
  Value unregistered;
  {
    TestEngine engine;
    // With no factory registration, only the object's own engine pointer ties it to the engine,
    // and that pointer must read null once the engine is gone.
    unregistered = Value::Object(new TJObject(&engine));  // never handed to the factory
    EXPECT_EQ(unregistered.object()->Engine(), &engine);
  }
  EXPECT_EQ(unregistered.object()->Engine(), nullptr);
  // Without an engine a missing key finds no prototype to fall back on, so the lookup throws
  // EJThrow.
  EXPECT_THROW(unregistered.object()->GetValue("missing"), EJThrow);  // no prototype lookup
  EXPECT_FALSE(unregistered.object()->HasEventHandler("toString"));
}

}  // namespace
}  // namespace kestrin::script

namespace kestrin::script {
namespace {

TEST(Lifetime, LongChainOfClosuresIsFreedWithoutDeepRecursion) {
  const StrRef next("next");
  Value head;
  // Each function's closure table defines "next" as the previous function, giving a 200000-link
  // chain that runs through closure tables rather than object keys.
  for (int i = 0; i < 200000; ++i) {
    Value fn = NewFunctionImpl();
    auto closure = std::make_unique<TJLocalSymbolTable>(nullptr);
    closure->DefineLocal(next, head);
    fn.function()->SetClosureTable(std::move(closure));
    head = std::move(fn);
  }
  // Reaching SUCCEED means releasing the whole chain from its head did not exhaust the stack.
  head = Value();
  SUCCEED();
}

}  // namespace
}  // namespace kestrin::script
