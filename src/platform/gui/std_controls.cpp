// Panels, group boxes, labels, edits, buttons, check boxes, radio buttons and radio groups.
#include "platform/gui/std_controls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>

#include "platform/classes/kept_props.h"
#include "platform/classes/property_builders.h"
#include "platform/gui/form.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/guard.h"
#include "platform/gui/qt_convert.h"
#include "platform/gui/text_input.h"

namespace kgui {

// The Qt property name read from a buddy widget to reach the TControl behind it.
extern const char* const kControlProperty;

static Qt::Alignment qtLabelAlignment(int a) {
  // This gives only the horizontal part; callers add the vertical one. Any value other than centre
  // or right-justify gives left.
  return a == taCenter ? Qt::AlignHCenter : a == taRightJustify ? Qt::AlignRight : Qt::AlignLeft;
}

namespace {

// A label's Layout: where its text sits from top to bottom.
Qt::Alignment qtLabelLayout(const TLabel& label) {
  // Layout is a kept property, read as tlTop when it was never set.
  const int64_t layout = keptOrdinal(label, "Layout", tlTop);
  return layout == tlCenter ? Qt::AlignVCenter : layout == tlBottom ? Qt::AlignBottom : Qt::AlignTop;
}

// FocusControl: the label's buddy, which its accelerator key focuses.
PropertyInfo focusControlProp() {
  PropertyInfo p;
  p.name = "FocusControl";
  p.kind = PropKind::Class;
  p.get = [](const TPersistent& o) {
    // The buddy is held by the QLabel, not by TLabel, and the TControl is found through the
    // pointer stored on the buddy widget.
    const QWidget* buddy = static_cast<const QLabel*>(static_cast<const TLabel&>(o).widget())->buddy();
    const QVariant v = buddy ? buddy->property(kControlProperty) : QVariant();
    // A buddy without that property reads as no FocusControl.
    return PropValue(v.isValid() ? static_cast<TPersistent*>(static_cast<TControl*>(v.value<void*>())) : nullptr);
  };
  p.set = [](TPersistent& o, const PropValue& v) {
    auto* const* target = std::get_if<TPersistent*>(&v);
    // Only a windowed control can be a buddy; a null value clears the buddy.
    auto* control = target && *target ? dynamic_cast<TWinControl*>(*target) : nullptr;
    // A non-null value that is not a TWinControl is rejected.
    if (target && *target && !control) throw EPropertyError("Invalid property value");
    auto& label = static_cast<TLabel&>(o);
    static_cast<QLabel*>(label.widget())->setBuddy(control ? control->widget() : nullptr);
    label.setCaption(label.caption());  // the accelerator mark shows with a buddy only
  };
  return p;
}

// The check box of a check box or radio button left of its text (taRightJustify) or right
// of it (taLeftJustify).
void applyButtonAlignment(TPersistent& o, int64_t alignment) {
  // Right-to-left direction puts the check mark on the right, so taLeftJustify leaves the text on
  // the left.
  static_cast<TControl&>(o).widget()->setLayoutDirection(alignment == taLeftJustify ? Qt::RightToLeft
                                                                                    : Qt::LeftToRight);
}

PropertyInfo buttonAlignmentProp() {
  // Alignment is kept with taRightJustify as its default, and applyButtonAlignment is run with
  // each new value.
  return actingProp(keptProp("Alignment", PropKind::Enumeration, &alignmentType(), nullptr,
                             PropValue(int64_t{taRightJustify})),
                    applyButtonAlignment);
}

}  // namespace

// ---- TPanel ----

const ClassInfo& TPanel::staticClassInfo() {
  using T = TPanel;
  static const ClassInfo info(
      "TPanel", &TWinControl::staticClassInfo(),
      {ordProp<T, int>("Alignment", PropKind::Enumeration, &T::alignment, &T::setAlignment,
                       &alignmentType(), taCenter),
       ordProp<T, int>("BevelInner", PropKind::Enumeration, &T::bevelInner, &T::setBevelInner,
                       &bevelCutType(), bvNone),
       ordProp<T, int>("BevelOuter", PropKind::Enumeration, &T::bevelOuter, &T::setBevelOuter,
                       &bevelCutType(), bvRaised),
       ordProp<T, int>("BevelWidth", PropKind::Integer, &T::bevelWidth, &T::setBevelWidth,
                       nullptr, 1),
       captionProp(),
       keptProp("BorderStyle", PropKind::Enumeration, &formBorderStyleType(), nullptr, PropValue(int64_t{bsNone})),
       keptProp("FullRepaint", PropKind::Enumeration, &booleanType(), nullptr, PropValue(int64_t{1})),
       keptProp("ParentBackground", PropKind::Enumeration, &booleanType(), nullptr, PropValue(int64_t{1})),
       eventProp<TControl>("OnCanResize", &TControl::OnCanResize),
       eventProp<TControl>("OnConstrainedResize", &TControl::OnConstrainedResize), keptEventProp("OnEndDock"),
       keptEventProp("OnGetSiteInfo"), keptEventProp("OnUnDock")});
  return info;
}

TPanel::TPanel(TComponent* owner) : TWinControl(owner, new QFrame()) {
  // The caption is a child label under any child controls and transparent to the mouse, so clicks
  // reach the panel.
  label_ = new QLabel(widget());
  label_->setAttribute(Qt::WA_TransparentForMouseEvents);
  label_->lower();
  label_->show();
  click_on_release_ = true;
  setColor(clBtnFace);
  // applyBevel reads the default bevel fields, and setAlignment needs label_ to exist, so both
  // come after the label is built.
  applyBevel();
  setAlignment(taCenter);
  setBounds(0, 0, 185, 41);
}

void TPanel::applyBevel() {
  auto* f = static_cast<QFrame*>(widget());
  // Qt has one frame, so the outer bevel decides its look, and the inner one is used only when
  // there is no outer bevel.
  int cut = bevel_outer_ != bvNone ? bevel_outer_ : bevel_inner_;
  // bvSpace, like bvNone, draws no frame.
  if (cut == bvNone || cut == bvSpace) {
    f->setFrameStyle(QFrame::NoFrame);
    return;
  }
  f->setFrameStyle(QFrame::Panel | (cut == bvLowered ? QFrame::Sunken : QFrame::Raised));
  // With both bevels set the line is doubled: BevelWidth 2 with inner and outer bevels gives a
  // width of 4.
  f->setLineWidth(bevel_width_ * ((bevel_inner_ != bvNone && bevel_outer_ != bvNone) ? 2 : 1));
}

void TPanel::setBevelInner(int b) {
  bevel_inner_ = b;
  applyBevel();
}

void TPanel::setBevelOuter(int b) {
  bevel_outer_ = b;
  applyBevel();
}

void TPanel::setBevelWidth(int w) {
  // The width is at least 1.
  bevel_width_ = std::max(1, w);
  applyBevel();
}

void TPanel::setAlignment(int a) {
  alignment_ = a;
  // The caption is always centred vertically.
  label_->setAlignment(qtLabelAlignment(a) | Qt::AlignVCenter);
}

void TPanel::applyCaption() { label_->setText(qs(caption())); }

bool TPanel::handleEvent(QObject* target, QEvent* event) {
  if (target == widget() && event->type() == QEvent::Resize)
    label_->setGeometry(0, 0, width(), height());
  return TWinControl::handleEvent(target, event);
}

// ---- TGroupBox ----

const ClassInfo& TGroupBox::staticClassInfo() {
  static const ClassInfo info("TGroupBox", &TWinControl::staticClassInfo(),
                              {captionProp(), keptEventProp("OnEndDock"), keptEventProp("OnGetSiteInfo"),
                               keptEventProp("OnUnDock")});
  return info;
}

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner, new QGroupBox()) {
  click_on_release_ = true;
  setColor(clBtnFace);
  setBounds(0, 0, 185, 105);
}

