// The guard behind QtPointer: a QPointer to the object.
#include "platform/gui/qt_pointer.h"

#include <QObject>
#include <QPointer>

namespace kgui {

struct QObjectGuard::Tracker {
  QPointer<QObject> object;
};

QObjectGuard::QObjectGuard() = default;

QObjectGuard::QObjectGuard(QObject* object) {
  // A null object leaves tracker_ empty, so alive() reads false without asking Qt.
  if (object) tracker_ = std::make_unique<Tracker>(Tracker{object});
}

QObjectGuard::QObjectGuard(const QObjectGuard& other) {
  // A copy gets its own Tracker, and so its own QPointer, watching the same object.
  if (other.tracker_) tracker_ = std::make_unique<Tracker>(*other.tracker_);
}

QObjectGuard& QObjectGuard::operator=(const QObjectGuard& other) {
  if (this != &other) tracker_ = other.tracker_ ? std::make_unique<Tracker>(*other.tracker_) : nullptr;
  return *this;
}

QObjectGuard::~QObjectGuard() = default;

// False for a guard given no object, or for one whose object Qt has since deleted.
bool QObjectGuard::alive() const { return tracker_ && !tracker_->object.isNull(); }

}  // namespace kgui
