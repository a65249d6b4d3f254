// The list view's model: what both views ask of the items, row by row and column by column,
// and the changes of rows it announces to them, at once or by a reset.
#include <QTimer>
#include <algorithm>

#include "platform/gui/guard.h"
#include "platform/gui/list_view_internal.h"
#include "platform/gui/qt_convert.h"

namespace kgui {

// Coalesces reset requests. While one is pending, further calls do nothing. The reset runs from
// the event loop after the current call stack returns, through a zero-delay single shot tied to
// this object.
void ListViewModel::scheduleReset() {
  if (reset_pending_) return;
  reset_pending_ = true;
  QTimer::singleShot(0, this, [this] { resetNow(); });
}

void ListViewModel::resetNow() {
  // While the list view reports the model busy, the reset is put off again. The flag is cleared
  // first, because scheduleReset would otherwise return at once.
  if (lv_.modelBusy()) {
    reset_pending_ = false;
    scheduleReset();
    return;
  }
  ModelDepth depth(lv_);
  beginResetModel();
  // The flag is cleared only after beginResetModel, so a request made while the views prepare for
  // this reset is absorbed by it.
  reset_pending_ = false;
  rows_ = lv_.rowCount();
  // The cached counts are read again from the list view. The column count is never below 1, so a
  // list without columns still shows its captions in column 0.
  columns_ = std::max(1, lv_.columns()->count());
  endResetModel();
  lv_.columnsChanged();
}

// Announces rows first..last (inclusive) around change, which makes the real insertion. The cached
// count grows by last - first + 1, e.g. first 2 and last 4 add 3.
void ListViewModel::insertRowsNow(int first, int last, const std::function<void()>& change) {
  {
    ModelDepth depth(lv_);
    beginInsertRows({}, first, last);
    change();
    rows_ += last - first + 1;
    endInsertRows();
  }
  // If change did not add exactly that many rows, the cache and the list view disagree, and a full
  // reset is queued to bring them back in line.
  if (rows_ != lv_.rowCount()) scheduleReset();
}

void ListViewModel::removeRowsNow(int first, int last, const std::function<void()>& change) {
  {
    ModelDepth depth(lv_);
    beginRemoveRows({}, first, last);
    change();
    rows_ -= last - first + 1;
    endRemoveRows();
  }
  // As after an insertion, a count that differs from the list view's queues a full reset.
  if (rows_ != lv_.rowCount()) scheduleReset();
}

void ListViewModel::setColumnCount(int n) {
  // With at least one column, growing from 2 to 5 inserts columns 2..4 and shrinking from 5 to 2
  // removes columns 2..4. The header change is announced even when the count stays, so captions
  // are read again.
  n = std::max(1, n);
  if (n > columns_) {
    beginInsertColumns({}, columns_, n - 1);
    columns_ = n;
    endInsertColumns();
  } else if (n < columns_) {
    beginRemoveColumns({}, n, columns_ - 1);
    columns_ = n;
    endRemoveColumns();
  }
  emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
}

void ListViewModel::rowsChanged(int first, int last) {
  // Nothing is announced on an empty model or a range starting past the end. The end is clamped,
  // e.g. rows_ 10 and range 8..20 give rows 8..9 across every column.
  if (rows_ == 0 || first >= rows_) return;
  emit dataChanged(index(first, 0), index(std::min(last, rows_ - 1), columns_ - 1));
}

// new_row_of_old maps each old row to its new row. Persistent indexes (such as the selection and
// the current item) move with their rows. One whose old row lies outside the map becomes invalid.
void ListViewModel::reorderRows(const std::vector<uint32_t>& new_row_of_old) {
  const QModelIndexList from = persistentIndexList();
  QModelIndexList to;
  to.reserve(from.size());
  for (const QModelIndex& i : from) {
    const size_t old = static_cast<size_t>(i.row());
    to.append(old < new_row_of_old.size() ? index(static_cast<int>(new_row_of_old[old]), i.column()) : QModelIndex());
  }
  changePersistentIndexList(from, to);
}

QVariant ListViewModel::data(const QModelIndex& index, int role) const {
  // Rows past the list view's present count give nothing, even when the cached count is still
  // larger between a change and its reset.
  if (!index.isValid() || index.row() >= lv_.rowCount()) return {};
  if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::CheckStateRole && role != Qt::ToolTipRole &&
      role != Qt::TextAlignmentRole)
    return {};
  const int column = index.column();
  // Alignment is taken from the column alone, without fetching the item. A missing column reads as
  // left-justified, and the text is always centred vertically.
  if (role == Qt::TextAlignmentRole) {
    const TListColumn* c = lv_.columns()->items(column);
    const int a = c ? c->alignment() : taLeftJustify;
    return QVariant::fromValue(Qt::AlignVCenter | (a == taRightJustify ? Qt::AlignRight
                                                   : a == taCenter     ? Qt::AlignHCenter
                                                                       : Qt::AlignLeft));
  }
  // ModelDepth is held while the item is fetched and while OnInfoTip runs.
  ModelDepth depth(lv_);
  TListItem* item = lv_.rowItem(index.row());
  if (!item) return {};
  switch (role) {
    case Qt::CheckStateRole:
      if (!lv_.checkboxes() || column != 0) return {};
      return item->checked() ? Qt::Checked : Qt::Unchecked;
    case Qt::ToolTipRole: {
      // The tooltip comes from the OnInfoTip handler, which fills tip. An empty tip gives no
      // tooltip.
      if (!lv_.OnInfoTip) return {};
      std::string tip;
      fire(lv_.OnInfoTip, &lv_, item, tip);
      return tip.empty() ? QVariant() : QVariant(qs(tip));
    }
    default:
      // Column 0 is the caption, and column n is sub-item n - 1, e.g. column 3 reads subItems
      // index 2. Columns past the item's sub-items show empty text.
      if (column == 0) return qs(item->caption());
      if (column - 1 < item->subItems()->count()) return qs(item->subItems()->get(column - 1));
      return QString();
  }
}

bool ListViewModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // Only the check state can be written. The call still reports success when no item is found for
  // the row.
  if (role != Qt::CheckStateRole || !index.isValid() || index.row() >= lv_.rowCount()) return false;
  if (TListItem* item = lv_.rowItem(index.row())) item->setChecked(value.toInt() == Qt::Checked);
  return true;
}

Qt::ItemFlags ListViewModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // Only column 0 can be edited (unless the list is read-only) and can carry a check box.
  if (index.column() == 0 && !lv_.readOnly()) f |= Qt::ItemIsEditable;
  if (index.column() == 0 && lv_.checkboxes()) f |= Qt::ItemIsUserCheckable;
  return f;
}

QVariant ListViewModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Only horizontal headers are answered. A section without a column shows an empty caption, and
  // it gives no alignment.
  if (orientation != Qt::Horizontal) return {};
  const TListColumn* c = lv_.columns()->items(section);
  if (role == Qt::DisplayRole) return c ? qs(c->caption()) : QString();
  if (role == Qt::TextAlignmentRole && c)
    return QVariant::fromValue(Qt::AlignVCenter | (c->alignment() == taRightJustify ? Qt::AlignRight
                                                   : c->alignment() == taCenter     ? Qt::AlignHCenter
                                                                                    : Qt::AlignLeft));
  return {};
}

}  // namespace kgui