void TGroupBox::applyCaption() { static_cast<QGroupBox*>(widget())->setTitle(qs(caption())); }

TRect TGroupBox::alignRect() const {
  // The caption strip is the font height plus 4 pixels, so a height of -11 gives 15; the other
  // sides keep a 2-pixel margin, and the rectangle never inverts on a small box.
  int caption_h = std::abs(font()->height()) + 4;
  return {2, caption_h, std::max(2, clientWidth() - 2), std::max(caption_h, clientHeight() - 2)};
}

// ---- TLabel ----

const ClassInfo& TLabel::staticClassInfo() {
  using T = TLabel;
  static const ClassInfo info(
      "TLabel", &TControl::staticClassInfo(),
      {ordProp<T, int>("Alignment", PropKind::Enumeration, &T::alignment, &T::setAlignment,
                       &alignmentType(), taLeftJustify),
       boolProp<T>("AutoSize", &T::autoSize, &T::setAutoSize, true), captionProp(), focusControlProp(),
       actingProp(keptProp("Layout", PropKind::Enumeration, &textLayoutType()),
                  [](TPersistent& o, int64_t) {
                    auto& label = static_cast<TLabel&>(o);
                    // Re-applying Alignment picks up the new Layout, since setAlignment combines
                    // both.
                    label.setAlignment(label.alignment());
                  }),
       actingProp(keptProp("ShowAccelChar", PropKind::Enumeration, &booleanType(), nullptr, PropValue(int64_t{1})),
                  [](TPersistent& o, int64_t) {
                    auto& label = static_cast<TLabel&>(o);
                    // Setting the caption again re-runs applyCaption, which reads ShowAccelChar.
                    label.setCaption(label.caption());
                  }),
       keptProp("Transparent", PropKind::Enumeration, &booleanType()),
       boolProp<T>("WordWrap", &T::wordWrap, &T::setWordWrap, false), keptEventProp("OnEndDock")});
  return info;
}

