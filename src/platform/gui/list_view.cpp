// TListView over Qt's item views: the view's properties and enumerations, its two views over
// the one model, selection, owner data, the sort, searches and hit tests. The model, the
// delegate and the items and columns have files of their own.
#include "platform/gui/list_view.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListView>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTreeView>
#include <algorithm>

#include "platform/classes/kept_props.h"
#include "platform/classes/property_builders.h"
#include "platform/gui/guard.h"
#include "platform/gui/list_view_internal.h"
#include "platform/gui/qt_convert.h"

namespace kgui {

const EnumInfo& viewStyleType() {
  static const EnumInfo info{"TViewStyle", {"vsIcon", "vsSmallIcon", "vsList", "vsReport"}};
  return info;
}
const EnumInfo& itemChangeType() {
  static const EnumInfo info{"TItemChange", {"ctText", "ctImage", "ctState"}};
  return info;
}
const EnumInfo& displayCodeType() {
  static const EnumInfo info{"TDisplayCode", {"drBounds", "drIcon", "drLabel", "drSelectBounds"}};
  return info;
}
const EnumInfo& searchDirectionType() {
  static const EnumInfo info{"TSearchDirection", {"sdLeft", "sdRight", "sdAbove", "sdBelow", "sdAll"}};
  return info;
}
const EnumInfo& itemStateType() {
  static const EnumInfo info{
      "TItemState", {"isNone", "isCut", "isDropHilited", "isFocused", "isSelected", "isActivating"}, "TItemStates"};
  return info;
}
const EnumInfo& listArrangementType() {
  static const EnumInfo info{"TListArrangement",
                             {"arAlignBottom", "arAlignLeft", "arAlignRight", "arAlignTop", "arDefault", "arSnapToGrid"}};
  return info;
}
const EnumInfo& itemFindType() {
  static const EnumInfo info{"TItemFind", {"ifData", "ifPartialString", "ifExactString", "ifNearest"}};
  return info;
}
const EnumInfo& customDrawStageType() {
  static const EnumInfo info{"TCustomDrawStage", {"cdPrePaint", "cdPostPaint", "cdPreErase", "cdPostErase"}};
  return info;
}
const EnumInfo& customDrawStateType() {
  static const EnumInfo info{"TCustomDrawStateKind",
                             {"cdsSelected", "cdsGrayed", "cdsDisabled", "cdsChecked", "cdsFocused", "cdsDefault",
                              "cdsHot", "cdsMarked", "cdsIndeterminate"},
                             "TCustomDrawState"};
  return info;
}
const EnumInfo& ownerDrawStateType() {
  static const EnumInfo info{"TOwnerDrawStateKind",
                             {"odSelected", "odGrayed", "odDisabled", "odChecked", "odFocused", "odDefault",
                              "odHotLight", "odInactive", "odNoAccel", "odNoFocusRect", "odReserved1", "odReserved2",
                              "odComboBoxEdit"},
                             "TOwnerDrawState"};
  return info;
}

namespace {
// A stable merge sort of positions that stays inside its arrays whatever the comparison
// answers (a script's comparison need not be consistent).
template <class Less>
void mergeSort(std::vector<uint32_t>& order, Less less) {
  // Each pass merges neighbouring runs of length width from order into buf, then swaps the two, so
  // order holds the result after every pass. Example: n = 5 runs passes with width 1, 2 and 4. The
  // right element is taken only when strictly less than the left, so equal elements keep their
  // order.
  const size_t n = order.size();
  std::vector<uint32_t> buf(n);
  for (size_t width = 1; width < n; width *= 2) {
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      const size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      size_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi) buf[k++] = less(order[j], order[i]) ? order[j++] : order[i++];
      while (i < mid) buf[k++] = order[i++];
      while (j < hi) buf[k++] = order[j++];
    }
    // Every position 0..n-1 was written in this pass, so buf can take the old array as scratch for
    // the next one.
    order.swap(buf);
  }
}

bool startsWithText(std::string_view text, std::string_view prefix) {
  // The length check comes first so substr never cuts a text shorter than the prefix; the
  // comparison itself is sameText's.
  return text.size() >= prefix.size() && sameText(text.substr(0, prefix.size()), prefix);
}

}  // namespace

// ---- TListView ----

namespace {

// A list view's IconOptions: how the icon views would place their items, kept and written
// back (the icon views lay their items out in rows themselves).
const ClassInfo& iconOptionsInfo() {
  // All three values are only kept and written back; WrapText starts at 1 (True), the others at
  // their type's first value.
  static const ClassInfo info(
      "TIconOptions", &TPersistent::staticClassInfo(),
      {keptProp("Arrangement", PropKind::Enumeration, &iconArrangementType()),
       keptProp("AutoArrange", PropKind::Enumeration, &booleanType()),
       keptProp("WrapText", PropKind::Enumeration, &booleanType(), nullptr, PropValue(int64_t{1}))});
  return info;
}

}  // namespace

