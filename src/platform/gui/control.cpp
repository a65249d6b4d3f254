// TControl and TWinControl: widget ownership, bounds, align and anchor layout, and the
// translation of Qt's mouse, key and focus events into the platform's single-cast events.
#include "platform/gui/control.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <memory>

#include "base/cp932.h"
#include "platform/classes/handles.h"
#include "platform/classes/kept_props.h"
#include "platform/classes/property_builders.h"
#include "platform/gui/basic_action.h"
#include "platform/gui/guard.h"
#include "platform/gui/menus.h"
#include "platform/gui/qt_convert.h"
#include "platform/system/window_messages.h"

namespace kgui {

// The widget property through which each widget points back to its control. The constructor sets
// it and the destructor clears it before the widget goes.
extern const char* const kControlProperty;
// Called by the destructor, before the control's widget goes.
void forgetDragOf(TControl* c);

// Forwards the events of a control's widgets to the control.
class ControlFilter : public QObject {
public:
  // One filter serves every widget a control watches.
  explicit ControlFilter(TControl* c) : control_(c) {}
  // Returning true stops Qt from delivering the event to the widget. Once detached, every event
  // passes through untouched.
  bool eventFilter(QObject* target, QEvent* event) override {
    return control_ && control_->handleEvent(target, event);
  }
  // Called as the control is destroyed, so events still reaching a widget whose deletion was
  // deferred no longer touch the freed control.
  void detach() { control_ = nullptr; }

private:
  TControl* control_;
};

// Caption reads and writes through caption() and setCaption(), so each class's applyCaption
// decides where the text shows.
PropertyInfo captionProp() {
  PropertyInfo p;
  p.name = "Caption";
  p.kind = PropKind::String;
  p.get = [](const TPersistent& o) { return PropValue(static_cast<const TControl&>(o).caption()); };
  p.set = [](TPersistent& o, const PropValue& v) { static_cast<TControl&>(o).setCaption(detail::toStr(v)); };
  return p;
}

// Linked through setAction, so the action registers the control as one of its clients.
PropertyInfo actionProp() {
  return refProp<TControl, TBasicAction>("Action", &TControl::action, &TControl::setAction);
}

namespace {

// TabOrder: the place in the parent's focus chain, written to the widgets' tab order; the
// windowed siblings follow in the order of their TabOrder values (unset ones by position
// among the siblings). -1 without a parent.
constexpr const char* kTabOrderProperty = "kestrinTabOrder";

// An explicit TabOrder stored on the widget wins. Otherwise the position counts only windowed
// siblings: with children [label, edit1, label, edit2], edit2 gets 1. A control that its parent
// does not list also gets -1.
int tabOrderOf(const TWinControl& c) {
  const QVariant v = c.widget() ? c.widget()->property(kTabOrderProperty) : QVariant();
  if (v.isValid()) return v.toInt();
  const TWinControl* parent = c.parent();
  if (!parent) return -1;
  int index = 0;
  for (int i = 0; i < parent->controlCount(); ++i) {
    const auto* sibling = dynamic_cast<const TWinControl*>(parent->controls(i));
    if (sibling == &c) return index;
    if (sibling) ++index;
  }
  return -1;
}

// Stores the value and then rebuilds the whole sibling chain. Siblings are sorted by their
// TabOrder values, and the stable sort keeps ties in child order. Each widget is then chained
// after the one before it. Siblings without a widget stay out of the chain.
void applyTabOrder(TWinControl& c, int order) {
  if (!c.widget()) return;
  c.widget()->setProperty(kTabOrderProperty, order);
  TWinControl* parent = c.parent();
  if (!parent) return;
  std::vector<std::pair<int, QWidget*>> chain;
  for (int i = 0; i < parent->controlCount(); ++i)
    if (auto* sibling = dynamic_cast<TWinControl*>(parent->controls(i)); sibling && sibling->widget())
      chain.emplace_back(tabOrderOf(*sibling), sibling->widget());
  std::stable_sort(chain.begin(), chain.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1].second, chain[i].second);
}

PropertyInfo tabOrderProp() {
  PropertyInfo p;
  p.name = "TabOrder";
  p.kind = PropKind::Integer;
  // Converts between the property's 64-bit value and the int kept on the widget.
  p.get = [](const TPersistent& o) { return PropValue(int64_t{tabOrderOf(static_cast<const TWinControl&>(o))}); };
  p.set = [](TPersistent& o, const PropValue& v) {
    applyTabOrder(static_cast<TWinControl&>(o), static_cast<int>(detail::toOrd(v)));
  };
  return p;
}

// TabStop: whether Tab reaches the control (the widget's focus policy).
PropertyInfo tabStopProp() {
  PropertyInfo p;
  p.name = "TabStop";
  p.kind = PropKind::Enumeration;
  p.type = &booleanType();
  p.get = [](const TPersistent& o) {
    const QWidget* w = static_cast<const TWinControl&>(o).widget();
    return PropValue(int64_t{w && (w->focusPolicy() & Qt::TabFocus) ? 1 : 0});
  };
  p.set = [](TPersistent& o, const PropValue& v) {
    QWidget* w = static_cast<TWinControl&>(o).widget();
    if (!w) return;
    // True gives StrongFocus, so both Tab and a click can focus. False only drops Tab and keeps
    // click focus; a widget that never took Tab focus keeps its policy.
    const bool stop = detail::toOrd(v) != 0;
    if (stop) w->setFocusPolicy(Qt::StrongFocus);
    else if (w->focusPolicy() & Qt::TabFocus) w->setFocusPolicy(Qt::ClickFocus);
  };
  return p;
}

// The colour a control of the class starts with: the window colour of the controls that
// hold text or items, the face colour of the others.
TColor startColor(const ClassInfo& cls) {
  // The test goes by inheritance, so subclasses of these text and item controls also start with
  // clWindow.
  for (const char* name : {"TEdit", "TMemo", "TListBox", "TComboBox", "TListView", "TTreeView", "TStringGrid"})
    if (cls.inheritsFrom(name)) return clWindow;
  return clBtnFace;
}

}  // namespace

