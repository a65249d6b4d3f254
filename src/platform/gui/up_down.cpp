// TUpDown over two arrow QToolButtons stacked in a plain widget.
#include "platform/gui/up_down.h"

#include <QEvent>
#include <QToolButton>
#include <algorithm>
#include <string>

#include "platform/classes/kept_props.h"
#include "platform/classes/property_builders.h"
#include "platform/gui/guard.h"
#include "platform/gui/std_controls.h"

namespace kgui {

const EnumInfo& udBtnType() {
  static const EnumInfo info{"TUDBtnType", {"btNext", "btPrev"}};
  return info;
}
const EnumInfo& upDownDirectionType() {
  static const EnumInfo info{"TUpDownDirection", {"updNone", "updUp", "updDown"}};
  return info;
}

namespace {

// The buttons fill the control: next above previous, or (udHorizontal) previous left of next.
void placeButtons(TUpDown& ud) {
  // Found by the object names set in the constructor.
  auto* up = ud.widget()->findChild<QToolButton*>("up");
  auto* down = ud.widget()->findChild<QToolButton*>("down");
  // Any stored value but udHorizontal counts as vertical; udVertical is the default.
  const bool vertical = keptOrdinal(ud, "Orientation", udVertical) != udHorizontal;
  up->setArrowType(vertical ? Qt::UpArrow : Qt::RightArrow);
  down->setArrowType(vertical ? Qt::DownArrow : Qt::LeftArrow);
  // On odd sizes the second half takes the extra pixel. Example: height 25 gives up 12 pixels
  // high, down 13.
  const int w = ud.width(), h = ud.height();
  if (vertical) {
    up->setGeometry(0, 0, w, h / 2);
    down->setGeometry(0, h / 2, w, h - h / 2);
  } else {
    // Horizontal layout puts previous on the left and next on the right, with matching arrows.
    down->setGeometry(0, 0, w / 2, h);
    up->setGeometry(w / 2, 0, w - w / 2, h);
  }
}

}  // namespace

const ClassInfo& TUpDown::staticClassInfo() {
  using T = TUpDown;
  static const ClassInfo info(
      "TUpDown", &TWinControl::staticClassInfo(),
      {// Kept only: the associate's arrow keys move no position, and it shows the position
       // without thousands separators.
       keptProp("ArrowKeys", PropKind::Enumeration, &booleanType(), nullptr, PropValue(int64_t{1})),
       [] {
         PropertyInfo p;
         p.name = "Associate";
         p.kind = PropKind::Class;
         p.get = [](const TPersistent& o) { return PropValue(static_cast<TPersistent*>(static_cast<const T&>(o).associate())); };
         // A null object clears the associate; any other object must be a windowed control other
         // than this one.
         p.set = [](TPersistent& o, const PropValue& v) {
           auto* const* target = std::get_if<TPersistent*>(&v);
           auto* control = target && *target ? dynamic_cast<TWinControl*>(*target) : nullptr;
           if (target && *target && (!control || control == &o)) throw EPropertyError("Invalid property value");
           static_cast<T&>(o).setAssociate(control);
         };
         return p;
       }(),
       ordProp<T, int>("Increment", PropKind::Integer, &T::increment, &T::setIncrement, nullptr, 1),
       ordProp<T, int>("Max", PropKind::Integer, &T::max, &T::setMax, nullptr, 100),
       ordProp<T, int>("Min", PropKind::Integer, &T::min, &T::setMin, nullptr, 0),
       ordProp<T, int>("Position", PropKind::Integer, &T::position, &T::setPosition, nullptr, 0),
       // The buttons one above the other (udVertical) or side by side.
       actingProp(keptProp("Orientation", PropKind::Enumeration, &udOrientationType(), nullptr,
                           PropValue(int64_t{udVertical})),
                  [](TPersistent& o, int64_t) { placeButtons(static_cast<T&>(o)); }),
       keptProp("Thousands", PropKind::Enumeration, &booleanType(), nullptr, PropValue(int64_t{1})),
       boolProp<T>("Wrap", &T::wrap, &T::setWrap, false), eventProp<T>("OnChanging", &T::OnChanging),
       eventProp<T>("OnChangingEx", &T::OnChangingEx)});
  return info;
}

// A plain QWidget holds the two buttons; the default bounds are 17 by 25.
TUpDown::TUpDown(TComponent* owner) : TWinControl(owner, new QWidget()) {
  up_ = new QToolButton(widget());
  up_->setArrowType(Qt::UpArrow);
  up_->setObjectName("up");
  down_ = new QToolButton(widget());
  down_->setArrowType(Qt::DownArrow);
  down_->setObjectName("down");
  for (QToolButton* b : {up_, down_}) {
    // The buttons take no focus, so focus stays with the associate; auto-repeat makes holding a
    // button click repeatedly.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRepeat(true);
    b->show();
  }
  // Up steps by btNext, down by btPrev.
  QObject::connect(up_, &QToolButton::clicked, [this] { press(btNext); });
  QObject::connect(down_, &QToolButton::clicked, [this] { press(btPrev); });
  setBounds(0, 0, 17, 25);
}

void TUpDown::setMin(int v) {
  // Reclamps the current position to the new range.
  min_ = v;
  setPosition(position_);
}

void TUpDown::setMax(int v) {
  max_ = v;
  setPosition(position_);
}

void TUpDown::setPosition(int v) {
  // While loading, the value waits for loaded() so it is not clamped against Min or Max not yet
  // read.
  if (loading()) {
    pending_position_ = v;
    return;
  }
  // The range is taken in either order. Example: Min 10, Max 0, value 15 gives 10.
  position_ = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
  showPosition();
}

void TUpDown::loaded() {
  TWinControl::loaded();
  // The deferred position is applied once, then dropped.
  if (pending_position_) setPosition(*pending_position_);
  pending_position_.reset();
}

void TUpDown::showPosition() {
  if (!associate_) return;
  const std::string text = std::to_string(position_);
  // An edit gets the number as its text, other controls as their caption.
  if (auto* edit = dynamic_cast<TEdit*>(associate_)) edit->setText(text);
  else associate_->setCaption(text);
}

void TUpDown::setAssociate(TWinControl* c) {
  // The previous associate's free notification is removed so it no longer reports to this control.
  if (associate_) removeFreeNotification(associate_);
  associate_ = c;
  if (!c) return;
  // Lets notification() clear associate_ when the associate is freed.
  freeNotification(c);
  // The buttons sit at the associate's right edge, as tall as it.
  if (parent() == c->parent()) setBounds(c->left() + c->width(), c->top(), width(), c->height());
  showPosition();
}

void TUpDown::notification(TComponent* c, Operation op) {
  TWinControl::notification(c, op);
  if (op == Operation::Remove && c == associate_) associate_ = nullptr;
}

void TUpDown::press(int button) {
  // Example: position 99, Increment 5, range 0 to 100: without Wrap next is 100, with Wrap it
  // becomes 0.
  const int delta = button == btNext ? increment_ : -increment_;
  int next = position_ + delta;
  const int lo = std::min(min_, max_), hi = std::max(min_, max_);
  if (next > hi) next = wrap_ ? lo : hi;
  if (next < lo) next = wrap_ ? hi : lo;
  const int direction = delta > 0 ? updUp : delta < 0 ? updDown : updNone;
  bool allow = true;
  // Both change events share one allow flag; OnChangingEx also sees the proposed value and
  // direction.
  fire(OnChanging, this, allow);
  fire(OnChangingEx, this, allow, next, direction);
  if (!allow) return;
  setPosition(next);
  // Fires only when the change went ahead, after the position was set.
  fire(OnButtonClick, this, button);
}

bool TUpDown::handleEvent(QObject* target, QEvent* event) {
  // Each resize lays the buttons out again; the event still goes to the base handler.
  if (target == widget() && event->type() == QEvent::Resize) placeButtons(*this);
  return TWinControl::handleEvent(target, event);
}

}  // namespace kgui