const ClassInfo& TListView::staticClassInfo() {
  using T = TListView;
  static const ClassInfo info(
      "TListView", &TWinControl::staticClassInfo(),
      {boolProp<T>("Checkboxes", &T::checkboxes, &T::setCheckboxes, false),
       // ColumnClick = False: the column headers are no buttons and OnColumnClick stays quiet.
       actingProp(keptProp("ColumnClick", PropKind::Enumeration, &booleanType(), nullptr, PropValue(int64_t{1})),
                  [](TPersistent& o, int64_t click) {
                    // Only the report view's tree has a header, so the list view needs nothing
                    // here.
                    static_cast<T&>(o).tree_->header()->setSectionsClickable(click != 0);
                  }),
       // Kept only: the selection shows the same with and without the focus, rows are not
       // lit under the mouse, and the scroll bars are the style's.
       keptProp("FlatScrollBars", PropKind::Enumeration, &booleanType()),
       keptProp("HideSelection", PropKind::Enumeration, &booleanType(), nullptr, PropValue(int64_t{1})),
       keptProp("HotTrack", PropKind::Enumeration, &booleanType()),
       keptObjectProp("IconOptions", &iconOptionsInfo, &T::iconOptions),
       [] {
         // item_type names the class of each element of the Columns collection, so a form
         // description's column entries are read as TListColumn.
         auto p = classProp<T, TListColumns>("Columns", &T::columns);
         p.item_type = &TListColumn::staticClassInfo;
         return p;
       }(),
       boolProp<T>("GridLines", &T::gridLines, &T::setGridLines, false),
       classProp<T, TListItems>("Items", &T::items),
       boolProp<T>("MultiSelect", &T::multiSelect, &T::setMultiSelect, false),
       boolProp<T>("OwnerData", &T::ownerData, &T::setOwnerData, false),
       boolProp<T>("OwnerDraw", &T::ownerDraw, &T::setOwnerDraw, false),
       boolProp<T>("ReadOnly", &T::readOnly, &T::setReadOnly, false),
       boolProp<T>("RowSelect", &T::rowSelect, &T::setRowSelect, false),
       boolProp<T>("ShowColumnHeaders", &T::showColumnHeaders, &T::setShowColumnHeaders, true),
       // stText and stBoth keep the items in caption order (OnCompare's when assigned).
       actingProp(keptProp("SortType", PropKind::Enumeration, &sortTypeType()),
                  [](TPersistent& o, int64_t sort_type) {
                    // The other sort types leave the items in their current order; only stText and
                    // stBoth sort them, at the moment the value is applied.
                    if (sort_type == stText || sort_type == stBoth) static_cast<T&>(o).alphaSort();
                  }),
       ordProp<T, int>("ViewStyle", PropKind::Enumeration, &T::viewStyle, &T::setViewStyle, &viewStyleType(), vsIcon),
       eventProp<T>("OnAdvancedCustomDraw", &T::OnAdvancedCustomDraw),
       eventProp<T>("OnAdvancedCustomDrawItem", &T::OnAdvancedCustomDrawItem),
       eventProp<T>("OnAdvancedCustomDrawSubItem", &T::OnAdvancedCustomDrawSubItem),
       eventProp<T>("OnChange", &T::OnChange), eventProp<T>("OnChanging", &T::OnChanging),
       eventProp<T>("OnColumnClick", &T::OnColumnClick),
       eventProp<T>("OnColumnDragged", &T::OnColumnDragged),
       eventProp<T>("OnColumnRightClick", &T::OnColumnRightClick), eventProp<T>("OnCompare", &T::OnCompare),
       eventProp<T>("OnCustomDraw", &T::OnCustomDraw), eventProp<T>("OnCustomDrawItem", &T::OnCustomDrawItem),
       eventProp<T>("OnCustomDrawSubItem", &T::OnCustomDrawSubItem), eventProp<T>("OnData", &T::OnData),
       eventProp<T>("OnDataFind", &T::OnDataFind), eventProp<T>("OnDataHint", &T::OnDataHint),
       eventProp<T>("OnDataStateChange", &T::OnDataStateChange),
       eventProp<T>("OnDeletion", &T::OnDeletion), eventProp<T>("OnDrawItem", &T::OnDrawItem),
       eventProp<T>("OnEdited", &T::OnEdited), eventProp<T>("OnEditing", &T::OnEditing),
       keptEventProp("OnEndDock"), eventProp<T>("OnGetImageIndex", &T::OnGetImageIndex),
       eventProp<T>("OnGetSubItemImage", &T::OnGetSubItemImage), eventProp<T>("OnInfoTip", &T::OnInfoTip),
       eventProp<T>("OnInsert", &T::OnInsert),
       eventProp<T>("OnSelectItem", &T::OnSelectItem)});
  return info;
}

