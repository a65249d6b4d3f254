// TComboBox, TListBox, TMemo, TScrollBar, TProgressBar and TSpinEdit over QComboBox,
// QListWidget, QPlainTextEdit, QScrollBar, QProgressBar and QSpinBox.
#include "platform/gui/list_controls.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPaintEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextDocument>
#include <QValidator>

#include "platform/classes/kept_props.h"
#include "platform/classes/property_builders.h"
#include "platform/gui/guard.h"
#include "platform/gui/qt_convert.h"
#include "platform/gui/text_input.h"

namespace kgui {

// Sets the Base role, the colour that item views and text fields fill their text area with, so
// Color reaches the text area rather than the frame.
static void setBase(QWidget* w, TColor c) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::Base, toQColor(c));
  w->setPalette(pal);
}

namespace {

// The place of a line added to a sorted list: after the lines that sort before it or
// equal it, in the platform's text order without case (a binary search, as lines inserted
// at a place of the caller's choosing may break the order).
int sortedIndex(int count, const std::function<std::string(int)>& text, const std::string& s) {
  // Upper-bound binary search: it finds the first line that sorts after s. Example: with lines
  // "a","B","b","c" and s = "b", "B" and "b" both compare equal without case, so the result is 3,
  // after both.
  int low = 0, high = count;
  while (low < high) {
    const int mid = low + (high - low) / 2;
    if (compareText(text(mid), s) > 0) high = mid;
    else low = mid + 1;
  }
  return low;
}

// The order a list takes when Sorted is set: that text order, equal lines as they were.
std::vector<int> sortedOrder(int count, const std::function<std::string(int)>& text) {
  // The keys are read once up front, so the comparator never calls back into the widget.
  std::vector<std::string> keys;
  std::vector<int> order;
  for (int i = 0; i < count; ++i) {
    keys.push_back(text(i));
    order.push_back(i);
  }
  // stable_sort keeps lines that are equal without case in their earlier order. The result lists
  // the old indexes in their new order: texts "b","a","c" give {1,0,2}.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return compareText(keys[static_cast<size_t>(a)], keys[static_cast<size_t>(b)]) < 0;
  });
  return order;
}

// Sorted is a kept property, read from its stored value with 0 as the default, so a list stays
// unsorted until a description or code sets it.
bool keptSorted(const TPersistent& o) { return keptOrdinal(o, "Sorted", 0) != 0; }

}  // namespace

// ---- TComboBox ----

namespace {

// A combo box that tells its control before its list opens and when the user changes the
// text of its edit part.
class ComboWidget : public QComboBox {
public:
  std::function<void()> before_popup;
  std::function<void()> typed;
  // OnDropDown runs before the list opens, so a handler can still fill in the items the list will
  // show.
  void showPopup() override {
    if (before_popup) before_popup();
    QComboBox::showPopup();
  }
  // Listens to the edit part the combo box has now (a change of style makes a new one);
  // textEdited is the user's change only, never one made by code.
  void watchEditPart() {
    QLineEdit* edit = lineEdit();
    // There is nothing to do when the box has no edit part (a non-editable style) or when this
    // edit part is already connected, so repeated setStyle calls never connect twice.
    if (!edit || edit == watched_) return;
    watched_ = edit;
    QObject::connect(edit, &QLineEdit::textEdited, this, [this] {
      if (typed) typed();
    });
  }

private:
  // Held as a QPointer, which reads null once the watched edit part is deleted.
  QPointer<QLineEdit> watched_;
};

ComboWidget* comboWidget(const TComboBox& c) { return static_cast<ComboWidget*>(c.widget()); }

}  // namespace

const ClassInfo& TComboBox::staticClassInfo() {
  using T = TComboBox;
  static const ClassInfo info(
      "TComboBox", &TWinControl::staticClassInfo(),
      {ordProp<T, int>("DropDownCount", PropKind::Integer, &T::dropDownCount,
                       &T::setDropDownCount, nullptr, 8),
       ordProp<T, int>("ItemIndex", PropKind::Integer, &T::itemIndex, &T::setItemIndex, nullptr, -1),
       classProp<T, TStrings>("Items", &T::items),
       ordProp<T, int>("Style", PropKind::Enumeration, &T::style, &T::setStyle,
                       &comboBoxStyleType(), csDropDown),
       ordProp<T, int>("CharCase", PropKind::Enumeration, &T::charCase, &T::setCharCase,
                       &editCharCaseType(), ecNormal),
       imeModeProp(), imeNameProp(), keptProp("ItemHeight", PropKind::Integer, nullptr, nullptr, PropValue(int64_t{13})),
       // The longest text the user may type; 0 for no limit.
       actingProp(keptProp("MaxLength", PropKind::Integer),
                  [](TPersistent& o, int64_t) { static_cast<T&>(o).applyEditLimits(); }),
       actingProp(keptProp("Sorted", PropKind::Enumeration, &booleanType()),
                  [](TPersistent& o, int64_t sorted) {
                    if (sorted) static_cast<T&>(o).sortItems();
                  }),
       strProp<T>("Text", &T::text, &T::setText),
       // Kept only: the edit completes typed text from the items as Qt's combo boxes do.
       keptProp("AutoComplete", PropKind::Enumeration, &booleanType(), nullptr, PropValue(int64_t{1})),
       eventProp<T>("OnChange", &T::OnChange),
       eventProp<T>("OnDropDown", &T::OnDropDown), keptEventProp("OnEndDock")});
  return info;
}

