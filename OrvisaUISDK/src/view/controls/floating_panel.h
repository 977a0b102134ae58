#pragma once

#include "base_view/base_qt_ui.h"
#include "view/controls/auto_hide_timer.h"

namespace client_mirel {

/// A frameless tool window that takes the focus when it appears, and closes when it loses it while
/// the pointer is elsewhere.
class FloatingPanel : public BaseQtUI<QWidget> {
 public:
  /// Shows a panel that is open, hides one that is not, and puts off `slotTimeOut`.
  void startTimer();
  /// Closes the panel: activity no longer brings it back.
  void hidePanel();

 protected:
  explicit FloatingPanel(QWidget* parent);

  /// The mouse has rested for some seconds.
  virtual void slotTimeOut() = 0;

  bool isOpen() const { return open_; }
  /// Leaves the countdown as it is: only activity restarts it.
  void setOpen(bool open);
  /// Opens the panel and asks for the focus even when Qt believes it has it: the click that asked
  /// for the panel may have moved the focus elsewhere.
  void reopen();
  void closeIfPointerOutside();
  void stopAutoHide() { hide_timer_.stop(); }

  bool event(QEvent* event) override;

 private:
  void takeFocus();

  AutoHideTimer hide_timer_;
  bool open_ = false;
  int shows_ = 0;
};

}  // namespace client_mirel