const ClassInfo& TControl::staticClassInfo() {
  using T = TControl;
  static const ClassInfo info(
      "TControl", &TComponent::staticClassInfo(),
      {ordProp<T, int>("Left", PropKind::Integer, &T::left, &T::setLeft),
       ordProp<T, int>("Top", PropKind::Integer, &T::top, &T::setTop),
       ordProp<T, int>("Width", PropKind::Integer, &T::width, &T::setWidth),
       ordProp<T, int>("Height", PropKind::Integer, &T::height, &T::setHeight),
       ordProp<T, int>("Align", PropKind::Enumeration, &T::align, &T::setAlign, &alignType(),
                       alNone),
       ordProp<T, uint32_t>("Anchors", PropKind::Set, &T::anchors, &T::setAnchors,
                            &anchorKindType(), setOf({akLeft, akTop})),
       [] {
         // Written when it is not the colour the class starts with, as the designer writes it.
         auto p = ordProp<T, TColor>("Color", PropKind::Integer, &T::color, &T::setColor);
         p.ident_map = &colorIdents();
         // Compared with the starting colour of the object's own class, so a subclass's default
         // colour is not written either.
         p.stored = [](const TPersistent& o) { return static_cast<const T&>(o).color() != startColor(o.classInfo()); };
         return p;
       }(),
       classProp<T, TSizeConstraints>("Constraints", &T::constraints),
       boolProp<T>("Enabled", &T::enabled, &T::setEnabled, true),
       [] {
         // A font that follows the parent's is the parent's to write.
         auto p = classProp<T, TFont>("Font", &T::font);
         p.stored = [](const TPersistent& o) { return !static_cast<const T&>(o).parentFont(); };
         return p;
       }(),
       keptProp("ParentColor", PropKind::Enumeration, &booleanType()),
       writtenOnceSet(boolProp<T>("ParentFont", &T::parentFont, &T::setParentFont)),
       keptProp("ParentShowHint", PropKind::Enumeration, &booleanType(), nullptr, PropValue(int64_t{1})),
       keptProp("ShowHint", PropKind::Enumeration, &booleanType()),
       // The designer's settings of every control: the cursor acts; bidirectional text is
       // kept and written back only.
       [] {
         // Cursor defaults to crDefault and reads and writes by name through cursorIdents.
         auto p = ordProp<T, int>("Cursor", PropKind::Integer, &T::cursor, &T::setCursor, nullptr, crDefault);
         p.ident_map = &cursorIdents();
         return p;
       }(),
       keptProp("BiDiMode", PropKind::Enumeration, &biDiModeType()),
       keptProp("ParentBiDiMode", PropKind::Enumeration, &booleanType(), nullptr, PropValue(int64_t{1})),
       ordProp<T, int>("HelpContext", PropKind::Integer, &T::helpContext, &T::setHelpContext, nullptr, 0),
       strProp<T>("Hint", &T::hint, &T::setHint),
       refProp<T, TPopupMenu>("PopupMenu", &T::popupMenu, &T::setPopupMenu),
       ordProp<T, int>("DragMode", PropKind::Enumeration, &T::dragMode, &T::setDragMode, &dragModeType(),
                       dmManual),
       boolProp<T>("Visible", &T::visible, &T::setVisible, true),
       eventProp<T>("OnContextPopup", &T::OnContextPopup), eventProp<T>("OnDragDrop", &T::OnDragDrop),
       eventProp<T>("OnDragOver", &T::OnDragOver), eventProp<T>("OnEndDrag", &T::OnEndDrag),
       eventProp<T>("OnClick", &T::OnClick), eventProp<T>("OnDblClick", &T::OnDblClick),
       eventProp<T>("OnMouseDown", &T::OnMouseDown), eventProp<T>("OnMouseMove", &T::OnMouseMove),
       eventProp<T>("OnMouseUp", &T::OnMouseUp), eventProp<T>("OnResize", &T::OnResize)});
  return info;
}