TLabel::TLabel(TComponent* owner) : TControl(owner, new QLabel()) {
  click_on_release_ = true;
  label()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setBounds(0, 0, 65, 13);
}

QLabel* TLabel::label() const { return static_cast<QLabel*>(widget()); }

void TLabel::adjustSize() {
  // A word-wrapped label or one without AutoSize keeps its bounds; otherwise it takes Qt's size
  // hint for its text and font.
  if (!auto_size_ || word_wrap_) return;
  QSize s = label()->sizeHint();
  setBounds(left(), top(), s.width(), s.height());
}

void TLabel::setAutoSize(bool a) {
  auto_size_ = a;
  adjustSize();
}

void TLabel::setAlignment(int a) {
  alignment_ = a;
  // Alignment and Layout are combined only here, so a change to either must go through this call.
  label()->setAlignment(qtLabelAlignment(a) | qtLabelLayout(*this));
}

void TLabel::setWordWrap(bool w) {
  word_wrap_ = w;
  label()->setWordWrap(w);
}

void TLabel::applyCaption() {
  // A label shows "&x" as an accelerator mark ("&&" is one ampersand), which with a
  // FocusControl focuses it; ShowAccelChar = False shows every "&" as it is.
  QString text = qs(caption());
  const bool accel = keptOrdinal(*this, "ShowAccelChar", 1) != 0;
  // With a buddy, Qt itself shows "&x" as a mark, so ShowAccelChar = False doubles every "&" to
  // show it as it is.
  if (label()->buddy()) label()->setText(accel ? text : text.replace('&', "&&"));
  else label()->setText(accel ? text.replace("&&", "\x01").remove('&').replace('\x01', '&') : text);
  // The text changed, so its size is measured again.
  adjustSize();
}

void TLabel::applyFont() {
  TControl::applyFont();
  // A new font changes the text's size, so auto-sizing runs again.
  adjustSize();
}

// ---- TEdit ----

const ClassInfo& TEdit::staticClassInfo() {
  using T = TEdit;
  static const ClassInfo info(
      "TEdit", &TWinControl::staticClassInfo(),
      {keptProp("AutoSelect", PropKind::Enumeration, &booleanType(), nullptr, PropValue(int64_t{1})),
       keptProp("AutoSize", PropKind::Enumeration, &booleanType(), nullptr, PropValue(int64_t{1})),
       ordProp<T, int>("BorderStyle", PropKind::Enumeration, &T::borderStyle, &T::setBorderStyle,
                       &formBorderStyleType(), bsSingle),
       actingProp(keptProp("CharCase", PropKind::Enumeration, &editCharCaseType()),
                  [](TPersistent& o, int64_t c) {
                    // CharCase is applied to the line edit through setEditCase.
                    setEditCase(static_cast<QLineEdit*>(static_cast<TEdit&>(o).widget()), static_cast<int>(c));
                  }),
       keptProp("HideSelection", PropKind::Enumeration, &booleanType(), nullptr, PropValue(int64_t{1})),
       imeModeProp(), imeNameProp(),
       ordProp<T, int>("MaxLength", PropKind::Integer, &T::maxLength, &T::setMaxLength, nullptr, 0),
       keptProp("OEMConvert", PropKind::Enumeration, &booleanType()),
       ordProp<T, int>("PasswordChar", PropKind::Char, &T::passwordChar, &T::setPasswordChar,
                       nullptr, 0),
       boolProp<T>("ReadOnly", &T::readOnly, &T::setReadOnly, false),
       strProp<T>("Text", &T::text, &T::setText), eventProp<T>("OnChange", &T::OnChange),
       keptEventProp("OnEndDock")});
  return info;
}

