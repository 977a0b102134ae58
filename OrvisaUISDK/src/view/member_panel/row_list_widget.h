#pragma once

#include <QListWidget>

namespace client_mirel {

/// A list of one widget per item in which only the widgets in sight are shown. The standard view shows and
/// places every item's widget at each layout, out of sight too, and every move of a shown widget has the
/// viewport work out again which of its hundreds of children cover it.
class RowListWidget : public QListWidget {
 public:
  using QListWidget::QListWidget;

  /// Lays out a change of the items at once. Left to the view, the layout waits for a timer and then runs
  /// inside the next paint, which moves the rows and so has the whole list painted a second time.
  void layOutNow() { executeDelayedItemsLayout(); }

 protected:
  void updateEditorGeometries() override;
  void scrollContentsBy(int dx, int dy) override;
};

}  // namespace client_mirel