// The control drives its widget from here on. The widget stays hidden until the control has a
// parent, carries the back pointer, and has its events filtered. A font change clears ParentFont
// unless it comes from adoptFont, then reaches the widget. A constraints change re-runs setBounds
// with the stored bounds so the new limits apply.
TControl::TControl(TComponent* owner, QWidget* widget)
    : TComponent(owner), widget_(widget), font_(std::make_unique<TFont>()),
      constraints_(std::make_unique<TSizeConstraints>()) {
  font_->OnChange = [this] {
    if (!adopting_font_) parent_font_ = false;
    applyFont();
  };
  constraints_->OnChange = [this] {
    applyConstraints();
    setBounds(left_, top_, width_, height_);
  };
  widget->hide();
  widget->setProperty(kControlProperty, QVariant::fromValue(static_cast<void*>(this)));
  watch(widget);
}

TControl::~TControl() {
  // The control leaves its parent's list first, so the parent's layout no longer sees it.
  if (parent_) {
    auto& list = parent_->controls_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    parent_->childrenChanged();
  }
  // The callbacks are cut before the members go, so a change to the font or constraints can no
  // longer reach this control.
  font_->OnChange = nullptr;
  constraints_->OnChange = nullptr;
  if (message_target_) kestrin::platform::UnregisterWindow(windowHandles().find(this));
  windowHandles().release(this);
  forgetDragOf(this);
  // A handler may free its own sender; Qt may still be inside that widget's event, so the
  // widget and the filter go later, and the filter stops forwarding at once.
  bool later = handlerDepth() > 0;
  if (filter_) {
    static_cast<ControlFilter*>(filter_)->detach();
    later ? filter_->deleteLater() : delete filter_;
  }
  if (QWidget* w = widget_) {
    // The back pointer is cleared first, so looking the control up from this widget finds none.
    w->setProperty(kControlProperty, QVariant());
    w->hide();
    if (later) {
      // The widget leaves its parent's tree while it waits for the deferred delete.
      w->setParent(nullptr);
      w->deleteLater();
    } else {
      delete w;
    }
  }
}

void TControl::setName(const std::string& name) {
  TComponent::setName(name);
  // Mirrors the component name onto the widget's object name.
  if (widget_) widget_->setObjectName(qs(name));
}

void TControl::watch(QWidget* w) {
  // All the control's widgets share one filter. Only mouseWidget() gets mouse tracking, so moves
  // arrive there even with no button held.
  if (!filter_) filter_ = new ControlFilter(this);
  w->installEventFilter(filter_);
  if (w == mouseWidget()) w->setMouseTracking(true);
}

void TControl::setParent(TWinControl* parent) {
  // Order matters. The old parent realigns only after the control has left its list. The new
  // parent inserts the control before the control adopts the font, places its widget and realigns.
  // Without a widget, the parent pointer changes but no parent lists the control.
  if (parent == parent_) return;
  if (parent_) {
    auto& list = parent_->controls_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (align_ != alNone) parent_->realign(nullptr);
    parent_->childrenChanged();
  }
  parent_ = parent;
  if (!widget_) return;
  widget_->setParent(parent ? parent->container() : nullptr);
  if (parent) {
    parent->insertControl(this);
    if (parent_font_) adoptFont(*parent->font());
    applyBounds();
    widget_->setVisible(visible_);
    if (align_ != alNone) parent->realign(this);
    parent->childrenChanged();
  } else {
    widget_->hide();
  }
}

// While a description is read, a control's parent must be a windowed control; anything else raises
// EComponentError.
void TControl::setParentComponent(TComponent* parent) {
  auto* win = dynamic_cast<TWinControl*>(parent);
  if (!win) throw EComponentError("Control " + name() + " has no parent window");
  setParent(win);
}

void TControl::setBoundsQuietly(int left, int top, int width, int height) {
  // A size the constraints refuse keeps the old size but still takes the new position. The parent
  // is not realigned here.
  if (!checkNewSize(width, height)) {
    width = width_;
    height = height_;
  }
  storeBounds(left, top, width, height);
}