TEdit::TEdit(TComponent* owner) : TWinControl(owner, new QLineEdit()) {
  auto* e = static_cast<QLineEdit*>(widget());
  // No validator: one would swallow Return before OnKeyDown sees it.
  QObject::connect(e, &QLineEdit::textChanged, [this] { fire(OnChange, this); });
  setColor(clWindow);
  setBounds(0, 0, 121, 21);
}

// The text lives only in the QLineEdit; TEdit keeps no copy.
std::string TEdit::text() const { return ss(static_cast<QLineEdit*>(widget())->text()); }
// Text set by code puts the caret before its first character, so a long number shows its
// start, as the platform's edits do.
void TEdit::setText(const std::string& text) {
  auto* e = static_cast<QLineEdit*>(widget());
  e->setText(qs(text));
  e->setCursorPosition(0);
}
bool TEdit::readOnly() const { return static_cast<QLineEdit*>(widget())->isReadOnly(); }
void TEdit::setReadOnly(bool r) { static_cast<QLineEdit*>(widget())->setReadOnly(r); }
void TEdit::selectAll() { static_cast<QLineEdit*>(widget())->selectAll(); }

void TEdit::setMaxLength(int n) {
  max_length_ = std::max(0, n);
  // MaxLength 0 means no limit, which the line edit is given as 32767, Qt's own default maximum.
  static_cast<QLineEdit*>(widget())->setMaxLength(max_length_ > 0 ? max_length_ : 32767);
}

namespace {

// Draws a line edit's hidden text with a given character in place of the style's own.
class PasswordStyle : public QProxyStyle {
public:
  // Parented to the edit, so Qt deletes the style with it.
  PasswordStyle(char32_t mask, QObject* owner) : mask_(mask) { setParent(owner); }
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* ret) const override {
    // Qt asks this hint for the mask character; the code point is returned as the int.
    if (hint == SH_LineEdit_PasswordCharacter) return static_cast<int>(mask_);
    return QProxyStyle::styleHint(hint, option, widget, ret);
  }

private:
  char32_t mask_;
};

}  // namespace

void TEdit::setPasswordChar(int c) {
  password_char_ = c;
  auto* e = static_cast<QLineEdit*>(widget());
  // Any non-zero character masks the text with that character.
  e->setEchoMode(c ? QLineEdit::Password : QLineEdit::Normal);
  if (c) e->setStyle(new PasswordStyle(static_cast<char32_t>(c), e));
}

void TEdit::setBorderStyle(int s) {
  border_style_ = s;
  // Only bsNone removes the frame.
  static_cast<QLineEdit*>(widget())->setFrame(s != bsNone);
}

void TEdit::applyColor() {
  QPalette pal = widget()->palette();
  // Base is the colour of the text area, so Color fills the field where the text is typed.
  pal.setColor(QPalette::Base, toQColor(color()));
  widget()->setPalette(pal);
}

// ---- TButton ----

const ClassInfo& TButton::staticClassInfo() {
  using T = TButton;
  static const ClassInfo info(
      "TButton", &TWinControl::staticClassInfo(),
      {actionProp(), boolProp<T>("Cancel", &T::cancel, &T::setCancel, false), captionProp(),
       boolProp<T>("Default", &T::isDefault, &T::setDefault, false),
       ordProp<T, int>("ModalResult", PropKind::Integer, &T::modalResult, &T::setModalResult,
                       nullptr, 0),
       // Kept only: a push button's caption stays on one line.
       keptProp("WordWrap", PropKind::Enumeration, &booleanType()), keptEventProp("OnEndDock")});
  return info;
}

TButton::TButton(TComponent* owner) : TWinControl(owner, new QPushButton()) {
  auto* b = static_cast<QPushButton*>(widget());
  // Not auto-default, so having focus does not make it the Return button; only Default does.
  b->setAutoDefault(false);
  // Clicks from Qt go through click(), so ModalResult applies to mouse and keyboard presses alike.
  QObject::connect(b, &QPushButton::clicked, [this] { click(); });
  setBounds(0, 0, 75, 25);
}