TComboBox::TComboBox(TComponent* owner) : TWinControl(owner, new ComboWidget()) {
  ComboWidget* cb = comboWidget(*this);
  cb->before_popup = [this] { fire(OnDropDown, this); };
  // The user's typing changes the text, as choosing an item does.
  cb->typed = [this] { fire(OnChange, this); };
  // The items live only in the QComboBox and are reached through these callbacks; insertion goes
  // through insertItem so that the choice and the edit text survive it.
  items_ = std::make_unique<TCallbackStrings>(
      "TComboBoxStrings",
      TCallbackStrings::Ops{[cb] { return cb->count(); },
                            [cb](int i) { return ss(cb->itemText(i)); },
                            [cb](int i, const std::string& s) { cb->setItemText(i, qs(s)); },
                            [this](int i, const std::string& s) { insertItem(i, s); },
                            [cb](int i) { cb->removeItem(i); }, [cb] { cb->clear(); },
                            [this, cb](const std::string& s) {
                              // Picks where an added line goes: at the end of an unsorted list,
                              // otherwise at its sorted place.
                              if (!keptSorted(*this)) return cb->count();
                              return sortedIndex(cb->count(), [cb](int i) { return ss(cb->itemText(i)); }, s);
                            }});
  // Return in the edit part adds no item: only code changes the items.
  cb->setInsertPolicy(QComboBox::NoInsert);
  // activated is the user's choice only; code changes of the index stay silent.
  QObject::connect(cb, &QComboBox::activated, [this] { fire(OnChange, this); });
  setColor(clWindow);
  // csDropDown is editable, so an edit part exists from the start and takes the character case and
  // the length limit.
  setStyle(csDropDown);
  setDropDownCount(8);
  setBounds(0, 0, 145, 21);
}

// The value is -1 when no item is chosen.
int TComboBox::itemIndex() const { return static_cast<QComboBox*>(widget())->currentIndex(); }

// A new item changes neither the choice nor the text: a combo box with no item chosen keeps
// none (QComboBox would choose the first item of an empty list) and its edit part keeps
// what it shows.
void TComboBox::insertItem(int index, const std::string& s) {
  auto* cb = static_cast<QComboBox*>(widget());
  // Records whether nothing was chosen and what the edit part showed, because
  // QComboBox::insertItem may select the new item.
  const bool none = cb->currentIndex() < 0;
  const QString text = cb->currentText();
  cb->insertItem(index, qs(s));
  // State is restored only when nothing was chosen before and the insert made a choice. Example:
  // an empty editable box showing "abc" selects index 0 when "x" is inserted; the index goes back
  // to -1 and the edit text back to "abc".
  if (!none || cb->currentIndex() < 0) return;
  cb->setCurrentIndex(-1);
  if (cb->isEditable()) cb->setEditText(text);
}

void TComboBox::setItemIndex(int index) {
  // While a description is read the items may not be there yet, so the index is kept and applied
  // in loaded().
  if (loading()) {
    pending_index_ = index;
    return;
  }
  auto* cb = static_cast<QComboBox*>(widget());
  // An out-of-range index, such as 5 in a list of 3, clears the choice rather than being passed
  // on.
  cb->setCurrentIndex(index >= 0 && index < cb->count() ? index : -1);
}

void TComboBox::loaded() {
  // The index is applied before the text, so a Text read from the description has the last word.
  TWinControl::loaded();
  if (pending_index_) setItemIndex(*pending_index_);
  pending_index_.reset();
  if (pending_text_) setText(*pending_text_);
  pending_text_.reset();
}

// The edit part's text, or for a list without one the item of that text (none when no item
// has it); a description's text waits until its items are there.
void TComboBox::setText(const std::string& text) {
  if (loading()) {
    pending_text_ = text;
    return;
  }
  auto* cb = static_cast<QComboBox*>(widget());
  // An editable box shows the text as given. Otherwise findText with MatchFixedString matches
  // without case and returns -1 when no item matches, which clears the choice.
  if (cb->isEditable()) cb->setEditText(qs(text));
  else cb->setCurrentIndex(cb->findText(qs(text), Qt::MatchFixedString));
}

void TComboBox::applyEditLimits() {
  QLineEdit* edit = static_cast<QComboBox*>(widget())->lineEdit();
  if (!edit) return;
  // A value of 0, a negative value, or any value from 32767 up gives 32767, QLineEdit's own
  // maximum. Example: 50 stays 50, and 100000 becomes 32767.
  const int64_t max_length = keptOrdinal(*this, "MaxLength", 0);
  edit->setMaxLength(max_length > 0 && max_length < 32767 ? static_cast<int>(max_length) : 32767);
}

// Puts the items in the sorted order, the current item staying current.
void TComboBox::sortItems() {
  auto* cb = static_cast<QComboBox*>(widget());
  // The edit text is saved first, because setting the current index below replaces it with the
  // chosen item's text.
  const QString edit_text = cb->currentText();
  const int current = cb->currentIndex();
  QStringList texts;
  for (int i = 0; i < cb->count(); ++i) texts << cb->itemText(i);
  // texts is a copy, so rewriting the items below cannot change the keys partway through.
  const std::vector<int> order = sortedOrder(cb->count(), [&](int i) { return ss(texts[i]); });
  int new_current = -1;
  for (size_t i = 0; i < order.size(); ++i) {
    // Only the texts are moved; any other data an item carries stays at its old index.
    cb->setItemText(static_cast<int>(i), texts[order[i]]);
    // Follows the old current item to its new place. Example: with texts "b","a" and current 0,
    // order is {1,0}, so new_current becomes 1.
    if (order[i] == current) new_current = static_cast<int>(i);
  }
  cb->setCurrentIndex(new_current);
  if (cb->isEditable()) cb->setEditText(edit_text);
}

std::string TComboBox::text() const { return ss(static_cast<QComboBox*>(widget())->currentText()); }

void TComboBox::setStyle(int style) {
  style_ = style;
  // csDropDown and csSimple are editable; the other styles have no edit part, and for them
  // lineEdit() is null.
  static_cast<QComboBox*>(widget())->setEditable(style == csDropDown || style == csSimple);
  comboWidget(*this)->watchEditPart();
  setCharCase(char_case_);  // a new edit part takes the case and the length limit too
  applyEditLimits();
}

void TComboBox::setCharCase(int c) {
  // The value is clamped to the range ecNormal..ecLowerCase. It is stored even when there is no
  // edit part, so a later editable style picks it up.
  char_case_ = std::clamp(c, static_cast<int>(ecNormal), static_cast<int>(ecLowerCase));
  if (QLineEdit* edit = static_cast<QComboBox*>(widget())->lineEdit()) setEditCase(edit, char_case_);
}

