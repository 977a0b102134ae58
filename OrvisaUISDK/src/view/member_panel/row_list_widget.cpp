#include "view/member_panel/row_list_widget.h"

#include <algorithm>
#include <vector>

namespace client_mirel {

void RowListWidget::updateEditorGeometries() {
  // Places from a layout that is due would be out of date; when one is due, it comes back here.
  executeDelayedItemsLayout();
  const QRect sight = viewport()->rect();
  // Items run down in order, so only those from the one at the top of the sight to the first past it are
  // measured: working out an item's place costs the view a set of style options, and finding an item's
  // widget a look-up, each time.
  const bool in_order = flow() == TopToBottom && !isWrapping();
  const QModelIndex top = in_order ? indexAt(sight.topLeft()) : QModelIndex();
  std::vector<QWidget*> placed;
  for (int i = top.isValid() ? top.row() : 0; i < count(); ++i) {
    if (isRowHidden(i)) continue;
    const QRect place = visualRect(model()->index(i, 0));
    if (in_order && place.isValid() && place.top() > sight.bottom()) break;
    QWidget* row = itemWidget(item(i));
    if (!row || !place.intersects(sight)) continue;
    // Placed before it is shown, so that a row coming into sight sends no move of its own.
    row->setGeometry(place);
    row->show();
    placed.push_back(row);
  }
  // The viewport holds the items' widgets and nothing else; all but those in sight are hidden.
  // A copy, as hiding sends events whose handlers could change the children.
  const QObjectList children = viewport()->children();
  for (QObject* child : children) {
    if (!child->isWidgetType()) continue;
    auto* row = static_cast<QWidget*>(child);
    if (!row->isHidden() && std::find(placed.begin(), placed.end(), row) == placed.end()) row->hide();
  }
}

void RowListWidget::scrollContentsBy(int dx, int dy) {
  QListWidget::scrollContentsBy(dx, dy);
  updateEditorGeometries();
}

}  // namespace client_mirel