void TButton::setDefault(bool d) {
  default_ = d;
  static_cast<QPushButton*>(widget())->setDefault(d);
}

void TButton::applyCaption() { static_cast<QPushButton*>(widget())->setText(qs(caption())); }

void TButton::click() {
  // A non-zero ModalResult is handed to the form before OnClick runs.
  if (modal_result_ != mrNone)
    if (TForm* form = parentForm(this)) form->setModalResult(modal_result_);
  TWinControl::click();
}

// ---- TCheckBox ----

const ClassInfo& TCheckBox::staticClassInfo() {
  using T = TCheckBox;
  static const ClassInfo info(
      "TCheckBox", &TWinControl::staticClassInfo(),
      {actionProp(), buttonAlignmentProp(), boolProp<T>("AllowGrayed", &T::allowGrayed, &T::setAllowGrayed, false),
       captionProp(), boolProp<T>("Checked", &T::checked, &T::setChecked, false),
       ordProp<T, int>("State", PropKind::Enumeration, &T::state, &T::setState,
                       &checkBoxStateType(), cbUnchecked),
       keptEventProp("OnEndDock")});
  return info;
}

TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner, new QCheckBox()) {
  // Any state change, including one made by setState, runs click.
  QObject::connect(static_cast<QCheckBox*>(widget()), &QCheckBox::stateChanged,
                   [this] { click(); });
  setBounds(0, 0, 97, 17);
}

int TCheckBox::state() const {
  switch (static_cast<QCheckBox*>(widget())->checkState()) {
    case Qt::Checked: return cbChecked;
    // Grayed is Qt's partially checked state.
    case Qt::PartiallyChecked: return cbGrayed;
    default: return cbUnchecked;
  }
}