bool TComboBox::droppedDown() const {
  auto* cb = static_cast<QComboBox*>(widget());
  // The list counts as open when its popup view exists and is visible.
  return cb->view() && cb->view()->isVisible();
}

void TComboBox::setDroppedDown(bool d) {
  auto* cb = static_cast<QComboBox*>(widget());
  // A request for the state already in place is ignored, so showPopup (and with it OnDropDown)
  // runs only on a real change.
  if (d == droppedDown()) return;
  d ? cb->showPopup() : cb->hidePopup();
}

int TComboBox::dropDownCount() const { return static_cast<QComboBox*>(widget())->maxVisibleItems(); }
// At least one row is shown: 0 or a negative count becomes 1.
void TComboBox::setDropDownCount(int n) { static_cast<QComboBox*>(widget())->setMaxVisibleItems(std::max(1, n)); }
void TComboBox::applyColor() { setBase(widget(), color()); }

// ---- TListBox ----

const ClassInfo& TListBox::staticClassInfo() {
  using T = TListBox;
  static const ClassInfo info(
      "TListBox", &TWinControl::staticClassInfo(),
      {keptProp("ItemHeight", PropKind::Integer, nullptr, nullptr, PropValue(int64_t{13})),
       ordProp<T, int>("ItemIndex", PropKind::Integer, &T::itemIndex, &T::setItemIndex, nullptr, -1),
       classProp<T, TStrings>("Items", &T::items),
       boolProp<T>("MultiSelect", &T::multiSelect, &T::setMultiSelect, false),
       actingProp(keptProp("BorderStyle", PropKind::Enumeration, &formBorderStyleType(), nullptr,
                           PropValue(int64_t{bsSingle})),
                  [](TPersistent& o, int64_t style) {
                    // bsNone removes the frame; any other border style gives the styled panel.
                    static_cast<QFrame*>(static_cast<T&>(o).widget())
                        ->setFrameShape(style == bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
                  }),
       // Columns > 0: the items run down in columns of the width divided by Columns.
       actingProp(keptProp("Columns", PropKind::Integer),
                  [](TPersistent& o, int64_t columns) { static_cast<T&>(o).applyColumns(static_cast<int>(columns)); }),
       imeModeProp(), imeNameProp(),
       keptProp("IntegralHeight", PropKind::Enumeration, &booleanType()),
       actingProp(keptProp("Sorted", PropKind::Enumeration, &booleanType()),
                  [](TPersistent& o, int64_t sorted) {
                    // Turning Sorted on sorts the present items once; turning it off leaves their
                    // order as it is.
                    if (sorted) static_cast<T&>(o).sortItems();
                  }),
       keptProp("Style", PropKind::Enumeration, &listBoxStyleType()), keptProp("TabWidth", PropKind::Integer),
       keptEventProp("OnEndDock")});
  return info;
}

TListBox::TListBox(TComponent* owner) : TWinControl(owner, new QListWidget()) {
  auto* lw = static_cast<QListWidget*>(widget());
  items_ = std::make_unique<TCallbackStrings>(
      "TListBoxStrings",
      TCallbackStrings::Ops{[lw] { return lw->count(); },
                            [lw](int i) { return ss(lw->item(i)->text()); },
                            [lw](int i, const std::string& s) { lw->item(i)->setText(qs(s)); },
                            [lw](int i, const std::string& s) { lw->insertItem(i, qs(s)); },
                            [lw](int i) { delete lw->takeItem(i); }, [lw] { lw->clear(); },
                            [this, lw](const std::string& s) {
                              if (!keptSorted(*this)) return lw->count();
                              return sortedIndex(lw->count(), [lw](int i) { return ss(lw->item(i)->text()); }, s);
                            }});
  // The viewport receives the list's mouse events, so it is the widget watched here and the one
  // mouseWidget() reports.
  watch(lw->viewport());
  // The platform's list box runs OnClick when the user changes the selection.
  QObject::connect(lw, &QListWidget::itemClicked, [this] { click(); });
  setColor(clWindow);
  setBounds(0, 0, 121, 97);
}

QWidget* TListBox::mouseWidget() const { return static_cast<QListWidget*>(widget())->viewport(); }
int TListBox::itemIndex() const { return static_cast<QListWidget*>(widget())->currentRow(); }

void TListBox::setItemIndex(int index) {
  if (loading()) {
    pending_index_ = index;
    return;
  }
  auto* lw = static_cast<QListWidget*>(widget());
  // An out-of-range index clears the current row, as in TComboBox.
  lw->setCurrentRow(index >= 0 && index < lw->count() ? index : -1);
}

void TListBox::loaded() {
  TWinControl::loaded();
  // The index read from the description is applied only now, once the items are there.
  if (pending_index_) setItemIndex(*pending_index_);
  pending_index_.reset();
}

bool TListBox::multiSelect() const {
  // Any selection mode other than single counts as MultiSelect, although setMultiSelect only ever
  // sets ExtendedSelection.
  return static_cast<QListWidget*>(widget())->selectionMode() != QAbstractItemView::SingleSelection;
}

void TListBox::setMultiSelect(bool m) {
  static_cast<QListWidget*>(widget())->setSelectionMode(
      m ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

bool TListBox::selected(int index) const {
  items_->get(index);  // index check with the platform's message
  return static_cast<QListWidget*>(widget())->item(index)->isSelected();
}

void TListBox::setSelected(int index, bool s) {
  items_->get(index);
  static_cast<QListWidget*>(widget())->item(index)->setSelected(s);
}

int TListBox::selCount() const {
  // With MultiSelect off the count is at most 1.
  return static_cast<int>(static_cast<QListWidget*>(widget())->selectedItems().size());
}

int TListBox::topIndex() const {
  auto* lw = static_cast<QListWidget*>(widget());
  // Uses the item at the viewport's top-left corner; the result is 0 when the list is empty or no
  // item lies there.
  QListWidgetItem* item = lw->itemAt(0, 0);
  return item ? lw->row(item) : 0;
}

void TListBox::applyColor() { setBase(widget(), color()); }

// Puts the items (with their selection and check states) in the sorted order.
void TListBox::sortItems() {
  // The order is computed first, then every item is taken out and added back, so each
  // QListWidgetItem keeps its selection and check state. Example: "c","a","b" gives order {1,2,0}.
  auto* lw = static_cast<QListWidget*>(widget());
  const std::vector<int> order = sortedOrder(lw->count(), [lw](int i) { return ss(lw->item(i)->text()); });
  std::vector<QListWidgetItem*> taken;
  while (lw->count() > 0) taken.push_back(lw->takeItem(0));
  // addItem gives the list back ownership of each item taken out above.
  for (int index : order) lw->addItem(taken[static_cast<size_t>(index)]);
}

void TListBox::applyColumns(int columns) {
  auto* lw = static_cast<QListWidget*>(widget());
  // When Columns > 0, the items wrap in a top-to-bottom flow. Each grid cell is the viewport width
  // divided by Columns (at least 1) wide and one text line plus 2 pixels high; a 240-pixel
  // viewport with 3 columns gives 80-pixel cells.
  lw->setWrapping(columns > 0);
  lw->setFlow(QListView::TopToBottom);
  lw->setResizeMode(columns > 0 ? QListView::Adjust : QListView::Fixed);
  if (columns <= 0) {
    // An empty QSize removes the grid, so items go back to their own size.
    lw->setGridSize(QSize());
    return;
  }
  lw->setGridSize(QSize(std::max(1, lw->viewport()->width() / columns), lw->fontMetrics().height() + 2));
}

// ---- TCheckListBox ----

namespace {
// The state the item had when last seen, to tell the user's check changes from others.
constexpr int kKnownState = Qt::UserRole + 1;

Qt::CheckState qtState(int s) {
  // Any state other than cbChecked or cbGrayed maps to Unchecked.
  return s == cbChecked ? Qt::Checked : s == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked;
}
int vclState(Qt::CheckState s) { return s == Qt::Checked ? cbChecked : s == Qt::PartiallyChecked ? cbGrayed : cbUnchecked; }
}  // namespace

const ClassInfo& TCheckListBox::staticClassInfo() {
  using T = TCheckListBox;
  static const ClassInfo info("TCheckListBox", &TListBox::staticClassInfo(),
                              {boolProp<T>("AllowGrayed", &T::allowGrayed, &T::setAllowGrayed, false),
                               keptProp("Flat", PropKind::Enumeration, &booleanType(), nullptr,
                                        PropValue(int64_t{1})),
                               eventProp<T>("OnClickCheck", &T::OnClickCheck)});
  return info;
}

TCheckListBox::TCheckListBox(TComponent* owner) : TListBox(owner) {
  auto* lw = static_cast<QListWidget*>(widget());
  // New items get their check box as they come.
  QObject::connect(lw->model(), &QAbstractItemModel::rowsInserted, [this] { prepareItems(); });
  QObject::connect(lw, &QListWidget::itemChanged, [this](QListWidgetItem* item) {
    // quiet_ is set while this class changes items itself, so only changes made elsewhere, such as
    // the user's clicks, are checked here.
    if (quiet_) return;
    const int now = vclState(item->checkState());
    // itemChanged also fires for changes of text and flags; comparing with the stored state lets
    // only a real change of check state reach OnClickCheck.
    if (item->data(kKnownState).toInt() == now) return;
    // setData emits itemChanged itself, so quiet_ keeps that call from re-entering this handler.
    quiet_ = true;
    item->setData(kKnownState, now);
    quiet_ = false;
    // OnClickCheck runs after the known state is updated, so a handler that reads state() sees the
    // new value.
    fire(OnClickCheck, this);
  });
}

void TCheckListBox::prepareItems() {
  auto* lw = static_cast<QListWidget*>(widget());
  quiet_ = true;
  for (int i = 0; i < lw->count(); ++i) {
    QListWidgetItem* item = lw->item(i);
    // Every item becomes checkable; the third (grayed) state follows AllowGrayed.
    Qt::ItemFlags flags = item->flags() | Qt::ItemIsUserCheckable;
    flags.setFlag(Qt::ItemIsUserTristate, allow_grayed_);
    item->setFlags(flags);
    // Only items never seen before get an unchecked box; items already prepared keep their state
    // when AllowGrayed changes.
    if (!item->data(kKnownState).isValid()) {
      item->setCheckState(Qt::Unchecked);
      item->setData(kKnownState, static_cast<int>(cbUnchecked));
    }
  }
  quiet_ = false;
}

void TCheckListBox::setAllowGrayed(bool a) {
  allow_grayed_ = a;
  prepareItems();
}

int TCheckListBox::state(int index) const {
  items()->get(index);  // index check with the platform's message
  return vclState(static_cast<QListWidget*>(widget())->item(index)->checkState());
}

void TCheckListBox::setState(int index, int s) {
  items()->get(index);
  QListWidgetItem* item = static_cast<QListWidget*>(widget())->item(index);
  quiet_ = true;
  // A change made by code also updates the known state, so it never fires OnClickCheck.
  item->setCheckState(qtState(s));
  // Stores the normalised value: an unknown s, such as 7, is stored as cbUnchecked.
  item->setData(kKnownState, vclState(qtState(s)));
  quiet_ = false;
}

bool TCheckListBox::itemEnabled(int index) const {
  items()->get(index);
  return static_cast<QListWidget*>(widget())->item(index)->flags().testFlag(Qt::ItemIsEnabled);
}

void TCheckListBox::setItemEnabled(int index, bool e) {
  items()->get(index);
  QListWidgetItem* item = static_cast<QListWidget*>(widget())->item(index);
  // Changing flags also emits itemChanged; quiet_ keeps the check handler out.
  quiet_ = true;
  Qt::ItemFlags flags = item->flags();
  flags.setFlag(Qt::ItemIsEnabled, e);
  item->setFlags(flags);
  quiet_ = false;
}

// ---- TMemo ----

namespace {

class MemoWidget;

// The gutter of a memo with line numbers: it paints the numbers of the lines in view.
class LineNumberArea : public QWidget {
public:
  explicit LineNumberArea(MemoWidget* memo);
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  // The memo whose child this gutter is, and which does its painting.
  MemoWidget* memo_;
};

// A memo's text widget: Return goes to the form when the memo does not want it (the
// default button takes it), and what the user types or pastes stops at MaxLength.
class MemoWidget : public QPlainTextEdit {
public:
  // When false, a plain Return or Enter is handed on to the form (see keyPressEvent).
  bool want_returns = true;
  int max_length = 0;  // 0: no limit

  bool lineNumbers() const { return gutter_ != nullptr; }
  void setLineNumbers(bool on) {
    if (on == lineNumbers()) return;
    if (on) {
      // The gutter is a child of the memo. Its connections use it as the context object, so they
      // go away when it is deleted.
      gutter_ = new LineNumberArea(this);
      gutter_->show();
      connect(this, &QPlainTextEdit::blockCountChanged, gutter_, [this] { fitGutter(); });
      // On a scroll, the painted numbers are moved by dy; otherwise only the strip beside the
      // changed rectangle is repainted.
      connect(this, &QPlainTextEdit::updateRequest, gutter_, [this](const QRect& rect, int dy) {
        if (dy) gutter_->scroll(0, dy);
        else gutter_->update(0, rect.y(), gutter_->width(), rect.height());
      });
    } else {
      delete gutter_;
      gutter_ = nullptr;
    }
    // fitGutter also runs when numbers are turned off, which sets the left viewport margin back to
    // 0.
    fitGutter();
  }
  // Wide enough for the largest line number, with a blank on either side.
  int gutterWidth() const {
    if (!gutter_) return 0;
    // Example: 1234 lines give 4 digits, so the gutter is six widths of '9'. An empty document
    // counts as one line.
    const int digits = static_cast<int>(QString::number(std::max(1, blockCount())).size());
    return fontMetrics().horizontalAdvance(QLatin1Char('9')) * (digits + 2);
  }
  void paintGutter(QPaintEvent* event) {
    QPainter painter(gutter_);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::PlaceholderText));
    // Numbers are right-aligned within the gutter width less one digit; that digit's width is the
    // blank on the right.
    const int w = gutter_->width() - fontMetrics().horizontalAdvance(QLatin1Char('9'));
    // Walks from the first visible block in viewport coordinates and stops at the first block
    // below the repaint area; hidden blocks and blocks above the area are skipped. Lines are
    // numbered from 1.
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
      const QRectF box = blockBoundingGeometry(block).translated(contentOffset());
      if (box.top() > event->rect().bottom()) break;
      if (block.isVisible() && box.bottom() >= event->rect().top())
        painter.drawText(0, int(box.top()), w, fontMetrics().height(), Qt::AlignRight,
                         QString::number(block.blockNumber() + 1));
    }
  }

protected:
  void resizeEvent(QResizeEvent* event) override {
    QPlainTextEdit::resizeEvent(event);
    fitGutter();
  }
  void changeEvent(QEvent* event) override {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) fitGutter();
  }

  void keyPressEvent(QKeyEvent* event) override {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !want_returns) {
      // A plain Return is ignored, so it goes to the parent, where the form's dialog keys may
      // click the default button.
      if (!(event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
      }
      // Ctrl+Enter still breaks the line when room for two characters is left, because a break
      // counts as CR LF.
      if (max_length <= 0 || room() >= 2) insertPlainText(QStringLiteral("\n"));  // Ctrl+Enter breaks the line
      return;
    }
    // Enter counts as 2 characters. Other keys count their text, which is 0 for keys without text,
    // such as the arrows; those always pass.
    const int typed = enter ? 2 : static_cast<int>(event->text().size());
    // Only printable text or Enter is refused when it does not fit, so control keys such as
    // Backspace still work at the limit.
    if (max_length > 0 && typed > 0 && (enter || event->text()[0].isPrint()) && typed > room()) return;
    QPlainTextEdit::keyPressEvent(event);
  }

  void insertFromMimeData(const QMimeData* source) override {
    // With no limit, or with non-text data, the base class inserts as usual.
    if (max_length <= 0 || !source->hasText()) return QPlainTextEdit::insertFromMimeData(source);
    QString text = source->text();
    int fits = 0;
    // Counts characters until the next one would exceed room(), with each newline costing 2.
    // Example: with room 5 and "ab\ncd", the costs run 1, 2, 4, 5, 6, so "ab\nc" is inserted.
    for (int used = 0; fits < text.size(); ++fits) {
      used += text[fits] == QLatin1Char('\n') ? 2 : 1;
      if (used > room()) break;
    }
    insertPlainText(text.left(fits));
  }

private:
  void fitGutter() {
    // The left viewport margin reserves the gutter's width; it is 0 without a gutter.
    setViewportMargins(gutterWidth(), 0, 0, 0);
    if (!gutter_) return;
    const QRect r = contentsRect();
    // Places the gutter in that margin, from the contents rect's left edge and as tall as the
    // contents.
    gutter_->setGeometry(QRect(r.left(), r.top(), gutterWidth(), r.height()));
    gutter_->update();
  }

  LineNumberArea* gutter_ = nullptr;

  // The characters still free under MaxLength, counting a line break as two (CR LF) and
  // the selected text as free.
  int room() const {
    auto length = [](const QString& s) {
      // Each '\n' and each paragraph separator is counted twice; toPlainText uses '\n', while
      // selectedText uses U+2029 for breaks. Example: max 10 with text "ab\ncd" and nothing
      // selected gives 10 - 6 = 4.
      return static_cast<int>(s.size() + s.count(QLatin1Char('\n')) + s.count(QChar::ParagraphSeparator));
    };
    return max_length - length(toPlainText()) + length(textCursor().selectedText());
  }
};