// The control's own widget is a plain QWidget; a stacked layout over it later holds the two views,
// and only one is shown at a time.
TListView::TListView(TComponent* owner) : TWinControl(owner, new QWidget()) {
  items_ = std::make_unique<TListItems>(*this);
  columns_ = std::make_unique<TListColumns>(*this);
  icon_options_ = std::make_unique<TKeptObject>(iconOptionsInfo());
  // One scratch item, reused for every owner-data row that OnData fills; it belongs to no row of
  // the items vector.
  temp_ = std::make_unique<TListItem>(items_.get());
  tree_ = new QTreeView();
  list_ = new QListView();
  model_ = new ListViewModel(*this);
  selection_ = new QItemSelectionModel(model_);
  tree_delegate_ = new ListViewDelegate(*this, widget());
  list_delegate_ = new ListViewDelegate(*this, widget());
  // Both views share one model and one selection model, so the selection, the current row and the
  // rows themselves survive a change of ViewStyle.
  for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(tree_), static_cast<QAbstractItemView*>(list_)}) {
    QItemSelectionModel* own = nullptr;
    v->setModel(model_);
    own = v->selectionModel();
    v->setSelectionModel(selection_);
    // The view made its own selection model in setModel; once it is replaced by the shared one,
    // the old one is deleted here.
    delete own;
    v->setItemDelegate(v == tree_ ? tree_delegate_ : list_delegate_);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    v->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    v->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The viewport is watched so that handleEvent sees its paint events, which start the
    // custom-draw and owner-data cycle.
    watch(v->viewport());
    QObject::connect(v, &QAbstractItemView::clicked, [this] { click(); });
  }
  // Views must not ask every row: one row's size stands for all.
  tree_->setRootIsDecorated(false);
  tree_->setItemsExpandable(false);
  tree_->setUniformRowHeights(true);
  // Starts without RowSelect; rowSelect() reads this same flag back.
  tree_->setAllColumnsShowFocus(false);  // RowSelect, False as the platform starts
  list_->setUniformItemSizes(true);
  list_->setLayoutMode(QListView::Batched);
  list_->setResizeMode(QListView::Adjust);
  QHeaderView* header = tree_->header();
  header->setSectionsClickable(true);
  header->setStretchLastSection(false);
  header->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(header, &QHeaderView::sectionClicked,
                   [this](int section) { fire(OnColumnClick, this, columns_->items(section)); });
  QObject::connect(header, &QHeaderView::sectionMoved, [this] { fire(OnColumnDragged, this); });
  QObject::connect(header, &QHeaderView::sectionResized, [this](int section, int, int size) {
    // syncing_ is set while columnsChanged resizes sections itself, so only a user's drag writes
    // the new size back into the column's width.
    if (TListColumn* c = columns_->items(section); c && !syncing_) c->width_ = size;
  });
  QObject::connect(header, &QHeaderView::customContextMenuRequested, [this, header](const QPoint& p) {
    const QPoint screen = header->mapToGlobal(p);
    // The menu point arrives in header coordinates and the handler gets it in screen coordinates;
    // the column is the one under the point.
    fire(OnColumnRightClick, this, columns_->items(header->logicalIndexAt(p)), TPoint{screen.x(), screen.y()});
  });
  QObject::connect(selection_, &QItemSelectionModel::selectionChanged,
                   [this](const QItemSelection& s, const QItemSelection& d) { selectionChanged(s, d); });
  // The list is added first and the tree second; setViewStyle then picks which one is current.
  auto* stack = new QStackedLayout(widget());
  stack->setContentsMargins(0, 0, 0, 0);
  stack->addWidget(list_);
  stack->addWidget(tree_);
  setViewStyle(vsIcon);
  setColor(clWindow);
  setBounds(0, 0, 250, 150);
}

TListView::~TListView() {
  // Set first, so rowItem answers nullptr and checkChangeAllowed refuses changes while handlers
  // run during teardown.
  destroying_ = true;
  std::vector<TListItem*> gone;
  // The items leave the vector before any hook runs, so anything that reads the list meanwhile
  // sees it empty. Unlike itemsRemoved, no OnDeletion fires here.
  gone.swap(items_->items_);
  for (TListItem* item : gone) {
    item->index_ = -1;
    if (ItemLifecycle) ItemLifecycle(item, false);
    items_->destroy(item);
  }
  if (ItemLifecycle) ItemLifecycle(temp_.get(), false);
  // The views go before the selection model and the model they point at.
  delete tree_;
  delete list_;
  delete selection_;
  delete model_;
}

QAbstractItemView* TListView::view() const {
  // vsReport shows the tree with its columns; each of the other styles uses the list view.
  return view_style_ == vsReport ? static_cast<QAbstractItemView*>(tree_) : list_;
}

// Each view has its own delegate, so editing state is read from the one whose view is shown.
ListViewDelegate* TListView::delegate() const { return view_style_ == vsReport ? tree_delegate_ : list_delegate_; }

QWidget* TListView::mouseWidget() const { return view()->viewport(); }

