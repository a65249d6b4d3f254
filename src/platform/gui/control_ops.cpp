// The control operations scripts and forms call by name: window handles and messages,
// coordinates, size checks with constraints, context menus, the mouse wheel, and the
// windowed controls' child operations (search, hit test, scaling, mirroring, scrolling,
// align suspension).
#include <QContextMenuEvent>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/classes/handles.h"
#include "platform/gui/control.h"
#include "platform/gui/guard.h"
#include "platform/gui/menus.h"
#include "platform/gui/qt_convert.h"
#include "platform/gui/window_text_messages.h"

namespace kgui {

namespace {

// The platform's MulDiv: a * m / d rounded, halves away from zero, in 64 bits.
int mulDiv(int a, int m, int d) {
  // The product and quotient go through double and the rounded result is clamped to the int range.
  // For example, mulDiv(5, 3, 2) gives 7.5, which rounds to 8, and mulDiv(-5, 3, 2) rounds to -8.
  const double q = static_cast<double>(a) * m / d;
  const double r = std::round(q);
  return static_cast<int>(std::clamp(r, -2147483648.0, 2147483647.0));
}

// The property that holds a control's window text: Text where the class has one.
const PropertyInfo* textProperty(const TControl& c) {
  // Only a Text property of string kind counts. A class whose Text is of another kind, or that has
  // none, falls back to the caption.
  const PropertyInfo* p = c.classInfo().findProperty("Text");
  return p && p->kind == PropKind::String ? p : nullptr;
}

}  // namespace

// ---- TControl ----

uint32_t TControl::handle() const {
  // The message target is created and registered at this handle on the first call only. Its
  // callbacks route messages sent to the handle into perform() and windowText() of this control,
  // and the const_cast lets a const handle() set that up.
  const uint32_t h = windowHandles().handleOf(this);
  if (!message_target_) {
    auto* self = const_cast<TControl*>(this);
    message_target_ = std::make_unique<AnsiMessageTarget>(
        [self](unsigned msg, uintptr_t wparam, intptr_t lparam) { return self->perform(msg, wparam, lparam); },
        [self] { return self->windowText(); });
    kestrin::platform::RegisterWindowAt(h, *message_target_);
  }
  return h;
}

std::string TControl::windowText() const {
  if (const PropertyInfo* p = textProperty(*this)) {
    PropValue v = p->get(*this);
    if (auto* s = std::get_if<std::string>(&v)) return *s;
  }
  return caption();
}

// A read-only Text property is not written; the caption takes the text instead.
void TControl::setWindowText(const std::string& text) {
  const PropertyInfo* p = textProperty(*this);
  if (p && !p->readOnly()) p->set(*this, PropValue(text));
  else setCaption(text);
}

intptr_t TControl::perform(unsigned msg, uintptr_t wparam, intptr_t lparam) {
  switch (msg) {
    case WM_SETTEXT:
      // A null lparam sets the empty text. The result 1 reports that the text was set.
      setWindowText(lparam ? reinterpret_cast<const char*>(lparam) : "");
      return 1;
    // The length is in bytes and does not count the terminator.
    case WM_GETTEXTLENGTH: return static_cast<intptr_t>(windowText().size());
    case WM_GETTEXT: {
      // wparam is the buffer size including the terminator. For text "Hello" and wparam 4, n is 3,
      // the buffer gets "Hel" and a terminator, and 3 is returned. A zero size or a null buffer
      // copies nothing.
      if (wparam == 0 || lparam == 0) return 0;
      const std::string text = windowText();
      const size_t n = std::min<size_t>(text.size(), wparam - 1);
      auto* buffer = reinterpret_cast<char*>(lparam);
      std::memcpy(buffer, text.data(), n);
      buffer[n] = '\0';
      return static_cast<intptr_t>(n);
    }
    default: return 0;  // WM_CLOSE closes forms only
  }
}

TPoint TControl::clientOrigin() const {
  // A windowed control measures from its container widget, other controls from their own widget.
  // If that widget is hidden or absent, the origin is the sum of left and top of this control and
  // each parent: a control at (10, 5) in a parent at (100, 50) with no further parent gives (110,
  // 55).
  auto* win = dynamic_cast<const TWinControl*>(this);
  QWidget* w = win ? win->container() : widget();
  if (w && w->isVisible()) {
    const QPoint p = w->mapToGlobal(QPoint(0, 0));
    return {p.x(), p.y()};
  }
  TPoint p{0, 0};
  for (const TControl* at = this; at; at = at->parent()) {
    p.x += at->left();
    p.y += at->top();
  }
  return p;
}

// clientToScreen and screenToClient are inverses, and both recompute the origin on every call.
TPoint TControl::clientToScreen(TPoint p) const {
  const TPoint o = clientOrigin();
  return {p.x + o.x, p.y + o.y};
}

TPoint TControl::screenToClient(TPoint p) const {
  const TPoint o = clientOrigin();
  return {p.x - o.x, p.y - o.y};
}

void TControl::setPopupMenu(TPopupMenu* menu) {
  // The free notification moves from the old menu to the new one, so only the current menu keeps
  // this control registered.
  if (popup_menu_) popup_menu_->removeFreeNotification(this);
  popup_menu_ = menu;
  if (menu) menu->freeNotification(this);
}

bool TControl::checkNewSize(int& width, int& height) {
  int w = width, h = height;
  bool resize = true;
  // OnCanResize can veto the size; the caller's width and height are then left untouched and false
  // is returned.
  if (OnCanResize) fire(OnCanResize, this, w, h, resize);
  if (!resize) return false;
  // OnConstrainedResize may move the limits for this one size; they stay consistent.
  TSizeConstraints limits;
  // The limits are a copy, so the bounds OnConstrainedResize returns affect this one size and
  // never the control's own constraints.
  limits.assign(*constraints_);
  if (OnConstrainedResize) {
    int min_w = limits.minWidth(), min_h = limits.minHeight(), max_w = limits.maxWidth(), max_h = limits.maxHeight();
    fire(OnConstrainedResize, this, min_w, min_h, max_w, max_h);
    limits.setMaxWidth(max_w);
    limits.setMaxHeight(max_h);
    limits.setMinWidth(min_w);
    limits.setMinHeight(min_h);
  }
  // width and height are written only after clamping to the limits.
  limits.constrain(w, h);
  width = w;
  height = h;
  return true;
}

void TControl::applyConstraints() {}

void TControl::changeScale(int multiplier, int divisor) {
  // The edges are scaled, not the size, so neighbours stay adjacent. For example, with left 1,
  // width 1 and 3/2, x is 2 and the right edge 2 becomes 3, so w is 1; scaling the width alone
  // would give 2. The font follows only when it is not the parent's.
  if (multiplier == divisor) return;
  const int x = mulDiv(left_, multiplier, divisor), y = mulDiv(top_, multiplier, divisor);
  const int w = mulDiv(left_ + width_, multiplier, divisor) - x;
  const int h = mulDiv(top_ + height_, multiplier, divisor) - y;
  setBounds(x, y, w, h);
  if (!parent_font_) font_->setSize(mulDiv(font_->size(), multiplier, divisor));
}

bool TControl::doMouseWheel(TShiftState shift, int wheel_delta, TPoint mouse_pos) {
  bool handled = false;
  // A handled OnMouseWheel ends the turn without adding to the accumulator.
  if (OnMouseWheel) fire(OnMouseWheel, this, shift, wheel_delta, mouse_pos, handled);
  if (handled) return true;
  // Whole notches only; what is left waits for the next turn.
  constexpr int kWheelDelta = 120;
  // Partial turns add up: two deltas of 60 fire nothing and then one OnMouseWheelUp, leaving 0,
  // while -240 fires OnMouseWheelDown twice. The result is the handled flag of the last notch,
  // false when no notch completed.
  wheel_accumulator_ += wheel_delta;
  while (std::abs(wheel_accumulator_) >= kWheelDelta) {
    const bool down = wheel_accumulator_ < 0;
    wheel_accumulator_ += down ? kWheelDelta : -kWheelDelta;
    handled = false;
    fire(down ? OnMouseWheelDown : OnMouseWheelUp, this, shift, mouse_pos, handled);
  }
  return handled;
}

bool TControl::wheelEvent(QEvent* event) {
  // The control under the mouse offers the wheel to its parents up to its form itself.
  if (offeredAgain(event)) return false;
  auto* we = static_cast<QWheelEvent*>(event);
  const TShiftState shift = shiftState(we->modifiers(), we->buttons());
  const QPoint g = we->globalPosition().toPoint();
  const int delta = we->angleDelta().y();
  // A turn with no vertical part is not taken.
  if (delta == 0) return false;
  std::weak_ptr<char> alive(alive_);
  // Each control, then its parents, gets the turn until one handles it. A control destroyed by its
  // own handler ends the walk before its parent is read.
  for (TControl* c = this; c; c = c->parent()) {
    std::weak_ptr<char> c_alive(c->alive_);
    const bool handled = c->doMouseWheel(shift, delta, {g.x(), g.y()});
    if (handled || c_alive.expired()) return true;
  }
  // With no handler taking the turn, the event counts as consumed only if this control went away.
  return alive.expired();
}

bool TControl::contextMenuEvent(QEvent* event) {
  auto* ce = static_cast<QContextMenuEvent*>(event);
  const bool by_keyboard = ce->reason() == QContextMenuEvent::Keyboard;
  // A menu opened from the keyboard reports the position (-1, -1) to OnContextPopup.
  const TPoint at = by_keyboard ? TPoint{-1, -1} : TPoint{ce->pos().x(), ce->pos().y()};
  std::weak_ptr<char> alive(alive_);
  bool handled = false;
  if (OnContextPopup) fire(OnContextPopup, this, at, handled);
  // The handler may have destroyed the control, so nothing of it is touched after that.
  if (alive.expired()) return true;
  if (handled) return true;
  if (!popup_menu_) return false;  // the parent's menu, or the widget's own
  // The menu learns which control it was opened for before it pops up.
  popup_menu_->setPopupComponent(this);
  const QPoint g = ce->globalPos();
  popup_menu_->popup(g.x(), g.y());
  return true;
}

// ---- TWinControl ----

void TWinControl::insertControl(TControl* c) {
  // Non-windowed controls are kept ahead of windowed ones: inserting b into [a, W1] gives [a, b,
  // W1], and a windowed control is always appended.
  if (dynamic_cast<TWinControl*>(c)) {
    controls_.push_back(c);
    return;
  }
  auto first_win = std::find_if(controls_.begin(), controls_.end(),
                                [](TControl* x) { return dynamic_cast<TWinControl*>(x) != nullptr; });
  controls_.insert(first_win, c);
}

// Calls nest, so only the enableAlign matching the outermost disableAlign realigns, and only when
// an alignment came due meanwhile.
void TWinControl::disableAlign() { ++align_level_; }

void TWinControl::enableAlign() {
  // An enableAlign without a matching disable is ignored.
  if (align_level_ == 0 || --align_level_ > 0 || !align_due_) return;
  align_due_ = false;
  realign();
}

bool TWinControl::canFocus() const {
  // Every control from this one up to its form must be visible and enabled; the form's own state
  // is not checked here.
  const TControl* c = this;
  for (; c && !c->isForm(); c = c->parent())
    if (!c->visible() || !c->enabled()) return false;
  return c != nullptr;  // no form above: nothing can take the focus
}

bool TWinControl::containsControl(const TControl* c) const {
  // A control counts as containing itself.
  for (const TControl* at = c; at; at = at->parent())
    if (at == this) return true;
  return false;
}

// Windowed children lie above the others: with Controls[] holding them last, the walk from
// the end meets them first, each kind from the top-most down.
TControl* TWinControl::controlAtPos(TPoint p, bool allow_disabled, bool allow_windowed) const {
  // The bounds are half-open: a point on a child's right or bottom edge is outside it.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    TControl* c = *it;
    if (!c->visible() || (!c->enabled() && !allow_disabled)) continue;
    if (!allow_windowed && dynamic_cast<TWinControl*>(c)) continue;
    const TRect r = c->boundsRect();
    if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) return c;
  }
  return nullptr;
}