LineNumberArea::LineNumberArea(MemoWidget* memo) : QWidget(memo), memo_(memo) {}
QSize LineNumberArea::sizeHint() const { return QSize(memo_->gutterWidth(), 0); }
void LineNumberArea::paintEvent(QPaintEvent* event) { memo_->paintGutter(event); }

MemoWidget* memoWidget(TPersistent& o) { return static_cast<MemoWidget*>(static_cast<TMemo&>(o).widget()); }

}  // namespace

const ClassInfo& TMemo::staticClassInfo() {
  using T = TMemo;
  static const ClassInfo info(
      "TMemo", &TWinControl::staticClassInfo(),
      {actingProp(keptProp("Alignment", PropKind::Enumeration, &alignmentType()),
                  [](TPersistent& o, int64_t a) {
                    // The alignment applies to the whole document through its default text option;
                    // any value other than centre or right gives left.
                    QTextDocument* doc = memoWidget(o)->document();
                    QTextOption option = doc->defaultTextOption();
                    option.setAlignment(a == taCenter ? Qt::AlignHCenter : a == taRightJustify ? Qt::AlignRight : Qt::AlignLeft);
                    doc->setDefaultTextOption(option);
                  }),
       imeModeProp(), imeNameProp(), classProp<T, TStrings>("Lines", &T::lines),
       actingProp(keptProp("MaxLength", PropKind::Integer),
                  [](TPersistent& o, int64_t n) {
                    // A negative value becomes 0 (no limit), and a very large value stops at
                    // INT_MAX.
                    memoWidget(o)->max_length = static_cast<int>(std::clamp<int64_t>(n, 0, INT_MAX));
                  }),
       boolProp<T>("ReadOnly", &T::readOnly, &T::setReadOnly, false),
       ordProp<T, int>("ScrollBars", PropKind::Enumeration, &T::scrollBars, &T::setScrollBars,
                       &scrollStyleType(), ssNone),
       actingProp(keptProp("WantReturns", PropKind::Enumeration, &booleanType(), nullptr, PropValue(int64_t{1})),
                  [](TPersistent& o, int64_t want) { memoWidget(o)->want_returns = want != 0; }),
       // WantTabs = False, as the platform starts: Tab moves the focus on.
       actingProp(keptProp("WantTabs", PropKind::Enumeration, &booleanType()),
                  [](TPersistent& o, int64_t want) { memoWidget(o)->setTabChangesFocus(want == 0); }),
       boolProp<T>("WordWrap", &T::wordWrap, &T::setWordWrap, true),
       eventProp<T>("OnChange", &T::OnChange), keptEventProp("OnEndDock")});
  return info;
}