void TListView::applyColor() {
  // Both views get the colour, so switching ViewStyle keeps it.
  for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(tree_), static_cast<QAbstractItemView*>(list_)}) {
    QPalette p = v->palette();
    p.setColor(QPalette::Base, toQColor(color()));
    v->setPalette(p);
  }
}

void TListView::setViewStyle(int style) {
  // Out-of-range styles are clamped: a value above vsReport becomes vsReport, and a value below
  // vsIcon becomes vsIcon.
  view_style_ = std::clamp(style, static_cast<int>(vsIcon), static_cast<int>(vsReport));
  if (view_style_ != vsReport) {
    // vsIcon uses icon mode with free movement; vsSmallIcon uses list mode flowing left to right;
    // vsList uses list mode flowing top to bottom with static items. All three wrap.
    list_->setViewMode(view_style_ == vsIcon ? QListView::IconMode : QListView::ListMode);
    list_->setFlow(view_style_ == vsList ? QListView::TopToBottom : QListView::LeftToRight);
    list_->setWrapping(true);
    list_->setMovement(view_style_ == vsList ? QListView::Static : QListView::Free);
  }
  static_cast<QStackedLayout*>(widget()->layout())->setCurrentWidget(view());
  // Mouse tracking is set on the viewport just shown, since only the current view's viewport takes
  // the mouse.
  view()->viewport()->setMouseTracking(true);
}

void TListView::setOwnerData(bool o) {
  if (o == owner_data_) return;
  // The real items are cleared while owner_data_ still has its old value, so the removal runs
  // through the ordinary path before the mode changes.
  items_->clear();
  owner_data_ = o;
  virtual_count_ = 0;
  filled_row_ = -1;
  // The generation bump stops any selection loop in progress, and the model is rebuilt later
  // rather than at once.
  ++generation_;
  model_->scheduleReset();
}

void TListView::setCheckboxes(bool c) {
  checkboxes_ = c;
  // With no rows, last is -1 and updateItems returns at once.
  updateItems(0, rowCount() - 1);
}

// Both views always get the same mode in setMultiSelect, so the tree's mode stands for both.
bool TListView::multiSelect() const { return tree_->selectionMode() == QAbstractItemView::ExtendedSelection; }

void TListView::setMultiSelect(bool m) {
  const auto mode = m ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
  tree_->setSelectionMode(mode);
  list_->setSelectionMode(mode);
}

bool TListView::rowSelect() const { return tree_->allColumnsShowFocus(); }
void TListView::setRowSelect(bool r) { tree_->setAllColumnsShowFocus(r); }
bool TListView::showColumnHeaders() const { return !tree_->isHeaderHidden(); }
void TListView::setShowColumnHeaders(bool s) { tree_->setHeaderHidden(!s); }

int TListView::rowCount() const {
  // In owner-data mode the count is whatever was set as the virtual count; otherwise it is the
  // size of the items vector.
  return owner_data_ ? virtual_count_ : static_cast<int>(items_->items_.size());
}

TListItem* TListView::rowItem(int row) const {
  // The views going with the list may still ask for rows: they get none and fire nothing.
  if (row < 0 || row >= rowCount() || destroying_) return nullptr;
  // An owner-data row is the scratch item, filled for that row; otherwise the stored item is
  // returned.
  return owner_data_ ? fill(row) : items_->items_[static_cast<size_t>(row)];
}

// The temporary item of an owner-data row: OnData fills it once per row between paints.
// A read made by the handler itself gets the item as it is, unfilled again.
TListItem* TListView::fill(int row) const {
  // A repeat read of the row already filled costs no new OnData call. A read during OnData itself
  // returns the item in its current state, which avoids recursion.
  if (filling_ || row == filled_row_) return temp_.get();
  ModelDepth depth(*this);
  filling_ = true;
  // reset(row) readies the scratch item for this row before the handler writes into it.
  temp_->reset(row);
  filled_row_ = row;
  auto* self = const_cast<TListView*>(this);
  fire(OnData, self, temp_.get());
  filling_ = false;
  return temp_.get();
}

void TListView::renumber(size_t from) {
  auto& v = items_->items_;
  // Restores the rule that each item's index_ equals its position in the vector, from position
  // from to the end.
  for (size_t i = from; i < v.size(); ++i) v[i]->index_ = static_cast<int>(i);
}

void TListView::checkChangeAllowed() const {
  // Both cases throw rather than let the vector change under a sort's index arrays or a teardown.
  if (sorting_) throw EPropertyError("Cannot change the items while they are sorted");
  if (destroying_) throw EPropertyError("Cannot change the items of a list being destroyed");
}