void TControl::storeBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  // Negative sizes clamp to 0. A windowed control then lays out its own children for the new
  // client size.
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  applyBounds();
  if (auto* w = dynamic_cast<TWinControl*>(this)) w->clientResized();
}

void TControl::setBounds(int left, int top, int width, int height) {
  setBoundsQuietly(left, top, width, height);
  // A realigned parent may move or stretch this control again, placing it first among ties of its
  // align kind.
  if (parent_ && align_ != alNone) parent_->realign(this);
}

void TControl::applyBounds() {
  if (!widget_) return;
  syncing_ = true;
  widget_->setGeometry(left_, top_, width_, height_);
  syncing_ = false;
}

void TControl::setAlign(int align) {
  if (align == align_) return;
  align_ = align;
  // Without a parent the value is only recorded; setParent realigns when the control joins one.
  if (parent_) parent_->realign(this);
}

void TControl::setVisible(bool visible) {
  // The flag is kept even without a parent, and setParent applies it on joining. Toggling an
  // aligned control realigns the parent so the others take or give back its space.
  visible_ = visible;
  if (widget_ && parent_) widget_->setVisible(visible);
  if (parent_ && align_ != alNone) parent_->realign(this);
}

bool TControl::showing() const { return widget_ && widget_->isVisible(); }

void TControl::setEnabled(bool enabled) {
  enabled_ = enabled;
  if (widget_) widget_->setEnabled(enabled);
}

void TControl::setColor(TColor color) {
  color_ = color;
  applyColor();
}

void TControl::applyColor() {
  if (!widget_) return;
  QPalette pal = widget_->palette();
  pal.setColor(QPalette::Window, toQColor(color_));
  widget_->setPalette(pal);
  // Without autoFillBackground the widget would not paint the Window colour at all.
  widget_->setAutoFillBackground(true);
}

void TControl::applyFont() {
  if (!widget_) return;
  widget_->setFont(toQFont(*font_));
  QPalette pal = widget_->palette();
  QColor c = toQColor(font_->color());
  // The font colour goes to all three text roles, so labels, editors and buttons all follow it.
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    pal.setColor(role, c);
  widget_->setPalette(pal);
  // Children with ParentFont take the new font. Their own applyFont repeats this, carrying the
  // change down the whole tree.
  if (auto* w = dynamic_cast<TWinControl*>(this))
    for (int i = 0; i < w->controlCount(); ++i)
      if (w->controls(i)->parent_font_) w->controls(i)->adoptFont(*font_);
}

void TControl::adoptFont(const TFont& font) {
  // The flag keeps this change from clearing ParentFont in the font's OnChange.
  adopting_font_ = true;
  font_->assign(font);
  adopting_font_ = false;
}

void TControl::setParentFont(bool p) {
  // Turning ParentFont off keeps the current font; turning it on copies the parent's at once.
  parent_font_ = p;
  if (p && parent_) adoptFont(*parent_->font());
}

void TControl::setHint(const std::string& hint) {
  hint_ = hint;
  if (widget_) widget_->setToolTip(qs(hint));
}

void TControl::setCursor(int cursor) {
  cursor_ = cursor;
  QWidget* w = mouseWidget();
  if (!w) return;
  // crDefault removes the widget's own cursor, so it shows its parent's.
  if (cursor == crDefault) {
    w->unsetCursor();
    return;
  }
  // Several numbers share a shape: crDrag and crMultiDrag show the copy-drag cursor; crNo and
  // crNoDrop show the forbidden one.
  static const std::pair<int, Qt::CursorShape> shapes[] = {
      {crNone, Qt::BlankCursor},         {crCross, Qt::CrossCursor},       {crIBeam, Qt::IBeamCursor},
      {crSizeNESW, Qt::SizeBDiagCursor}, {crSizeNS, Qt::SizeVerCursor},    {crSizeNWSE, Qt::SizeFDiagCursor},
      {crSizeWE, Qt::SizeHorCursor},     {crUpArrow, Qt::UpArrowCursor},   {crHourGlass, Qt::WaitCursor},
      {crDrag, Qt::DragCopyCursor},      {crNoDrop, Qt::ForbiddenCursor},  {crHSplit, Qt::SplitHCursor},
      {crVSplit, Qt::SplitVCursor},      {crMultiDrag, Qt::DragCopyCursor}, {crSQLWait, Qt::WaitCursor},
      {crNo, Qt::ForbiddenCursor},       {crAppStart, Qt::BusyCursor},     {crHelp, Qt::WhatsThisCursor},
      {crHandPoint, Qt::PointingHandCursor}, {crSizeAll, Qt::SizeAllCursor}};
  // A number not in the table gets the arrow.
  Qt::CursorShape shape = Qt::ArrowCursor;
  for (const auto& [number, qt_shape] : shapes)
    if (number == cursor) shape = qt_shape;
  w->setCursor(shape);
}

