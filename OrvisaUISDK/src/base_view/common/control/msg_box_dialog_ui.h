#pragma once

#include <string>

#include "base_view/common/control/dialog_ui.h"

namespace client_mirel {

/// The window of a `MsgBoxDialog`.
class MsgBoxDialogUI : public DialogUI {
  Q_OBJECT

 public:
  explicit MsgBoxDialogUI(QWidget* parent = nullptr) : DialogUI(parent) {}

  void setupUi(VariantPtr value) override;
  void setupLayout(VariantPtr value) override;

  void setContent(const std::string& text);
  void setLeftButtonText(const std::string& text);
  void setRightButtonText(const std::string& text);

 private slots:
  void leftButtonClick() { notifyView(view_event::kMessageBoxAnswered, MakeVariant(1)); }
  void rightButtonClick() { notifyView(view_event::kMessageBoxAnswered, MakeVariant(0)); }

 private:
  QLabel* content_label_ = nullptr;
  QToolButton* left_button_ = nullptr;
  QToolButton* right_button_ = nullptr;
};

}  // namespace client_mirel