// The items have left the vector: each one's deletion event runs, then the lifecycle hook,
// then it is freed. A handler may change the list meanwhile; the items in hand are no longer in it.
void TListView::itemsRemoved(std::vector<TListItem*> gone, int, int) {
  // The generation bump makes any selectionChanged loop in progress stop, and filled_row_ = -1
  // forces the next owner-data read to refill.
  ++generation_;
  filled_row_ = -1;
  for (TListItem* item : gone) {
    // The first pass marks every gone item as out of the list and clears the drop target before
    // any handler runs. A handler for the first item then finds none of the others still listed.
    item->index_ = -1;
    if (drop_target_ == item) drop_target_ = nullptr;
  }
  for (TListItem* item : gone) {
    fire(OnDeletion, this, item);
    if (ItemLifecycle) ItemLifecycle(item, false);
    items_->destroy(item);
  }
}

void TListView::countChanged(int old_count, int new_count) {
  ++generation_;
  filled_row_ = -1;
  if (ItemLifecycle) ItemLifecycle(temp_.get(), false);
  // Without direct model updates the model is reset later. Otherwise the row change goes out at
  // once: for example, a count going from 5 to 8 inserts rows 5..7, and going from 8 to 5 removes
  // rows 5..7.
  if (!model_->direct()) model_->scheduleReset();
  else if (new_count > old_count) model_->insertRowsNow(old_count, new_count - 1, [] {});
  else if (new_count < old_count) model_->removeRowsNow(new_count, old_count - 1, [] {});
}

void TListView::columnsChanged() {
  // Columns are created before the model in the constructor, so this can run while model_ is still
  // null.
  if (!model_) return;
  if (model_->direct()) model_->setColumnCount(columns_->count());
  else model_->scheduleReset();
  QHeaderView* header = tree_->header();
  syncing_ = true;
  // Only sections that exist in both the header and the collection are set. Auto-sized columns
  // stretch; the others get their stored width.
  for (int i = 0; i < columns_->count() && i < header->count(); ++i) {
    const TListColumn* c = columns_->items(i);
    header->setSectionResizeMode(i, c->autoSize() ? QHeaderView::Stretch : QHeaderView::Interactive);
    if (!c->autoSize()) header->resizeSection(i, c->width());
  }
  syncing_ = false;
}

void TListView::itemChanged(const TListItem* item, int change) {
  // The scratch item, removed items (index_ < 0) and owner-data lists report no change here.
  if (item == temp_.get() || item->index_ < 0 || owner_data_) return;
  if (model_->direct()) model_->rowsChanged(item->index_, item->index_);
  if (OnChange) fire(OnChange, this, const_cast<TListItem*>(item), change);
}

// The user's selection and the code's. Rows leaving the list (their selection goes with
// them) and selections made while a view paints fire nothing.
void TListView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  // generation_ is copied so that a handler changing the list is noticed, and the loop then stops
  // before it touches rows that moved.
  if (destroying_ || modelBusy()) return;
  const uint64_t generation = generation_;
  auto each = [&](const QItemSelection& ranges, bool on) {
    for (const QItemSelectionRange& r : ranges) {
      // Skipped: ranges that neither start at column 0 nor span every column, since they select
      // only part of a row.
      if (r.left() != 0 && r.width() < model_->columnCount()) continue;
      if (owner_data_ && r.height() > 1) {
        // For owner data, a range of several rows is reported once through OnDataStateChange with
        // the isSelected bit as the old and new state, rather than row by row.
        const uint32_t old_state = on ? 0 : 1u << isSelected, new_state = on ? 1u << isSelected : 0;
        fire(OnDataStateChange, this, r.top(), r.bottom(), old_state, new_state);
        continue;
      }
      for (int row = r.top(); row <= r.bottom(); ++row) {
        if (generation != generation_) return;
        TListItem* item = rowItem(row);
        if (!item) return;
        if (OnChange) fire(OnChange, this, item, static_cast<int>(ctState));
        if (generation != generation_) return;
        // The row is looked up again because OnChange may have changed what rowItem returns.
        if (OnSelectItem) fire(OnSelectItem, this, rowItem(row), on);
      }
    }
  };
  // Deselections are reported first. The selections follow only if no handler changed the list
  // meanwhile.
  each(deselected, false);
  if (generation == generation_) each(selected, true);
}

bool TListView::rowSelected(int row) const {
  // Rows past the model's count are not selected. The state is read from column 0, where whole-row
  // selections always include it.
  return row < model_->rowCount() && selection_->isSelected(model_->index(row, 0));
}

void TListView::setRowSelected(int row, bool s) {
  const QModelIndex idx = model_->index(row, 0);
  if (!idx.isValid()) return;
  QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::Rows;
  // Selecting in single-select mode clears every other row first. In multi-select it adds to the
  // selection.
  flags |= s ? (multiSelect() ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect)
             : QItemSelectionModel::Deselect;
  selection_->select(idx, flags);
}

TListItem* TListView::selected() const {
  int first = -1;
  // Ranges are not ordered, so the lowest top over all of them gives the first selected row.
  for (const QItemSelectionRange& r : selection_->selection())
    if (first < 0 || r.top() < first) first = r.top();
  return first >= 0 ? rowItem(first) : nullptr;
}

