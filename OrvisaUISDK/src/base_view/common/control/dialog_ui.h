#pragma once

#include "base_view/base_qt_ui.h"
#include "base_view/common/control/px_window.h"

namespace client_mirel {

/// A light dialog window that makes its own frame; a derived dialog fills the layout of
/// `content_area_`. The close and go-back buttons send `kClose` and `kGoBack` to the view.
///
/// The window's own style sheet makes every background inside it transparent, and outranks the
/// application's. A dialog in the dark look derives from `BaseQtUI<PXWindow>` instead.
class DialogUI : public BaseQtUI<PXWindow> {
  Q_OBJECT

 public:
  explicit DialogUI(QWidget* parent = nullptr) : BaseQtUI(parent) {}

  void setupUi(VariantPtr value) override;
  void setupLayout(VariantPtr value) override;

  /// Where a dialog lies centred over `anchor` without leaving the anchor's screen.
  static QPoint getProperPos(QWidget* anchor, const QSize& size);
  static QPoint getProperPos(QWidget* anchor, QWidget* dialog) {
    return getProperPos(anchor, dialog->size());
  }
  /// Shows the dialog there. Without an anchor it takes the main view or, failing that, the screen.
  void showProperly(QWidget* anchor);

 protected:
  void closeWindow() override { notifyView(view_event::kClose); }

 protected slots:
  void gobackClick() { notifyView(view_event::kGoBack); }
};

}  // namespace client_mirel