void TCheckBox::setState(int s) {
  static_cast<QCheckBox*>(widget())->setCheckState(
      s == cbChecked ? Qt::Checked : s == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
}

// AllowGrayed is Qt's tristate flag itself; nothing is stored on the TCheckBox.
bool TCheckBox::allowGrayed() const { return static_cast<QCheckBox*>(widget())->isTristate(); }
void TCheckBox::setAllowGrayed(bool a) { static_cast<QCheckBox*>(widget())->setTristate(a); }
void TCheckBox::applyCaption() { static_cast<QCheckBox*>(widget())->setText(qs(caption())); }

// ---- TRadioButton ----

const ClassInfo& TRadioButton::staticClassInfo() {
  using T = TRadioButton;
  static const ClassInfo info("TRadioButton", &TWinControl::staticClassInfo(),
                              {actionProp(), buttonAlignmentProp(), captionProp(),
                               boolProp<T>("Checked", &T::checked, &T::setChecked, false),
                               keptEventProp("OnEndDock")});
  return info;
}

TRadioButton::TRadioButton(TComponent* owner) : TWinControl(owner, new QRadioButton()) {
  // toggled is emitted for the button turning off as well as on; only the one turning on clicks.
  QObject::connect(static_cast<QRadioButton*>(widget()), &QRadioButton::toggled, [this](bool on) {
    if (on) click();
  });
  setBounds(0, 0, 113, 17);
}

// Checked is read from the widget; the TRadioButton keeps no copy.
bool TRadioButton::checked() const { return static_cast<QRadioButton*>(widget())->isChecked(); }

void TRadioButton::setChecked(bool c) {
  auto* r = static_cast<QRadioButton*>(widget());
  if (c) {
    r->setChecked(true);
    return;
  }
  // Qt will not uncheck the checked button of an exclusive group; the platform does.
  r->setAutoExclusive(false);
  r->setChecked(false);
  // Exclusivity is restored at once, so the user's clicks still switch between sibling buttons.
  r->setAutoExclusive(true);
}

void TRadioButton::applyCaption() { static_cast<QRadioButton*>(widget())->setText(qs(caption())); }

// ---- TRadioGroup ----

const ClassInfo& TRadioGroup::staticClassInfo() {
  using T = TRadioGroup;
  static const ClassInfo info(
      "TRadioGroup", &TWinControl::staticClassInfo(),
      {captionProp(),
       ordProp<T, int>("Columns", PropKind::Integer, &T::columns, &T::setColumns, nullptr, 1),
       ordProp<T, int>("ItemIndex", PropKind::Integer, &T::itemIndex, &T::setItemIndex, nullptr, -1),
       classProp<T, TStrings>("Items", &T::items), keptEventProp("OnEndDock")});
  return info;
}

// group_ is parented to the box widget, so Qt deletes it with the box.
TRadioGroup::TRadioGroup(TComponent* owner)
    : TWinControl(owner, new QGroupBox()), items_(std::make_unique<TStringList>()),
      group_(new QButtonGroup(widget())) {
  // Any edit of Items re-creates the buttons.
  items_->OnChange = [this](TStringList*) { rebuild(); };
  QObject::connect(group_, &QButtonGroup::idToggled,
                   [this](int id, bool on) { buttonToggled(id, on); });
  setColor(clBtnFace);
  setBounds(0, 0, 185, 105);
}

// Detached first, so a change to items_ during destruction never reaches rebuild.
TRadioGroup::~TRadioGroup() { items_->OnChange = nullptr; }

void TRadioGroup::rebuild() {
  // updating_ keeps the checking below from counting as a user's choice.
  updating_ = true;
  // Button ids are item indices: button i shows item i.
  for (QAbstractButton* b : group_->buttons()) delete b;
  for (int i = 0; i < items_->count(); ++i) {
    auto* b = new QRadioButton(qs(items_->get(i)), widget());
    group_->addButton(b, i);
    b->show();
  }
  // An index past the end of the new list becomes -1; one still in range is checked again on the
  // new buttons.
  if (item_index_ >= items_->count()) item_index_ = -1;
  if (item_index_ >= 0) group_->button(item_index_)->setChecked(true);
  updating_ = false;
  // Layout runs after updating_ is cleared.
  arrange();
}

void TRadioGroup::arrange() {
  int n = items_->count();
  if (n == 0) return;
  int cols = std::max(1, columns_);
  // Items fill columns from top to bottom: 5 items in 2 columns give 3 rows, with item 3 at column
  // 1, row 0.
  int rows = (n + cols - 1) / cols;
  // The area starts below the caption, at font height plus 6, with margins of 8 at the sides and 4
  // at the bottom.
  TRect r{8, std::abs(font()->height()) + 6, width() - 8, height() - 4};
  int col_w = std::max(1, r.width() / cols);
  int row_h = std::max(1, r.height() / rows);
  for (int i = 0; i < n; ++i) {
    QAbstractButton* b = group_->button(i);
    // Each button is at most 20 pixels high, even in tall rows.
    b->setGeometry(r.left + (i / rows) * col_w, r.top + (i % rows) * row_h, col_w, std::min(row_h, 20));
  }
}

void TRadioGroup::setColumns(int c) {
  // There is at least one column.
  columns_ = std::max(1, c);
  arrange();
}

void TRadioGroup::setItemIndex(int index) {
  // While loading, the index is held for loaded(), since Items may not yet hold enough entries.
  if (loading()) {
    pending_index_ = index;
    return;
  }
  // Out-of-range values are clamped, so 99 selects the last item and -5 clears the choice.
  index = std::clamp(index, -1, items_->count() - 1);
  // Choosing the current index does nothing and fires no OnClick.
  if (index == item_index_) return;
  if (index < 0) {
    updating_ = true;
    // An exclusive group will not uncheck its checked button, so exclusivity is lifted for the
    // clear.
    group_->setExclusive(false);
    for (QAbstractButton* b : group_->buttons()) b->setChecked(false);
    group_->setExclusive(true);
    updating_ = false;
    item_index_ = -1;
    return;
  }
  group_->button(index)->setChecked(true);  // runs OnClick through buttonToggled
}

void TRadioGroup::loaded() {
  TWinControl::loaded();
  // The held index is applied once loading has finished, then dropped.
  if (pending_index_) setItemIndex(*pending_index_);
  pending_index_.reset();
}

void TRadioGroup::buttonToggled(int index, bool on) {
  // Only a button turning on counts, and only outside rebuild and clearing; item_index_ is set
  // before OnClick runs, so the handler sees the new choice.
  if (!on || updating_) return;
  item_index_ = index;
  click();
}

void TRadioGroup::applyCaption() { static_cast<QGroupBox*>(widget())->setTitle(qs(caption())); }

bool TRadioGroup::handleEvent(QObject* target, QEvent* event) {
  // The buttons are placed at fixed positions, so a resize runs the layout again.
  if (target == widget() && event->type() == QEvent::Resize) arrange();
  return TWinControl::handleEvent(target, event);
}

}  // namespace kgui
