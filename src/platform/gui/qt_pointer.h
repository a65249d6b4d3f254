// A pointer to a Qt object that reads null once Qt has deleted the object, as QPointer
// does, with the tracking kept out of line so that a header holding one needs no Qt header.
#pragma once

#include <memory>

class QObject;

namespace kgui {

// Whether the object it was given still exists (false for none).
class QObjectGuard {
public:
  QObjectGuard();
  explicit QObjectGuard(QObject* object);
  QObjectGuard(const QObjectGuard& other);
  QObjectGuard& operator=(const QObjectGuard& other);
  ~QObjectGuard();
  bool alive() const;

private:
  struct Tracker;
  std::unique_ptr<Tracker> tracker_;
};

// Setting one needs T complete (T* becomes QObject*); reading it does not.
template <class T>
class QtPointer {
public:
  QtPointer() = default;
  QtPointer(T* object) : object_(object), guard_(object) {}
  QtPointer& operator=(T* object) {
    object_ = object;
    guard_ = QObjectGuard(object);
    return *this;
  }
  T* get() const { return guard_.alive() ? object_ : nullptr; }
  operator T*() const { return get(); }
  T* operator->() const { return get(); }

private:
  T* object_ = nullptr;
  QObjectGuard guard_;
};

}  // namespace kgui