void TControl::setCaption(const std::string& caption) {
  caption_ = caption;
  applyCaption();
}

void TControl::invalidate() {
  if (widget_) widget_->update();
}

void TControl::invalidateRect(const TRect& r) {
  // A rectangle with no width or height repaints nothing.
  if (widget_ && r.width() > 0 && r.height() > 0) widget_->update(r.left, r.top, r.width(), r.height());
}

void TControl::repaint() {
  if (widget_) widget_->repaint();
}

void TControl::bringToFront() {
  if (widget_) widget_->raise();
}

void TControl::sendToBack() {
  if (widget_) widget_->lower();
}

void TControl::click() {
  // OnClick takes precedence; the linked action runs only for a control without one.
  if (OnClick) fire(OnClick, this);
  else if (action_) action_->execute();
}

void TControl::setAction(TBasicAction* action) {
  // The control unregisters from the old action before registering with the new one, so
  // registerClient's applyTo hands this control the new action's state. Setting the same action
  // again re-registers it.
  if (action_) action_->unregisterClient(this);
  action_ = action;
  if (action_) action_->registerClient(this);
}

void TControl::notification(TComponent* c, Operation op) {
  TComponent::notification(c, op);
  // A freed action or popup menu must not stay referenced. registerClient's free notification
  // delivers this for the action.
  if (op == Operation::Remove && c == action_) action_ = nullptr;
  if (op == Operation::Remove && c == popup_menu_) popup_menu_ = nullptr;
}

// Any button other than right and middle counts as left.
static TMouseButton mouseButton(Qt::MouseButton b) {
  return b == Qt::RightButton ? mbRight : b == Qt::MiddleButton ? mbMiddle : mbLeft;
}

void TControl::mouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  fire(OnMouseDown, this, button, shift, x, y);
}

void TControl::mouseMove(TShiftState shift, int x, int y) { fire(OnMouseMove, this, shift, x, y); }

void TControl::mouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  fire(OnMouseUp, this, button, shift, x, y);
}

// Returns true when Qt must not go on with the event: either the drag code took it, or a handler
// freed the control. In the second case the widget is never touched after its control is gone.
bool TControl::mouseEvent(QEvent* event) {
  if (dragMouseEvent(event)) return true;
  std::weak_ptr<char> alive(alive_);  // a handler may free this control
  auto* me = static_cast<QMouseEvent*>(event);
  QPoint p = me->position().toPoint();
  TShiftState shift = shiftState(me->modifiers(), me->buttons());
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      if (me->button() == Qt::LeftButton) pressed_ = true;
      mouseDown(mouseButton(me->button()), shift, p.x(), p.y());
      break;
    // A double click gives OnDblClick, then a mouse-down with ssDouble added to the shift state,
    // but no second OnClick.
    case QEvent::MouseButtonDblClick:
      fire(OnDblClick, this);
      if (alive.expired()) return true;
      mouseDown(mouseButton(me->button()), shift | (1u << ssDouble), p.x(), p.y());
      break;
    case QEvent::MouseButtonRelease: {
      // Marks the cloned release sent below, which the widget must handle in its own way.
      if (redelivering_) return false;  // the widget's own handling: a push button's click
      // A click needs a left press and a left release inside the widget's rectangle, so moving off
      // before release cancels it.
      bool was_pressed = pressed_ && me->button() == Qt::LeftButton;
      if (me->button() == Qt::LeftButton) pressed_ = false;
      // The platform clicks before it reports the button up.
      if (click_on_release_ && was_pressed && mouseWidget() && mouseWidget()->rect().contains(p)) {
        click();
        if (alive.expired()) return true;
      }
      // The original release is swallowed after the clone has been handled, so the button does not
      // click a second time.
      if (qobject_cast<QAbstractButton*>(mouseWidget())) {
        // A button clicks in its own release handling: that runs first, then the button up.
        std::unique_ptr<QMouseEvent> copy(static_cast<QMouseEvent*>(me->clone()));
        redelivering_ = true;
        QCoreApplication::sendEvent(mouseWidget(), copy.get());
        if (alive.expired()) return true;
        redelivering_ = false;
        mouseUp(mouseButton(me->button()), shift, p.x(), p.y());
        return true;
      }
      // The button that went up is no longer in buttons(); the platform still reports it.
      mouseUp(mouseButton(me->button()), shift, p.x(), p.y());
      break;
    }
    case QEvent::MouseMove: mouseMove(shift, p.x(), p.y()); break;
    default: break;
  }
  return alive.expired();
}

