// The flat push button: its bevel state machine, and its keys.
#include "app/panel_button.h"

#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

#include "platform/gui/form.h"

namespace kestrin::app {

using namespace kgui;

namespace {

// The dotted frame inside a button that has the focus; mouse presses go through it.
class FocusMark : public QWidget {
public:
  explicit FocusMark(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
};

constexpr int kFocusInset = 4;

}  // namespace

TPanelButton::TPanelButton(TComponent* owner) : TPanel(owner), focus_mark_(new FocusMark(widget())) {
  widget()->setFocusPolicy(Qt::StrongFocus);
}

bool TPanelButton::handleEvent(QObject* target, QEvent* event) {
  if (target != widget()) return TPanel::handleEvent(target, event);
  switch (event->type()) {
    case QEvent::KeyPress: {
      const auto* ke = static_cast<QKeyEvent*>(event);
      const bool press = ke->key() == Qt::Key_Space || ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
      if (press && !(ke->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
        click();
        return true;
      }
      break;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut: focus_mark_->setVisible(event->type() == QEvent::FocusIn); break;
    case QEvent::Resize:
      focus_mark_->setGeometry(widget()->rect().adjusted(kFocusInset, kFocusInset, -kFocusInset, -kFocusInset));
      focus_mark_->raise();
      break;
    default: break;
  }
  return TPanel::handleEvent(target, event);
}

// Any mouse button lowers the bevel; only a left release over the button clicks (the
// panel's own handling).
void TPanelButton::mouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  setBevelOuter(bvLowered);
  Pressed = true;
  TPanel::mouseDown(button, shift, x, y);
}

void TPanelButton::mouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  setBevelOuter(bvRaised);
  Pressed = false;
  TPanel::mouseUp(button, shift, x, y);
}

// A point on the right or bottom edge (x = Width, y = Height) still counts as inside.
void TPanelButton::mouseMove(TShiftState shift, int x, int y) {
  const bool outside = x < 0 || y < 0 || x > width() || y > height();
  if (outside) {
    if (bevelOuter() == bvLowered) setBevelOuter(bvRaised);
  } else if (Pressed && bevelOuter() == bvRaised) {
    setBevelOuter(bvLowered);
  }
  TPanel::mouseMove(shift, x, y);
}

TPanelButton* make_panel_button(TWinControl* parent, const std::string& name, const std::string& caption,
                                int left, int top, int width, int height) {
  // The form owns its buttons, wherever they lie, so it finds them by name.
  TForm* form = parentForm(parent);
  auto* b = new TPanelButton(form ? static_cast<TComponent*>(form) : parent);
  b->setParent(parent);
  b->setName(name);
  b->setBounds(left, top, width, height);
  b->setBevelInner(bvRaised);
  b->setColor(0xD0D1D9);
  b->font()->setStyle(setOf({fsBold}));
  b->font()->setColor(0x804000);
  b->setCaption(caption);
  return b;
}

}  // namespace kestrin::app
