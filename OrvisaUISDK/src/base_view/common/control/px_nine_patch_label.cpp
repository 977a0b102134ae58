#include "base_view/common/control/px_nine_patch_label.h"

#include <QPainter>

#include "base_view/common/control/widget_tool.h"

namespace client_mirel {

void PXNinePatchLabel::updateNinePatch(const QString& path, int horizontal_edge, int vertical_edge) {
  path_ = path;
  horizontal_edge_ = horizontal_edge;
  vertical_edge_ = vertical_edge;
}

void PXNinePatchLabel::resizeEvent(QResizeEvent* /*event*/) {
  scaled_ = QWidgetTool::ninePatch(path_, horizontal_edge_, vertical_edge_, width(), height());
  update();
}

void PXNinePatchLabel::paintEvent(QPaintEvent* /*event*/) {
  if (!path_.isEmpty()) QPainter(this).drawPixmap(rect(), scaled_);
}

void PXNinePatchLabel::mousePressEvent(QMouseEvent* /*event*/) { emit signalItemClick(); }

}  // namespace client_mirel