// Events arrive from every watched widget. Mouse, wheel and context-menu events count only from
// mouseWidget(); resize and tooltip events only from the main widget. Anything not handled returns
// false, so Qt delivers it normally.
bool TControl::handleEvent(QObject* target, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
      if (target == mouseWidget()) return mouseEvent(event);
      return false;
    case QEvent::Resize:
      if (target == widget_) fire(OnResize, this);
      return false;
    case QEvent::ToolTip: return target == widget_ && showActionHint(static_cast<QHelpEvent*>(event));
    case QEvent::Wheel: return target == mouseWidget() && wheelEvent(event);
    case QEvent::ContextMenu: return target == mouseWidget() && contextMenuEvent(event);
    default: return false;
  }
}

// A linked action has its say on the hint before it shows: its OnHint may change the text
// or show none.
bool TControl::showActionHint(QHelpEvent* event) {
  // Without an action, or when the action has no say, Qt shows the widget's own tooltip.
  if (!action_) return false;
  std::string text = hint_;
  bool show = true;
  if (!action_->adjustHint(text, show)) return false;
  if (!show || text.empty()) {
    QToolTip::hideText();
  } else {
    QToolTip::showText(event->globalPos(), qs(text), widget_);
  }
  // Returning true in both cases keeps Qt from showing the widget's tooltip over the action's
  // choice.
  return true;
}

// ---- TWinControl ----

const ClassInfo& TWinControl::staticClassInfo() {
  using T = TWinControl;
  static const ClassInfo info("TWinControl", &TControl::staticClassInfo(),
                              {writtenOnceSet(tabOrderProp()), writtenOnceSet(tabStopProp()),
                               // Kept and written back only: the window's frame and edge.
                               keptProp("BorderWidth", PropKind::Integer),
                               keptProp("Ctl3D", PropKind::Enumeration, &booleanType(), nullptr,
                                        PropValue(int64_t{1})),
                               keptProp("ParentCtl3D", PropKind::Enumeration, &booleanType(), nullptr,
                                        PropValue(int64_t{1})),
                               eventProp<T>("OnEnter", &T::OnEnter),
                               eventProp<T>("OnExit", &T::OnExit),
                               eventProp<T>("OnKeyDown", &T::OnKeyDown),
                               eventProp<T>("OnKeyPress", &T::OnKeyPress),
                               eventProp<T>("OnKeyUp", &T::OnKeyUp)});
  return info;
}

TWinControl::TWinControl(TComponent* owner, QWidget* widget) : TControl(owner, widget) {}

// Each child's destructor removes it from controls_, so the loop ends once the list is empty.
TWinControl::~TWinControl() {
  // The platform destroys child controls with their parent, before its own window.
  while (!controls_.empty()) delete controls_.back();
}

// Only children the root owns are reported; controls owned by another component are left to that
// owner's description.
void TWinControl::getChildren(const std::function<void(TComponent*)>& proc, const TComponent* root) const {
  for (TControl* c : controls_)
    if (c->owner() == root) proc(c);
}

// The whole bounds count as client area here.
int TWinControl::clientWidth() const { return width(); }
int TWinControl::clientHeight() const { return height(); }

TRect TWinControl::alignRect() const { return {0, 0, clientWidth(), clientHeight()}; }

bool TWinControl::focused() const { return widget() && widget()->hasFocus(); }

void TWinControl::setFocus() {
  if (widget()) widget()->setFocus(Qt::OtherFocusReason);
}

void TWinControl::clientResized() {
  int cw = clientWidth(), ch = clientHeight();
  // Anchored right (or bottom), a child moves with that edge; anchored on both sides, it
  // stretches. Example: the client grows from 400 to 450 wide. A child at left 300, width 80,
  // anchored left and right becomes 130 wide; anchored right only, it moves to left 350. While no
  // size is recorded (negative), only the size is recorded.
  if (last_client_w_ >= 0 && (cw != last_client_w_ || ch != last_client_h_)) {
    int dx = cw - last_client_w_, dy = ch - last_client_h_;
    for (TControl* c : controls_) {
      // Aligned children are skipped; realign places them.
      if (c->align_ != alNone) continue;
      uint32_t a = c->anchors_;
      int l = c->left_, t = c->top_, w = c->width_, h = c->height_;
      if (a & (1u << akRight)) (a & (1u << akLeft)) ? w += dx : l += dx;
      if (a & (1u << akBottom)) (a & (1u << akTop)) ? h += dy : t += dy;
      if (l != c->left_ || t != c->top_ || w != c->width_ || h != c->height_)
        c->setBoundsQuietly(l, t, w, h);
    }
  }
  const bool changed = cw != last_client_w_ || ch != last_client_h_;
  last_client_w_ = cw;
  last_client_h_ = ch;
  realign();
  // clientSizeChanged fires only on a real change, though realign runs on every call.
  if (changed) clientSizeChanged();
}

