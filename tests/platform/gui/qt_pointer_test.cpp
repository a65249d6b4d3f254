// QtPointer: reads its object until Qt deletes it (directly or with its parent), then null,
// in every copy; a new object assigned is tracked afresh.
#include <gtest/gtest.h>

#include <QObject>
#include <memory>

#include "platform/gui/qt_pointer.h"

namespace kgui {
namespace {

TEST(QtPointerTest, ReadsNullInEveryCopyOnceTheObjectIsDeleted) {
  QtPointer<QObject> none;
  EXPECT_EQ(none.get(), nullptr);
  auto* object = new QObject;
  QtPointer<QObject> held(object);
  QtPointer<QObject> copied(held);
  QtPointer<QObject> assigned;
  assigned = object;
  QtPointer<QObject> copy_assigned;
  copy_assigned = held;
  for (const QtPointer<QObject>* p : {&held, &copied, &assigned, &copy_assigned}) EXPECT_EQ(p->get(), object);
  delete object;
  for (const QtPointer<QObject>* p : {&held, &copied, &assigned, &copy_assigned}) {
    EXPECT_EQ(p->get(), nullptr);
    EXPECT_FALSE(*p);
  }
}

TEST(QtPointerTest, FollowsAChildDeletedWithItsParentAndTracksANewObjectAfterwards) {
  auto parent = std::make_unique<QObject>();
  auto* child = new QObject(parent.get());
  QtPointer<QObject> p(child);
  EXPECT_EQ(static_cast<QObject*>(p), child);
  parent.reset();
  EXPECT_EQ(p.get(), nullptr);
  QObject other;
  p = &other;
  EXPECT_EQ(p.get(), &other);
  p = nullptr;
  EXPECT_EQ(p.get(), nullptr);
}

}  // namespace
}  // namespace kgui
