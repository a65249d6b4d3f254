// TSplitter over a plain widget: the drag is the layer's own mouse handling.
#include "platform/gui/splitter.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>

#include "platform/classes/kept_props.h"
#include "platform/classes/property_builders.h"
#include "platform/gui/guard.h"

namespace kgui {

const ClassInfo& TSplitter::staticClassInfo() {
  using T = TSplitter;
  static const ClassInfo info(
      "TSplitter", &TControl::staticClassInfo(),
      {keptProp("Beveled", PropKind::Enumeration, &booleanType()),
       ordProp<T, int>("MinSize", PropKind::Integer, &T::minSize, &T::setMinSize, nullptr, 30),
       keptProp("ResizeStyle", PropKind::Enumeration, &resizeStyleType(), nullptr, PropValue(int64_t{3})),
       eventProp<T>("OnCanResize", &T::OnCanResize), eventProp<T>("OnMoved", &T::OnMoved),
       eventProp<T>("OnPaint", &T::OnPaint)});
  return info;
}

TSplitter::TSplitter(TComponent* owner) : TControl(owner, new QWidget()) {
  // A 3-pixel-wide bar, docked left by default.
  setBounds(0, 0, 3, 100);
  setAlign(alLeft);
}

TControl* TSplitter::findNeighbour() const {
  TWinControl* p = parent();
  // Only a splitter aligned to an edge has a neighbour; alNone and alClient give it no side to
  // resize.
  if (!p || align() == alNone || align() == alClient) return nullptr;
  for (int i = 0; i < p->controlCount(); ++i) {
    TControl* c = p->controls(i);
    if (c == this || !c->visible() || c->align() != align()) continue;
    // The neighbour is a visible control with the same alignment whose far edge meets the
    // splitter's near edge; for alLeft, a control at left 0 and width 100 touches a splitter at
    // left 100. The first match in the parent's order wins.
    const bool touches = (align() == alLeft && c->left() + c->width() == left()) ||
                         (align() == alRight && c->left() == left() + width()) ||
                         (align() == alTop && c->top() + c->height() == top()) ||
                         (align() == alBottom && c->top() == top() + height());
    if (touches) return c;
  }
  return nullptr;
}

void TSplitter::mouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TControl::mouseDown(button, shift, x, y);
  if (button != mbLeft) return;
  neighbour_ = findNeighbour();
  if (!neighbour_) return;
  // The room the neighbour may take: what lies beyond the splitter up to the aligned
  // controls on the far side, less MinSize left free there.
  TWinControl* p = parent();
  // beyond starts as the whole client extent along the drag axis; used then adds the splitter and
  // every visible control aligned on that axis, the neighbour included.
  int beyond = horizontal() ? p->clientWidth() : p->clientHeight();
  int used = horizontal() ? width() : height();
  for (int i = 0; i < p->controlCount(); ++i) {
    TControl* c = p->controls(i);
    if (c == this || !c->visible()) continue;
    const bool same_axis = horizontal() ? (c->align() == alLeft || c->align() == alRight)
                                        : (c->align() == alTop || c->align() == alBottom);
    if (same_axis) used += sizeOf(c);
  }
  start_size_ = sizeOf(neighbour_);
  // Client width 500, splitter 3, neighbour 100 and one right-aligned control of 150 with MinSize
  // 30 give 100 + 500 - 253 - 30 = 317; when room is short the limit never drops below min_size_.
  max_size_ = std::max(min_size_, start_size_ + beyond - used - min_size_);
  start_ = along(x, y);
  dragging_ = true;
  moved_ = false;
}

void TSplitter::mouseMove(TShiftState shift, int x, int y) {
  TControl::mouseMove(shift, x, y);
  if (!dragging_ || !neighbour_) return;
  const int delta = along(x, y) - start_;
  // For alRight and alBottom the neighbour lies past the splitter, so a move of +10 shrinks it by
  // 10.
  const int sign = (align() == alLeft || align() == alTop) ? 1 : -1;
  int size = std::clamp(start_size_ + sign * delta, min_size_, max_size_);
  // A drag that leaves the size as it is fires no OnCanResize.
  if (size == sizeOf(neighbour_)) return;
  bool accept = true;
  fire(OnCanResize, this, size, accept);
  // The handler may refuse; neighbour_ is tested again after it, because mouseUp clears it.
  if (!accept || !neighbour_) return;
  // Positions are the parent's, so the splitter moving with its neighbour changes nothing
  // in the measure of the drag.
  if (horizontal()) neighbour_->setWidth(size);
  else neighbour_->setHeight(size);
  moved_ = true;
}

void TSplitter::mouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // Taken before the reset, so OnMoved fires only after a drag that changed a size, and only after
  // the base handler has run.
  const bool moved = dragging_ && moved_;
  dragging_ = false;
  neighbour_ = nullptr;
  TControl::mouseUp(button, shift, x, y);
  if (moved) fire(OnMoved, this);
}

bool TSplitter::handleEvent(QObject* target, QEvent* event) {
  // OnPaint fires before the base class handles the paint.
  if (target == widget() && event->type() == QEvent::Paint) fire(OnPaint, this);
  return TControl::handleEvent(target, event);
}

}  // namespace kgui