// The platform's order within one align kind: the control whose layout just changed keeps
// its place ahead of ties; another goes before a listed one only when strictly above (alTop,
// alLeft) or at least as low (alBottom, alRight).
static bool insertBefore(const TControl* c1, const TControl* c2, int kind) {
  // Example for alTop: a control at top 10 goes before a listed one at top 50. A control at the
  // same top as a listed one does not, so ties keep their order.
  switch (kind) {
    case alTop: return c1->top() < c2->top();
    case alBottom: return c1->top() + c1->height() >= c2->top() + c2->height();
    case alLeft: return c1->left() < c2->left();
    case alRight: return c1->left() + c1->width() >= c2->left() + c2->width();
    default: return false;
  }
}

void TWinControl::realign(TControl* changed) {
  // While align is held off or the control is loading, align_due_ records the pass for loaded() to
  // run later. aligning_ makes any call during a pass return at once.
  if (align_level_ > 0 || loading()) {
    align_due_ = true;
    return;
  }
  if (aligning_) return;
  aligning_ = true;
  TRect r = alignRect();
  // The kinds take space from the rest of the client area in this order. Example: client 400x300,
  // an alTop panel 40 high and an alBottom bar 20 high leave (0,40)-(400,280). An alLeft panel 100
  // wide then gets (0,40,100,240), and alClient gets (100,40,300,240).
  for (int kind : {alTop, alBottom, alLeft, alRight, alClient}) {
    std::vector<TControl*> list;
    // The changed control goes first in its kind. Hidden controls take no space.
    if (changed && changed->align_ == kind && changed->visible_) list.push_back(changed);
    for (TControl* c : controls_) {
      if (c == changed || c->align_ != kind || !c->visible_) continue;
      // Insertion sort: c goes before the first listed control it should precede, or else at the
      // end.
      size_t j = 0;
      while (j < list.size() && !insertBefore(c, list[j], kind)) ++j;
      list.insert(list.begin() + static_cast<std::ptrdiff_t>(j), c);
    }
    for (TControl* c : list) {
      int w = c->width_, h = c->height_;
      switch (kind) {
        case alTop: c->setBoundsQuietly(r.left, r.top, r.width(), h); r.top += h; break;
        case alBottom: r.bottom -= h; c->setBoundsQuietly(r.left, r.bottom, r.width(), h); break;
        case alLeft: c->setBoundsQuietly(r.left, r.top, w, r.height()); r.left += w; break;
        case alRight: r.right -= w; c->setBoundsQuietly(r.right, r.top, w, r.height()); break;
        default: c->setBoundsQuietly(r.left, r.top, r.width(), r.height()); break;
      }
    }
  }
  aligning_ = false;
}

void TWinControl::loaded() {
  // Runs the layout held back while the description was read.
  TControl::loaded();
  if (align_due_ && align_level_ == 0) {
    align_due_ = false;
    realign();
  }
}

namespace {

// The form a windowed control lies on (the control itself for a form); nil without one.
TWinControl* formOf(TWinControl* control) {
  for (TWinControl* c = control; c; c = c->parent())
    if (c->isForm()) return c;
  return nullptr;
}

// The form that sees a control's keys before the control does (its KeyPreview is set).
TWinControl* previewForm(TWinControl* c) {
  // KeyPreview is read as a kept property defaulting to 0. A form never previews its own keys.
  TWinControl* form = formOf(c);
  return form && form != c && keptOrdinal(*form, "KeyPreview", 0) ? form : nullptr;
}

// The character the platform passes for a key press: Ctrl+letter gives 1..26, Return 13,
// Escape 27, Backspace 8; 0 for a key without one.
char keyPressChar(const QKeyEvent* ke) {
  // Example: Ctrl+C gives 3. Tab gives 9 through its text. A single non-ASCII character gives 0,
  // so no OnKeyPress sees it.
  int k = ke->key();
  if ((ke->modifiers() & Qt::ControlModifier) && k >= Qt::Key_A && k <= Qt::Key_Z)
    return static_cast<char>(k - Qt::Key_A + 1);
  if (k == Qt::Key_Return || k == Qt::Key_Enter) return 13;
  if (k == Qt::Key_Escape) return 27;
  if (k == Qt::Key_Backspace) return 8;
  if (ke->text().size() == 1 && ke->text()[0].unicode() < 128) return static_cast<char>(ke->text()[0].unicode());
  return 0;
}

// The control that is being handed a character a key-press handler put in place of the
// typed one; its handlers have seen that key already.
const TWinControl* g_replacing_key_of = nullptr;

// The key press that types ch: the inverse of keyPressChar (a character of code page 932
// for codes from 128).
QKeyEvent replacementKey(char ch) {
  // Codes 8, 9, 13 and 27 map to their keys, and other codes below 27 become Ctrl+letter (3
  // becomes Ctrl+C). Printable ASCII keeps its character, with the upper-case letter as the key.
  // Codes from 128 are converted from code page 932 as a single byte and sent with Key_unknown.
  const auto code = static_cast<unsigned char>(ch);
  switch (code) {
    case 8: return QKeyEvent(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QString(QChar(8)));
    case 9: return QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QString(QChar(9)));
    case 13: return QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(QChar(13)));
    case 27: return QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
    default: break;
  }
  if (code < 27) return QKeyEvent(QEvent::KeyPress, Qt::Key_A + code - 1, Qt::ControlModifier, QString(QChar(code)));
  const QString text = code < 128 ? QString(QChar(code)) : qs(kestrin::cp932_to_utf8(std::string(1, ch)));
  const int key = code < 128 ? static_cast<int>(QChar(code).toUpper().unicode()) : static_cast<int>(Qt::Key_unknown);
  return QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text);
}

}  // namespace

