#pragma once

#include <QListWidget>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "view/member_panel/member_row.h"
#include "view/member_panel/row_list_widget.h"

namespace client_mirel {

/// Puts a row on its item as it is. The standard delegate first works out where an item's text would go,
/// which at every layout of a long list adds up to milliseconds.
class RowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void updateEditorGeometry(QWidget* row, const QStyleOptionViewItem& option,
                            const QModelIndex& /*index*/) const override {
    row->setGeometry(option.rect);
  }
};

/// The rows of one list widget. They are reused: one that is not needed is unbound and hidden.
template <class Row>
class RowList {
 public:
  /// `on_new_row` runs before the row is first bound.
  explicit RowList(RowListWidget* list, std::function<void(Row*)> on_new_row = nullptr)
      : list_(list), on_new_row_(std::move(on_new_row)) {
    list->setStyleSheet(
        "QListWidget::item::selected{background-color:rgba(255,255,255,17%);}"
        "QListWidget::item::hover{background-color:rgba(255,255,255,17%);}");
    list->setFrameShape(QFrame::NoFrame);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list->setFocusPolicy(Qt::NoFocus);
    list->setDragDropMode(QAbstractItemView::InternalMove);
    list->setDragEnabled(false);
    list->setUniformItemSizes(true);
    list->setItemDelegate(new RowDelegate(list));
  }

  /// Row i shows member i, as it is now. When one member came or went, the rows after that place move
  /// instead of taking their neighbours' members, so that no other row is restyled.
  void bind(const Members& members) {
    if (!insertOrRemoveOne(members)) {
      growTo(static_cast<int>(members.size()));
      for (std::size_t i = 0; i < rows_.size(); ++i)
        bindRow(i, i < members.size() ? members[i].get() : nullptr);
      bound_ = members.size();
    }
    list_->layOutNow();
  }

  /// The other rows keep their members. Takes null.
  void hide(const Row* row) {
    for (std::size_t i = 0; i < bound_; ++i) {
      if (rows_[i] != row) continue;
      removeRow(i);
      return list_->layOutNow();
    }
  }

  /// Hidden ones too.
  const std::vector<Row*>& all() const { return rows_; }

  /// Those that show a member.
  std::vector<Row*> shown() const {
    std::vector<Row*> rows;
    for (Row* row : rows_) {
      if (row->GetClient()) rows.push_back(row);
    }
    return rows;
  }

  /// The first row whose member satisfies `matches`, or null.
  template <class Predicate>
  Row* find(Predicate matches) const {
    for (Row* row : rows_) {
      if (const OVFeedClient* client = row->GetClient(); client && matches(*client)) return row;
    }
    return nullptr;
  }

 private:
  void growTo(int count) {
    const int first_new = list_->count();
    // All items first: a widget that is set after a new item has the whole list laid out again.
    for (int i = first_new; i < count; ++i) list_->addItem(newItem());
    for (int i = first_new; i < count; ++i) rows_.push_back(newRow(list_->item(i)));
  }

  static QListWidgetItem* newItem() {
    auto* item = new QListWidgetItem;
    item->setSizeHint({MemberRow::kSize.height(), MemberRow::kSize.height()});
    return item;
  }

  Row* newRow(QListWidgetItem* item) {
    // Made in its final place, so that its style is worked out only once.
    auto* row = new Row(list_->viewport());
    if (on_new_row_) on_new_row_(row);
    list_->setItemWidget(item, row);
    return row;
  }

  /// False, having changed nothing, unless `members` are the bound ones with one more or one fewer.
  bool insertOrRemoveOne(const Members& members) {
    const std::size_t count = members.size();
    if (count + 1 != bound_ && count != bound_ + 1) return false;
    std::size_t first = 0;
    while (first < std::min(count, bound_) && rows_[first]->GetClient() == members[first].get()) ++first;
    // Past the difference, the member i places further on, one way or the other.
    const std::size_t newer = count > bound_ ? 1 : 0;
    const std::size_t older = 1 - newer;
    for (std::size_t i = first; i + older < bound_; ++i) {
      if (rows_[i + older]->GetClient() != members[i + newer].get()) return false;
    }
    if (newer) {
      insertRow(first, members[first].get());
    } else {
      removeRow(first);
    }
    // The members who keep their rows may have changed as well, as binding each row again would have shown.
    for (std::size_t i = 0; i < bound_; ++i) {
      if (!newer || i != first) rows_[i]->RefreshInfo();
    }
    return true;
  }

  /// Takes a hidden row if there is one, since making a row costs more than moving one.
  void insertRow(std::size_t index, OVFeedClient* client) {
    if (bound_ < rows_.size()) {
      moveRow(bound_, index);
    } else {
      QListWidgetItem* item = newItem();
      list_->insertItem(static_cast<int>(index), item);
      rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(index), newRow(item));
    }
    ++bound_;
    bindRow(index, client);
  }

  /// The row stays, unbound and hidden, for the next member.
  void removeRow(std::size_t index) {
    moveRow(index, rows_.size() - 1);
    --bound_;
    bindRow(rows_.size() - 1, nullptr);
  }

  /// Moves the item with its widget, which the list would delete if the item were taken out.
  void moveRow(std::size_t from, std::size_t to) {
    if (from == to) return;
    const int destination = static_cast<int>(from < to ? to + 1 : to);
    list_->model()->moveRow({}, static_cast<int>(from), {}, destination);
    const auto at = [this](std::size_t index) { return rows_.begin() + static_cast<std::ptrdiff_t>(index); };
    if (from < to) {
      std::rotate(at(from), at(from + 1), at(to + 1));
    } else {
      std::rotate(at(to), at(from), at(from + 1));
    }
  }

  void bindRow(std::size_t index, OVFeedClient* client) {
    const int row = static_cast<int>(index);
    // Even a call that changes nothing has the whole list laid out again.
    if (list_->isRowHidden(row) != !client) list_->setRowHidden(row, !client);
    rows_[index]->SetItem(client);
  }

  RowListWidget* const list_;
  const std::function<void(Row*)> on_new_row_;
  std::vector<Row*> rows_;
  std::size_t bound_ = 0;  // The first rows are bound, the others hidden.
};

}  // namespace client_mirel