void TListView::setSelected(TListItem* item) {
  // A null item, one of another list or one already removed clears the whole selection.
  if (!item || item->listView() != this || item->index_ < 0) {
    selection_->clearSelection();
    return;
  }
  setRowSelected(item->index_, true);
}

// With no current index the row is -1, and rowItem answers nullptr.
TListItem* TListView::itemFocused() const { return rowItem(selection_->currentIndex().row()); }

void TListView::setItemFocused(TListItem* item) {
  if (item && item->listView() == this && item->index_ >= 0) item->setFocused(true);
  else selection_->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

TListItem* TListView::dropTarget() const { return drop_target_; }

void TListView::setDropTarget(TListItem* item) {
  // Owner-data rows share one scratch item, so none of them can be kept as the drop target.
  drop_target_ = item && item->listView() == this && item->index_ >= 0 && !owner_data_ ? item : nullptr;
}

TListItem* TListView::topItem() const {
  // The row at viewport point (1, 1), just inside the top-left corner, is the first one shown.
  const QModelIndex idx = view()->indexAt(QPoint(1, 1));
  return idx.isValid() ? rowItem(idx.row()) : nullptr;
}

int TListView::selCount() const {
  int n = 0;
  for (const QItemSelectionRange& r : selection_->selection())
    if (r.left() == 0) n += r.height();
  return n;
}

int TListView::visibleRowCount() const {
  if (rowCount() == 0 || model_->rowCount() == 0) return 0;
  // Every row is taken to be as high as row 0, and the height is at least 1 to avoid dividing by
  // zero. Example: a viewport of 150 pixels with rows 20 high gives 7.
  const int h = std::max(1, view()->visualRect(model_->index(0, 0)).height());
  return view()->viewport()->height() / h;
}

int TListView::itemIndex() const {
  const TListItem* item = selected();
  return item ? item->index_ : -1;
}

void TListView::setItemIndex(int index) {
  // Out of range, including -1, clears the selection.
  if (index < 0 || index >= model_->rowCount()) {
    selection_->clearSelection();
    return;
  }
  const QModelIndex idx = model_->index(index, 0);
  // Makes the row current and the only selected one in a single step.
  selection_->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

TPoint TListView::viewOrigin() const {
  // The scroll bars' values are the view's scroll offsets.
  return {view()->horizontalScrollBar()->value(), view()->verticalScrollBar()->value()};
}

TRect TListView::boundingRect() const {
  const int n = model_->rowCount();
  if (n == 0) return {0, 0, 0, 0};
  const TRect first = itemRect(0, drBounds);
  if (view_style_ == vsReport) {
    // Report rows are uniform in height, so the box is the first row's, stretched over n rows.
    // Example: a first row at top 24 and 18 high, with 10 rows, gives bottom 204.
    const int h = first.height();
    return {first.left, first.top, first.right, first.top + h * n};
  }
  TRect all = first;
  // In the icon views items can sit anywhere, so the box is the union of every item's bounds.
  for (int row = 1; row < n; ++row) {
    const TRect r = itemRect(row, drBounds);
    all = {std::min(all.left, r.left), std::min(all.top, r.top), std::max(all.right, r.right),
           std::max(all.bottom, r.bottom)};
  }
  return all;
}

bool TListView::alphaSort() {
  auto& v = items_->items_;
  // Answers false without sorting for owner data, a sort already running or a list being
  // destroyed.
  if (owner_data_ || sorting_ || destroying_) return false;
  sorting_ = true;
  std::vector<uint32_t> order(v.size());
  // Row positions are sorted rather than items, so the items are moved only after all comparisons
  // succeed.
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint32_t>(i);
  try {
    if (OnCompare) {
      // The comparison runs script handlers: the items are held still (changes refused).
      mergeSort(order, [&](uint32_t a, uint32_t b) {
        int c = 0;
        // The handler sets c; a negative c puts a before b. Zero or positive keeps the order,
        // because the merge is stable.
        fire(OnCompare, this, v[a], v[b], 0, c);
        return c < 0;
      });
    } else {
      // Every key made once, into one buffer: the comparisons are plain byte compares.
      std::string buffer;
      std::vector<size_t> ends(v.size());
      for (size_t i = 0; i < v.size(); ++i) {
        // Each key is added to the buffer's end, through caption_key_ when set or as the raw
        // caption. ends[i] records where key i stops. Example: captions "ab" and "c" give buffer
        // "abc" and ends {2, 3}.
        if (caption_key_) caption_key_(v[i]->caption_, buffer);
        else buffer += v[i]->caption_;
        ends[i] = buffer.size();
      }
      auto key = [&](uint32_t i) {
        // A key runs from the previous end to its own end; with ends {2, 3}, key(1) is the slice
        // from 2 of length 1, which is "c".
        const size_t begin = i == 0 ? 0 : ends[i - 1];
        return std::string_view(buffer).substr(begin, ends[i] - begin);
      };
      mergeSort(order, [&](uint32_t a, uint32_t b) { return key(a) < key(b); });
    }
  } catch (...) {
    // If a comparison throws, the items were never moved. Only the flag is cleared before the
    // exception goes on.
    sorting_ = false;
    throw;
  }
  const bool direct = model_->direct();
  // A direct model is told of a layout change around the reorder, which keeps its indexes valid.
  // Otherwise the model is reset later.
  if (direct) emit model_->layoutAboutToBeChanged();
  std::vector<TListItem*> sorted(v.size());
  std::vector<uint32_t> new_row(v.size());
  for (size_t k = 0; k < order.size(); ++k) {
    sorted[k] = v[order[k]];
    // new_row maps each old row to its new one. Example: captions b, a, c give order {1, 0, 2} and
    // new_row {1, 0, 2}.
    new_row[order[k]] = static_cast<uint32_t>(k);
  }
  v.swap(sorted);
  renumber(0);
  if (direct) {
    model_->reorderRows(new_row);
    emit model_->layoutChanged();
  } else {
    model_->scheduleReset();
  }
  ++generation_;
  sorting_ = false;
  return true;
}

void TListView::arrange(int) {
  // Only the list view arranges its items; report view has nothing to arrange.
  if (view_style_ != vsReport) list_->doItemsLayout();
}

TListItem* TListView::findCaption(int start, const std::string& value, bool partial, bool inclusive, bool wrap) {
  const int n = rowCount();
  if (n == 0) return nullptr;
  if (owner_data_) {
    int index = -1;
    // Owner-data lists ask OnDataFind for the index; an answer outside the rows gives nullptr.
    fire(OnDataFind, this, static_cast<int>(partial ? ifPartialString : ifExactString), value, TPoint{0, 0}, 0,
         start, static_cast<int>(sdAll), wrap, index);
    return index >= 0 && index < rowCount() ? items_->item(index) : nullptr;
  }
  // The scan starts at start itself when inclusive, else one past it, clamped to 0..n. Example: n
  // = 5 and start = 3, not inclusive, scans row 4 and then, with wrap, rows 0..3.
  const int first = std::clamp(inclusive ? start : start + 1, 0, n);
  auto matches = [&](int row) {
    const std::string& caption = items_->items_[static_cast<size_t>(row)]->caption_;
    return partial ? startsWithText(caption, value) : sameText(caption, value);
  };
  for (int row = first; row < n; ++row)
    if (matches(row)) return items_->items_[static_cast<size_t>(row)];
  if (wrap)
    for (int row = 0; row < first && row < n; ++row)
      if (matches(row)) return items_->items_[static_cast<size_t>(row)];
  return nullptr;
}

// Control coordinates are turned into coordinates of the shown view's viewport, where the hit test
// works.
QPoint TListView::toViewport(int x, int y) const { return view()->viewport()->mapFrom(widget(), QPoint(x, y)); }

TListItem* TListView::getItemAt(int x, int y) const {
  const QModelIndex idx = view()->indexAt(toViewport(x, y));
  return idx.isValid() ? rowItem(idx.row()) : nullptr;
}

TListItem* TListView::getNearestItem(TPoint point, int direction) const {
  const int n = model_->rowCount();
  TListItem* best = nullptr;
  int64_t best_distance = 0;
  for (int row = 0; row < n && row < rowCount(); ++row) {
    const TRect r = itemRect(row, drBounds);
    // sdAll takes every item. Each other direction takes only items lying wholly past the point on
    // that side.
    const bool inside = direction == sdAll || (direction == sdBelow && r.top >= point.y) ||
                        (direction == sdAbove && r.bottom <= point.y) || (direction == sdRight && r.left >= point.x) ||
                        (direction == sdLeft && r.right <= point.x);
    if (!inside) continue;
    // The distance is squared between the item's centre and the point, in 64 bits so squaring
    // large coordinates cannot overflow int. On a tie the earlier row stays.
    const int64_t dx = (r.left + r.right) / 2 - point.x, dy = (r.top + r.bottom) / 2 - point.y;
    const int64_t d = dx * dx + dy * dy;
    if (!best || d < best_distance) {
      best = rowItem(row);
      best_distance = d;
    }
  }
  return best;
}

uint32_t TListView::itemStates(int row) const {
  uint32_t s = 0;
  if (rowSelected(row)) s |= 1u << isSelected;
  if (selection_->currentIndex().row() == row) s |= 1u << isFocused;
  // Cut and drop-highlight are stored on real items only, so owner-data rows report only selection
  // and focus.
  if (!owner_data_ && row < rowCount()) {
    const TListItem* item = items_->items_[static_cast<size_t>(row)];
    if (item->cut_) s |= 1u << isCut;
    if (drop_target_ == item) s |= 1u << isDropHilited;
  }
  return s;
}

// The next item from start (nil: from the first) in index order, forward for sdAll, sdBelow
// and sdRight, backward for sdAbove and sdLeft, that has every state asked for.
TListItem* TListView::getNextItem(TListItem* start, int direction, uint32_t states) const {
  // Only the four states that itemStates can report are matched; other bits asked for are ignored.
  // Asking for none matches the first row reached.
  const uint32_t wanted = states & ((1u << isCut) | (1u << isDropHilited) | (1u << isFocused) | (1u << isSelected));
  const int n = rowCount();
  const int from = start && start->listView() == this ? start->index_ : -1;
  const bool back = direction == sdAbove || direction == sdLeft;
  // The scan steps one row at a time from the row next to start, up or down, and stops at either
  // end without wrapping.
  for (int row = back ? from - 1 : from + 1; row >= 0 && row < n; row += back ? -1 : 1)
    if ((itemStates(row) & wanted) == wanted) return rowItem(row);
  return nullptr;
}

uint32_t TListView::getHitTestInfoAt(int x, int y) const {
  uint32_t bits = 0;
  // Points outside the control report only their side bits, combined for corners, and skip the
  // item test.
  if (y < 0) bits |= 1u << htAbove;
  if (y >= height()) bits |= 1u << htBelow;
  if (x < 0) bits |= 1u << htToLeft;
  if (x >= width()) bits |= 1u << htToRight;
  if (bits) return bits;
  const QModelIndex idx = view()->indexAt(toViewport(x, y));
  if (!idx.isValid()) return 1u << htNowhere;
  // Any point on an item reports both htOnItem and htOnLabel; no finer part is told apart.
  return (1u << htOnItem) | (1u << htOnLabel);
}

// Editing is under way while the shown view's delegate holds an open editor.
bool TListView::isEditing() const { return !delegate()->editor().isNull(); }

void TListView::scroll(int dx, int dy) {
  QScrollBar* h = view()->horizontalScrollBar();
  QScrollBar* v = view()->verticalScrollBar();
  // The scroll bars keep their values within their own ranges, so a delta past either end stops at
  // that end.
  h->setValue(h->value() + dx);
  v->setValue(v->value() + dy);
}

int TListView::stringWidth(const std::string& text) const {
  return QFontMetrics(view()->font()).horizontalAdvance(qs(text));
}

void TListView::updateItems(int first, int last) {
  // first is raised to 0; an empty or reversed range does nothing. filled_row_ is cleared so
  // owner-data rows are refilled on the next read.
  first = std::max(first, 0);
  if (last < first) return;
  filled_row_ = -1;
  if (model_->direct()) model_->rowsChanged(first, last);
}

TRect TListView::itemRect(int row, int code) const {
  const QModelIndex idx = model_->index(row, 0);
  if (!idx.isValid()) return {0, 0, 0, 0};
  QRect r = view()->visualRect(idx);
  if (view_style_ == vsReport && code != drLabel && code != drIcon)
    r.setRight(r.left() + std::max(r.width(), tree_->header()->length()) - 1);
  // Only the icon view has an icon area: the cell minus one line of text at the bottom. In the
  // other styles the icon rectangle is zero wide.
  if (code == drIcon) r.setWidth(view_style_ == vsIcon ? r.width() : 0);
  if (code == drIcon && view_style_ == vsIcon) r.setHeight(std::max(0, r.height() - view()->fontMetrics().height()));
  const QPoint offset = view()->viewport()->mapTo(widget(), QPoint(0, 0));
  r.translate(offset);
  // The rectangle is moved from viewport to control coordinates, and right and bottom become
  // exclusive (plus 1).
  return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

bool TListView::handleEvent(QObject* target, QEvent* event) {
  if (event->type() == QEvent::Paint && target == view()->viewport()) {
    // A paint starts: owner-data rows are filled afresh; the handlers see the client area.
    filled_row_ = -1;
    ModelDepth depth(*this);
    const QRect r = view()->viewport()->rect();
    const TRect rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    bool default_draw = true;
    fire(OnCustomDraw, this, rect, default_draw);
    // A handler that clears default_draw skips the advanced handler and, below, the paint itself,
    // since the event is then taken as handled.
    if (default_draw) fire(OnAdvancedCustomDraw, this, rect, static_cast<int>(cdPrePaint), default_draw);
    if (owner_data_ && OnDataHint && model_->rowCount() > 0) {
      const QModelIndex top = view()->indexAt(QPoint(1, 1));
      QModelIndex bottom = view()->indexAt(QPoint(1, r.bottom() - 1));
      const int first = top.isValid() ? top.row() : 0;
      // If no row sits at the viewport's bottom edge, the rows end above it, so the hint runs to
      // the last row.
      const int last = bottom.isValid() ? bottom.row() : model_->rowCount() - 1;
      fire(OnDataHint, this, first, last);
    }
    if (!default_draw) return true;
  }
  return TWinControl::handleEvent(target, event);
}

}  // namespace kgui