static QPlainTextEdit* plain(QWidget* w) { return static_cast<QPlainTextEdit*>(w); }

// Changes made by code leave the memo's Modified flag as it was: it tells what the user did.
class KeepModified {
public:
  // Records the Modified flag on construction and restores it on destruction, so edits made in
  // between leave it unchanged.
  explicit KeepModified(QPlainTextEdit* e) : doc_(e->document()), was_(doc_->isModified()) {}
  ~KeepModified() { doc_->setModified(was_); }
  KeepModified(const KeepModified&) = delete;
  KeepModified& operator=(const KeepModified&) = delete;

private:
  QTextDocument* doc_;
  bool was_;
};

// A memo's lines over the document: an empty document has no lines.
static TCallbackStrings::Ops memoOps(QPlainTextEdit* e) {
  // An empty document is either no line or one empty line; `has_line` tells them apart.
  auto has_line = std::make_shared<bool>(false);
  // has_line is shared by all the ops of one memo. An empty document counts as one line only after
  // an insert made it so: inserting "" into an empty memo gives a count of 1.
  auto count = [e, has_line] { return e->document()->isEmpty() && !*has_line ? 0 : e->document()->blockCount(); };
  auto block = [e](int i) { return e->document()->findBlockByNumber(i); };
  TCallbackStrings::Ops ops;
  ops.count = count;
  ops.get = [block](int i) { return ss(block(i).text()); };
  ops.put = [e, block](int i, const std::string& s) {
    KeepModified keep(e);
    // Selects the block from its start to its end and replaces that text, leaving the line break
    // alone.
    QTextCursor c(block(i));
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.insertText(qs(s));
  };
  ops.insert = [e, count, block, has_line](int i, const std::string& s) {
    KeepModified keep(e);
    int n = count();
    if (n == 0) {
      // Inserting the first line replaces the whole text with s.
      e->setPlainText(qs(s));
    } else if (i >= n) {
      // Example: lines {""} plus "x" gives "\nx", which is two blocks {"", "x"}.
      if (e->document()->isEmpty())
        e->setPlainText(QLatin1Char('\n') + qs(s));  // appending to one empty line adds no block
      else
        e->appendPlainText(qs(s));
    } else {
      // Inserting before line i puts s and a break at the start of block i, which pushes the old
      // line down.
      QTextCursor c(block(i));
      c.insertText(qs(s) + "\n");
    }
    *has_line = true;
  };
  ops.remove = [e, count, block, has_line](int i) {
    KeepModified keep(e);
    int n = count();
    // Removing the only line empties the document and marks it as having no line.
    if (n == 1) {
      e->clear();
      *has_line = false;
      return;
    }
    QTextCursor c(block(i));
    // The last line is removed together with the break before it, from the end of the previous
    // block to the end. Any other line goes with its own trailing break, up to the start of the
    // next block.
    if (i == n - 1) {
      c.movePosition(QTextCursor::PreviousBlock);
      c.movePosition(QTextCursor::EndOfBlock);
      c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    } else {
      c.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    }
    c.removeSelectedText();
  };
  ops.clear = [e, has_line] {
    KeepModified keep(e);
    e->clear();
    *has_line = false;
  };
  return ops;
}