void TWinControl::typeReplacedKey(char ch) {
  // Sent straight to the widget. g_replacing_key_of lets keyEvent pass the replacement through
  // without running the handlers again. The previous value is restored afterwards, so a
  // replacement made inside another control's replacement still works.
  QKeyEvent replaced = replacementKey(ch);
  const TWinControl* outer = g_replacing_key_of;
  g_replacing_key_of = this;
  QCoreApplication::sendEvent(widget(), &replaced);
  g_replacing_key_of = outer;
}

// The key events of the control: a previewing form's handlers run first, and each handler
// may swallow the key by zeroing it.
bool TWinControl::keyEvent(QEvent* event) {
  // The replacement typed by typeReplacedKey goes to the widget untouched.
  if (g_replacing_key_of == this) return false;
  auto* ke = static_cast<QKeyEvent*>(event);
  TShiftState shift = shiftState(ke->modifiers(), Qt::NoButton);
  // Keys that map to 0 skip both the key-down and key-up handlers.
  int key = virtualKey(ke->key());
  TWinControl* preview = previewForm(this);
  std::weak_ptr<char> alive(alive_);
  if (event->type() == QEvent::KeyRelease) {
    if (key && preview && preview->OnKeyUp) {
      fire(preview->OnKeyUp, preview, key, shift);
      // Zeroing the key in the form's handler keeps both the control's handler and the widget from
      // seeing it.
      if (key == 0 || alive.expired()) return true;
    }
    if (key && OnKeyUp) {
      fire(OnKeyUp, this, key, shift);
      // For a release, the widget still sees it unless the handler zeroed the key.
      return key == 0;
    }
    return false;
  }
  if (key && preview && preview->OnKeyDown) {
    fire(preview->OnKeyDown, preview, key, shift);
    if (key == 0 || alive.expired()) return true;
  }
  if (key && OnKeyDown) {
    fire(OnKeyDown, this, key, shift);
    if (key == 0 || alive.expired()) return true;  // the handler swallowed the key
  }
  constexpr int kVkF1 = 0x70;
  // F1 asks the form for help on this control; when the form gives some, the key goes no further.
  if (key == kVkF1)
    if (TWinControl* form = formOf(this); form && form->helpFor(this)) return true;
  // The typed character is kept so a replacement by a handler can be noticed below.
  const char typed = keyPressChar(ke);
  char ch = typed;
  if (ch && preview && preview->OnKeyPress) {
    fire(preview->OnKeyPress, preview, ch);
    if (ch == 0 || alive.expired()) return true;
  }
  if (ch && OnKeyPress) {
    fire(OnKeyPress, this, ch);
    if (ch == 0 || alive.expired()) return true;
  }
  // A key held with Alt is a menu's accelerator or nothing: the control never types it.
  const Qt::KeyboardModifiers mods = ke->modifiers();
  if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier) && !ke->text().isEmpty() && ke->text()[0].isPrint())
    return true;
  // With an unchanged character, Qt delivers the original event to the widget.
  if (ch == typed) return false;
  // A handler put another character in place of the typed one: the control gets that one.
  typeReplacedKey(ch);
  return true;
}

bool TWinControl::handleEvent(QObject* target, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      // Key and focus events count only from the main widget; everything else goes to TControl's
      // handling.
      if (target == widget()) return keyEvent(event);
      return false;
    case QEvent::FocusIn:
      // OnEnter and OnExit follow Qt's focus events, so they fire on every focus change the widget
      // gets.
      if (target == widget()) fire(OnEnter, this);
      return false;
    case QEvent::FocusOut:
      if (target == widget()) fire(OnExit, this);
      return false;
    default: return TControl::handleEvent(target, event);
  }
}

}  // namespace kgui
