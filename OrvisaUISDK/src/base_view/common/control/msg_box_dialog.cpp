/*
 * Shows a two-button box and returns its answer through a handler. The window reports a button as
 * an answered event, whose value is stored; that event and a close event both end in hide(), which
 * passes on whatever is stored.
 */
#include "base_view/common/control/msg_box_dialog.h"

#include <utility>

namespace client_mirel {

MsgBoxDialog::~MsgBoxDialog() {
  // A window with a parent is left for that parent to delete.
  if (!getContainer()) DisposeWidget(widget_);
}

void MsgBoxDialog::create(VariantPtr value) {
  if (widget_) return;
  widget_ = new MsgBoxDialogUI(BaseQtView::getWidgetFromPath(kMainViewPath));
  widget_->createQt(weak_from_this(), std::move(value));
}

void MsgBoxDialog::showDialog(VariantPtr parameters, DialogResultHandler handler) {
  // The window dies with its parent, so it may have to be built again.
  create(parameters);
  handler_ = std::move(handler);
  if (!parameters) throw bad_variant_access();
  Variant& texts = *parameters;
  widget_->setTitle(texts["window_title"].asString());
  widget_->setContent(texts["content"].asString());
  widget_->setLeftButtonText(texts["left_btn_txt"].asString());
  widget_->setRightButtonText(texts["right_btn_txt"].asString());
  widget_->showNormal();
}

void MsgBoxDialog::doModal(VariantPtr parameters, DialogResultHandler handler) {
  // Returns at once, without waiting for the answer.
  showDialog(std::move(parameters), std::move(handler));
}

void MsgBoxDialog::notify(ViewEventCode code, VariantPtr value) {
  if (code == view_event::kMessageBoxAnswered) {
    result_ = std::move(value);
    hide();
  } else if (code == view_event::kClose) {
    hide();
  }
}

void MsgBoxDialog::hide() {
  if (widget_) widget_->hide();
  // Taken out first, since the handler may show the box again with a new one.
  const DialogResultHandler handler = std::exchange(handler_, nullptr);
  VariantPtr result = std::exchange(result_, nullptr);
  // Both fields are empty by now, so a second hide() calls nothing and an old answer cannot reach
  // a later handler.
  if (handler) handler(std::move(result));
}

QWidget* MsgBoxDialog::getWidget() { return widget_; }

QWidget* MsgBoxDialog::getContainer() { return widget_ ? widget_->parentWidget() : nullptr; }

}  // namespace client_mirel