TMemo::TMemo(TComponent* owner) : TWinControl(owner, new MemoWidget()) {
  auto* e = plain(widget());
  e->setMaximumBlockCount(0);  // no limit: the log keeps everything until cleared
  // Tab moves the focus from the start, matching WantTabs' default of False.
  e->setTabChangesFocus(true);
  lines_ = std::make_unique<TCallbackStrings>("TMemoStrings", memoOps(e));
  watch(e->viewport());
  // textChanged fires for changes made by code as well as for typing, so OnChange runs for both.
  QObject::connect(e, &QPlainTextEdit::textChanged, [this] { fire(OnChange, this); });
  setColor(clWindow);
  setScrollBars(ssNone);
  setBounds(0, 0, 185, 89);
}

QWidget* TMemo::mouseWidget() const { return plain(widget())->viewport(); }

std::string TMemo::text() const { return lines_->text(); }
// Text set whole clears Modified, as the platform's edit controls do.
void TMemo::setText(const std::string& text) {
  lines_->setText(text);
  setModified(false);
}
bool TMemo::readOnly() const { return plain(widget())->isReadOnly(); }
void TMemo::setReadOnly(bool r) { plain(widget())->setReadOnly(r); }
void TMemo::clear() {
  // Clearing also resets Modified, as setting the whole text does.
  lines_->clear();
  setModified(false);
}

