// The list view's delegate: painting through the custom-draw events and editing captions in
// place.
#include <QLineEdit>
#include <QPainter>

#include "platform/gui/guard.h"
#include "platform/gui/list_view_internal.h"
#include "platform/gui/qt_convert.h"

namespace kgui {

// Gives no editor for a read-only list, for any column but the caption's, or for a row the model
// announces but the list no longer holds. OnEditing may clear allow to refuse. If the handler
// changed the list, generation_ no longer matches and the index may name another item, so no
// editor is made. The editor is kept in editor_ so that cancelEdit can close it later.
QWidget* ListViewDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
  if (lv_.readOnly() || index.column() != 0 || index.row() >= lv_.rowCount()) return nullptr;
  const uint64_t generation = lv_.generation_;
  TListItem* item = lv_.rowItem(index.row());
  if (!item) return nullptr;
  bool allow = true;
  fire(lv_.OnEditing, &lv_, item, allow);
  if (!allow || generation != lv_.generation_) return nullptr;
  editor_ = QStyledItemDelegate::createEditor(parent, option, index);
  return editor_;
}

// The text goes through OnEdited by reference, so the handler may change it before it becomes the
// caption.
void ListViewDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const {
  auto* line = qobject_cast<QLineEdit*>(editor);
  const int row = index.row();
  if (!line || row >= lv_.rowCount()) return;
  const uint64_t generation = lv_.generation_;
  TListItem* item = lv_.rowItem(row);
  if (!item) return;
  std::string text = ss(line->text());
  fire(lv_.OnEdited, &lv_, item, text);
  // The handler may have changed the list, so the row is checked again and its item fetched
  // afresh. The caption is set through setCaption, so OnChanging can still refuse it and a list
  // sorted by caption sorts again.
  if (generation != lv_.generation_ || row >= lv_.rowCount()) return;
  if (TListItem* now = lv_.rowItem(row)) now->setCaption(text);
}

void ListViewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // Marks the model busy for the whole paint, so row changes made by the draw handlers wait for a
  // reset.
  ModelDepth depth(lv_);
  const int row = index.row(), column = index.column();
  const uint64_t generation = lv_.generation_;
  TListItem* item = row < lv_.rowCount() ? lv_.rowItem(row) : nullptr;
  if (!item) return;
  uint32_t state = 0;
  if (option.state & QStyle::State_Selected) state |= 1u << cdsSelected;
  if (option.state & QStyle::State_HasFocus) state |= 1u << cdsFocused;
  if (item->checked()) state |= 1u << cdsChecked;
  // QRect's right() and bottom() are inclusive and TRect's edges are exclusive. For example, a
  // cell at left 0 and 100 wide has right() 99, which becomes right 100.
  const TRect rect{option.rect.left(), option.rect.top(), option.rect.right() + 1, option.rect.bottom() + 1};
  bool default_draw = true;
  if (column == 0) {
    // An owner-drawn report list paints column 0 only through OnDrawItem, with no default
    // painting. Only the selected and focused flags are passed on to it.
    if (lv_.ownerDraw() && lv_.viewStyle() == vsReport && lv_.OnDrawItem) {
      uint32_t od = 0;
      if (state & (1u << cdsSelected)) od |= 1u << odSelected;
      if (state & (1u << cdsFocused)) od |= 1u << odFocused;
      fire(lv_.OnDrawItem, &lv_, item, rect, od);
      return;
    }
    // The events fire in order. Each later one fires only while generation_ is unchanged, so no
    // handler sees an item that was taken out by the one before it.
    fire(lv_.OnGetImageIndex, &lv_, item);
    if (generation == lv_.generation_) fire(lv_.OnCustomDrawItem, &lv_, item, state, default_draw);
    if (default_draw && generation == lv_.generation_)
      fire(lv_.OnAdvancedCustomDrawItem, &lv_, item, state, static_cast<int>(cdPrePaint), default_draw);
  } else {
    int image = item->subItemImage(column - 1);
    fire(lv_.OnGetSubItemImage, &lv_, item, column, image);
    if (generation == lv_.generation_) fire(lv_.OnCustomDrawSubItem, &lv_, item, column, state, default_draw);
    if (default_draw && generation == lv_.generation_)
      fire(lv_.OnAdvancedCustomDrawSubItem, &lv_, item, column, state, static_cast<int>(cdPrePaint), default_draw);
  }
  // Default painting is skipped when a handler cleared default_draw, when the list changed, or
  // when the row is gone.
  if (!default_draw || generation != lv_.generation_ || row >= lv_.rowCount()) return;
  if (column > 0 && !lv_.rowSelect()) {
    // Without RowSelect the selection shows on the caption only, as the platform draws it.
    QStyleOptionViewItem unselected(option);
    unselected.state &= ~QStyle::State_Selected;
    return QStyledItemDelegate::paint(painter, unselected, index);
  }
  QStyledItemDelegate::paint(painter, option, index);
}

}  // namespace kgui
