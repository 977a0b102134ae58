#include "base_view/common/control/popup_ui.h"

#include <QEvent>

#include "base_view/view_helper.h"

namespace client_mirel {

void PopupUI::setupUi(VariantPtr /*value*/) {
  setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
  moveToDesktopCenter(this);
}

void PopupUI::setResult(VariantPtr result) {
  result_ = std::move(result);
  hide();
}

bool PopupUI::event(QEvent* event) {
  if (event->type() == QEvent::Hide) {
    notifyView(result_ ? view_event::kPopupChosen : view_event::kPopupDismissed, result_);
  }
  return QWidget::event(event);
}

}  // namespace client_mirel