TControl* TWinControl::findChildControl(std::string_view name) const {
  for (TControl* c : controls_)
    if (!c->name().empty() && sameText(c->name(), name)) return c;
  return nullptr;
}

void TWinControl::scaleBy(int multiplier, int divisor) {
  // A zero divisor throws before anything is scaled.
  if (divisor == 0) throw EPropertyError("Division by zero");
  changeScale(multiplier, divisor);
}

void TWinControl::changeScale(int multiplier, int divisor) {
  if (multiplier == divisor) return;
  // Alignment waits until the children and this control are scaled, so any pending realign runs
  // once at the end.
  disableAlign();
  // The loop runs over a copy of the list, so a child that changes controls_ while scaling cannot
  // invalidate the iteration.
  for (TControl* c : std::vector<TControl*>(controls_)) c->changeScale(multiplier, divisor);
  TControl::changeScale(multiplier, divisor);
  enableAlign();
}

void TWinControl::flipChildren(bool all_levels) {
  if (controls_.empty()) return;
  disableAlign();
  // Unaligned children are mirrored in the client width: with width 200, a child at left 10 and
  // width 50 moves to left 140. Left and right alignments swap, and other alignments stay as they
  // are.
  const int cw = clientWidth();
  for (TControl* c : controls_) {
    if (c->align_ == alLeft) c->align_ = alRight;
    else if (c->align_ == alRight) c->align_ = alLeft;
    else if (c->align_ == alNone) c->storeBounds(cw - c->left_ - c->width_, c->top_, c->width_, c->height_);
    if (auto* w = dynamic_cast<TWinControl*>(c); w && all_levels) w->flipChildren(true);
  }
  // Marking the alignment as due makes the matching enableAlign realign the swapped children.
  align_due_ = true;
  enableAlign();
}

void TWinControl::scrollBy(int dx, int dy) {
  // The bounds are stored directly, without realigning.
  for (TControl* c : controls_) c->storeBounds(c->left_ + dx, c->top_ + dy, c->width_, c->height_);
}

}  // namespace kgui
