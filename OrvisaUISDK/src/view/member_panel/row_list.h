#pragma once

#include <QListWidget>
#include <functional>
#include <utility>
#include <vector>

#include "view/member_panel/member_row.h"

namespace client_mirel {

/// The rows of one list widget. They are reused: one that is not needed is unbound and hidden.
template <class Row>
class RowList {
 public:
  /// `on_new_row` runs before the row is first bound.
  explicit RowList(QListWidget* list, std::function<void(Row*)> on_new_row = nullptr)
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
  }

  /// Row i shows member i.
  void bind(const Members& members) {
    growTo(static_cast<int>(members.size()));
    for (std::size_t i = 0; i < rows_.size(); ++i)
      bindRow(i, i < members.size() ? members[i].get() : nullptr);
  }

  /// The other rows keep their members. Takes null.
  void hide(const Row* row) {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      if (rows_[i] == row) bindRow(i, nullptr);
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
    for (int i = first_new; i < count; ++i) {
      auto* item = new QListWidgetItem;
      item->setSizeHint({MemberRow::kSize.height(), MemberRow::kSize.height()});
      list_->addItem(item);
    }
    for (int i = first_new; i < count; ++i) {
      // Made in its final place, so that its style is worked out only once.
      auto* row = new Row(list_->viewport());
      if (on_new_row_) on_new_row_(row);
      list_->setItemWidget(list_->item(i), row);
      rows_.push_back(row);
    }
  }

  void bindRow(std::size_t index, OVFeedClient* client) {
    const int row = static_cast<int>(index);
    // Even a call that changes nothing has the whole list laid out again.
    if (list_->isRowHidden(row) != !client) list_->setRowHidden(row, !client);
    rows_[index]->SetItem(client);
  }

  QListWidget* const list_;
  const std::function<void(Row*)> on_new_row_;
  std::vector<Row*> rows_;
};

}  // namespace client_mirel