void TMemo::setScrollBars(int s) {
  scroll_bars_ = s;
  // The bars are either always on or always off, never shown only as needed; ssNone turns both
  // off.
  bool h = s == ssHorizontal || s == ssBoth, v = s == ssVertical || s == ssBoth;
  plain(widget())->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  plain(widget())->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

bool TMemo::wordWrap() const {
  return plain(widget())->lineWrapMode() != QPlainTextEdit::NoWrap;
}

void TMemo::setWordWrap(bool w) {
  plain(widget())->setLineWrapMode(w ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

bool TMemo::modified() const { return plain(widget())->document()->isModified(); }
void TMemo::setModified(bool m) { plain(widget())->document()->setModified(m); }

TPoint TMemo::caretPos() const {
  const QTextCursor c = plain(widget())->textCursor();
  // x is the column and y the line, both counted from 0.
  return TPoint{c.positionInBlock(), c.blockNumber()};
}

void TMemo::setCaretPos(TPoint p) {
  QPlainTextEdit* e = plain(widget());
  // y is clamped to the existing lines and x to the block length less one, the last position
  // before the break. Example: on line "abc", x = 10 puts the caret at 3, the end of the line.
  QTextBlock block = e->document()->findBlockByNumber(std::clamp(p.y, 0, e->document()->blockCount() - 1));
  QTextCursor c(block);
  c.setPosition(block.position() + std::clamp(p.x, 0, block.length() - 1));
  e->setTextCursor(c);
  e->ensureCursorVisible();
}

bool TMemo::lineNumbers() const { return static_cast<MemoWidget*>(widget())->lineNumbers(); }
void TMemo::setLineNumbers(bool on) { static_cast<MemoWidget*>(widget())->setLineNumbers(on); }

void TMemo::applyColor() { setBase(widget(), color()); }

// ---- TScrollBar ----

const ClassInfo& TScrollBar::staticClassInfo() {
  using T = TScrollBar;
  static const ClassInfo info(
      "TScrollBar", &TWinControl::staticClassInfo(),
      {ordProp<T, int>("Kind", PropKind::Enumeration, &T::kind, &T::setKind,
                       &scrollBarKindType(), sbHorizontal),
       ordProp<T, int>("LargeChange", PropKind::Integer, &T::largeChange, &T::setLargeChange,
                       nullptr, 1),
       ordProp<T, int>("Max", PropKind::Integer, &T::max, &T::setMax, nullptr, 100),
       ordProp<T, int>("Min", PropKind::Integer, &T::min, &T::setMin, nullptr, 0),
       ordProp<T, int>("Position", PropKind::Integer, &T::position, &T::setPosition, nullptr, 0),
       ordProp<T, int>("SmallChange", PropKind::Integer, &T::smallChange, &T::setSmallChange,
                       nullptr, 1),
       eventProp<T>("OnChange", &T::OnChange)});
  return info;
}

static QScrollBar* bar(QWidget* w) { return static_cast<QScrollBar*>(w); }

TScrollBar::TScrollBar(TComponent* owner) : TWinControl(owner, new QScrollBar(Qt::Horizontal)) {
  // The range 0..100 and the page step of 1 match the defaults in the property list.
  bar(widget())->setRange(0, 100);
  bar(widget())->setPageStep(1);
  // valueChanged also fires for setPosition and setParams, so OnChange runs for changes made by
  // code.
  QObject::connect(bar(widget()), &QScrollBar::valueChanged, [this] { fire(OnChange, this); });
  setBounds(0, 0, 121, 17);
}

void TScrollBar::setKind(int kind) {
  kind_ = kind;
  bar(widget())->setOrientation(kind == sbVertical ? Qt::Vertical : Qt::Horizontal);
}

int TScrollBar::min() const { return bar(widget())->minimum(); }
void TScrollBar::setMin(int v) { bar(widget())->setMinimum(v); }
int TScrollBar::max() const { return bar(widget())->maximum(); }
void TScrollBar::setMax(int v) { bar(widget())->setMaximum(v); }
int TScrollBar::position() const { return bar(widget())->value(); }
void TScrollBar::setPosition(int v) { bar(widget())->setValue(v); }
int TScrollBar::smallChange() const { return bar(widget())->singleStep(); }
void TScrollBar::setSmallChange(int v) { bar(widget())->setSingleStep(v); }
int TScrollBar::largeChange() const { return bar(widget())->pageStep(); }
void TScrollBar::setLargeChange(int v) { bar(widget())->setPageStep(v); }

void TScrollBar::setParams(int position, int min, int max) {
  // The range is set before the value, so the new position is not clamped to the old range.
  // Example: with range 0..100, setParams(150, 0, 200) would otherwise end at 100.
  bar(widget())->setRange(min, max);
  bar(widget())->setValue(position);
}

// ---- TProgressBar ----

const ClassInfo& TProgressBar::staticClassInfo() {
  using T = TProgressBar;
  static const ClassInfo info(
      "TProgressBar", &TWinControl::staticClassInfo(),
      {ordProp<T, int>("Max", PropKind::Integer, &T::max, &T::setMax, nullptr, 100),
       ordProp<T, int>("Min", PropKind::Integer, &T::min, &T::setMin, nullptr, 0),
       ordProp<T, int>("Position", PropKind::Integer, &T::position, &T::setPosition, nullptr, 0),
       ordProp<T, int>("Step", PropKind::Integer, &T::step, &T::setStep, nullptr, 10),
       actingProp(keptProp("Orientation", PropKind::Enumeration, &progressBarOrientationType()),
                  [](TPersistent& o, int64_t v) {
                    static_cast<QProgressBar*>(static_cast<T&>(o).widget())
                        ->setOrientation(v == pbVertical ? Qt::Vertical : Qt::Horizontal);
                  }),
       keptProp("Smooth", PropKind::Enumeration, &booleanType()), keptEventProp("OnEndDock")});
  return info;
}

TProgressBar::TProgressBar(TComponent* owner) : TWinControl(owner, new QProgressBar()) {
  // The percentage text is hidden, so only the bar is shown.
  static_cast<QProgressBar*>(widget())->setTextVisible(false);
  apply();
  setBounds(0, 0, 150, 16);
}

void TProgressBar::apply() {
  auto* bar = static_cast<QProgressBar*>(widget());
  // A Max below Min is shown as an empty range at Min: min 10 and max 5 give 10..10.
  bar->setRange(min_, std::max(min_, max_));
  bar->setValue(position_);
}

void TProgressBar::setMin(int v) {
  min_ = v;
  // Raising Min pulls the position up with it.
  position_ = std::max(position_, min_);
  apply();
}

void TProgressBar::setMax(int v) {
  max_ = v;
  // Lowering Max pulls the position down, but never below Min.
  position_ = std::min(position_, std::max(min_, max_));
  apply();
}

void TProgressBar::setPosition(int v) {
  // The position waits for loaded(), when Min and Max from the description are both known.
  if (loading()) {
    pending_position_ = v;
    return;
  }
  // Clamps the position into the range: with 0..100, a value of 150 becomes 100.
  position_ = std::clamp(v, min_, std::max(min_, max_));
  apply();
}

void TProgressBar::loaded() {
  TWinControl::loaded();
  if (pending_position_) setPosition(*pending_position_);
  pending_position_.reset();
}

void TProgressBar::stepIt() {
  const int64_t next = static_cast<int64_t>(position_) + step_;
  // StepIt wraps around, going back to Min once it would pass Max. Example: with 0..100 and step
  // 10, the position runs 90, 100, then 0 because 110 > 100. The sum is taken in 64 bits, so a
  // large step cannot overflow.
  position_ = next > max_ ? min_ : static_cast<int>(next);
  apply();
}

void TProgressBar::stepBy(int delta) {
  const int64_t next = static_cast<int64_t>(position_) + delta;
  // StepBy clamps to the range instead of wrapping.
  position_ = static_cast<int>(std::clamp<int64_t>(next, min_, std::max(min_, max_)));
  apply();
}

// ---- TSpinEdit ----

static QSpinBox* spin(QWidget* w) { return static_cast<QSpinBox*>(w); }

const ClassInfo& TSpinEdit::staticClassInfo() {
  using T = TSpinEdit;
  static const ClassInfo info(
      "TSpinEdit", &TWinControl::staticClassInfo(),
      {ordProp<T, int>("Increment", PropKind::Integer, &T::increment, &T::setIncrement, nullptr, 1),
       ordProp<T, int>("MaxValue", PropKind::Integer, &T::maxValue, &T::setMaxValue, nullptr, 0),
       ordProp<T, int>("MinValue", PropKind::Integer, &T::minValue, &T::setMinValue, nullptr, 0),
       ordProp<T, int>("Value", PropKind::Integer, &T::value, &T::setValue, nullptr, 0),
       // EditorEnabled = False: the value changes by the arrows only, never by typing.
       actingProp(keptProp("EditorEnabled", PropKind::Enumeration, &booleanType(), nullptr, PropValue(int64_t{1})),
                  [](TPersistent& o, int64_t enabled) {
                    // QSpinBox's line edit is found as a child; making it read-only stops typing,
                    // while the arrows still change the value.
                    if (auto* edit = static_cast<T&>(o).widget()->findChild<QLineEdit*>()) edit->setReadOnly(!enabled);
                  }),
       eventProp<T>("OnChange", &T::OnChange)});
  return info;
}

TSpinEdit::TSpinEdit(TComponent* owner) : TWinControl(owner, new QSpinBox()) {
  applyRange();
  // valueChanged also fires for setValue, so OnChange runs for changes made by code.
  QObject::connect(spin(widget()), &QSpinBox::valueChanged, [this] { fire(OnChange, this); });
  setBounds(0, 0, 121, 22);
}

void TSpinEdit::applyRange() {
  // Equal MinValue and MaxValue, both 0 by default, mean no limit: the full int range. A MaxValue
  // below MinValue gives the one-value range min..min.
  if (min_value_ == max_value_) spin(widget())->setRange(INT_MIN, INT_MAX);
  else spin(widget())->setRange(min_value_, std::max(min_value_, max_value_));
}

void TSpinEdit::setMinValue(int v) {
  min_value_ = v;
  applyRange();
}

void TSpinEdit::setMaxValue(int v) {
  max_value_ = v;
  applyRange();
}

int TSpinEdit::value() const { return spin(widget())->value(); }
void TSpinEdit::setValue(int v) {
  if (loading()) {
    pending_value_ = v;
    return;
  }
  if (loading()) {
    pending_value_ = v;
    return;
  }
  // QSpinBox clamps the value into the current range.
  spin(widget())->setValue(v);
}

void TSpinEdit::loaded() {
  TWinControl::loaded();
  // The value from the description is applied after MinValue and MaxValue have been read, so it is
  // clamped to the final range.
  if (pending_value_) setValue(*pending_value_);
  pending_value_.reset();
}

int TSpinEdit::increment() const { return spin(widget())->singleStep(); }
void TSpinEdit::setIncrement(int v) { spin(widget())->setSingleStep(v); }

}  // namespace kgui
