#pragma once

#include "base_view/base_qt_ui.h"

namespace client_mirel {

/// A popup in the middle of the desktop. Each time it hides, its view gets `kPopupChosen` with the
/// result, or `kPopupDismissed` if none was ever set.
class PopupUI : public BaseQtUI<QWidget> {
  Q_OBJECT

 public:
  explicit PopupUI(QWidget* parent = nullptr) : BaseQtUI(parent) {}

  void setupUi(VariantPtr value) override;

  /// Also hides the popup.
  void setResult(VariantPtr result);
  VariantPtr result() const { return result_; }

 protected:
  bool event(QEvent* event) override;

 private:
  VariantPtr result_;
};

}  // namespace client_mirel
