#pragma once

#include <QPointer>

#include "base_view/base_view.h"
#include "base_view/common/control/msg_box_dialog_ui.h"

namespace client_mirel {

/// A plain, modeless two-button message box for code that makes one directly. The routed
/// `MessageBoxDialog` is another class, with other answers.
class MsgBoxDialog : public BaseQtDialogView {
 public:
  ~MsgBoxDialog() override;

  using View::create;
  /// Builds the hidden window once, as a child of the main view's if there is one.
  void create(VariantPtr value) override;
  /// Needs the Strings "window_title", "content", "left_btn_txt" and "right_btn_txt". The handler
  /// runs once, after the box has hidden: with Int64 1 for the left button, 0 for the right one,
  /// and null when the box was closed.
  void showDialog(VariantPtr parameters, DialogResultHandler handler) override;
  void doModal(VariantPtr parameters, DialogResultHandler handler) override;
  void notify(ViewEventCode code, VariantPtr value) override;
  void hide() override;
  void close() override { hide(); }
  QWidget* getWidget() override;
  QWidget* getContainer() override;

 private:
  DialogResultHandler handler_;
  VariantPtr result_;
  QPointer<MsgBoxDialogUI> widget_;
};

}  // namespace client_mirel
