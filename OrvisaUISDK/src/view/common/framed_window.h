#pragma once

#include "base_view/base_qt_ui.h"
#include "base_view/common/control/px_window.h"
#include "view/common/form_parts.h"

namespace client_mirel {

/// A window in the dark look, with a title bar of its own above `content_area_`.
///
/// It never closes itself: the close button, the window manager and, in a dialog, the Escape key
/// send `view_event::kClose` to the view.
class FramedWindow : public BaseQtUI<PXWindow> {
 public:
  enum class Kind { kDialog, kResizable };

  /// Shows the window centred over `anchor`, or on the screen.
  void showOver(QWidget* anchor);

 protected:
  FramedWindow(const char* name, Kind kind, QWidget* parent = nullptr);

  /// The part of the title bar to the left of the window buttons.
  QHBoxLayout* titleRow() const { return title_row_; }
  /// Fills the title bar with a plain caption.
  void setCaption(const QString& caption);
  /// Fixes the size at what the content needs at that width.
  void fitToWidth(int width);

  void closeWindow() override { notifyView(view_event::kClose); }
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void addWindowButtons(QHBoxLayout* bar);

  const Kind kind_;
  QHBoxLayout* title_row_ = nullptr;
};

}  // namespace client_mirel
