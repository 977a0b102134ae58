#include "base_view/common/control/px_interactive_label.h"

#include <QMouseEvent>
#include <utility>

namespace client_mirel {

void PXInteractiveLabel::mousePressEvent(QMouseEvent* event) {
  QLabel::mousePressEvent(event);
  pressed_ = true;
}

void PXInteractiveLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (std::exchange(pressed_, false) && rect().contains(event->pos())) emit clicked();
}

}  // namespace client_mirel
