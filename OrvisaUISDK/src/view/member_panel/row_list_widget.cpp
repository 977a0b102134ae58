#include "view/member_panel/row_list_widget.h"

namespace client_mirel {

void RowListWidget::updateEditorGeometries() {
  // Places from a layout that is due would be out of date; when one is due, it comes back here.
  executeDelayedItemsLayout();
  const QRect sight = viewport()->rect();
  // Items run down in order, so only those from the one at the top of the sight on are measured: working out
  // an item's place costs the view a set of style options each time.
  const bool in_order = flow() == TopToBottom && !isWrapping();
  const QModelIndex top = in_order ? indexAt(sight.topLeft()) : QModelIndex();
  const int first = top.isValid() ? top.row() : 0;
  bool past_sight = false;
  for (int i = 0; i < count(); ++i) {
    QWidget* row = itemWidget(item(i));
    if (!row) continue;
    QRect place;
    if (i >= first && !past_sight && !isRowHidden(i)) {
      place = visualRect(model()->index(i, 0));
      past_sight = in_order && top.isValid() && place.isValid() && place.top() > sight.bottom();
    }
    if (!place.isValid() || !place.intersects(sight)) {
      row->hide();
      continue;
    }
    // Placed before it is shown, so that a row coming into sight sends no move of its own.
    row->setGeometry(place);
    row->show();
  }
}

void RowListWidget::scrollContentsBy(int dx, int dy) {
  QListWidget::scrollContentsBy(dx, dy);
  updateEditorGeometries();
}

}  // namespace client_mirel
