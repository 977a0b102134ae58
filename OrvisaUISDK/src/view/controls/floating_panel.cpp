#include "view/controls/floating_panel.h"

#include <QCursor>
#include <QEvent>
#include <QTimer>

namespace client_mirel {
namespace {

constexpr std::chrono::milliseconds kSettling{200};

}  // namespace

FloatingPanel::FloatingPanel(QWidget* parent) : BaseQtUI(parent), hide_timer_([this] { slotTimeOut(); }) {
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  setFocusPolicy(Qt::ClickFocus);
  setMouseTracking(true);
}

void FloatingPanel::startTimer() {
  if (isVisible() != open_) setVisible(open_);
  hide_timer_.noteActivity();
}

void FloatingPanel::setOpen(bool open) {
  open_ = open;
  if (isVisible() != open_) setVisible(open_);
}

void FloatingPanel::reopen() {
  setOpen(true);
  raise();
  activateWindow();
}

void FloatingPanel::hidePanel() { setOpen(false); }

void FloatingPanel::closeIfPointerOutside() {
  // Hiding loses the focus too, but must not close a panel that is to come back.
  if (!isHidden() && !geometry().contains(QCursor::pos())) hidePanel();
}

void FloatingPanel::takeFocus() {
  if (!isActiveWindow()) activateWindow();
  setFocus(Qt::MouseFocusReason);
}

bool FloatingPanel::event(QEvent* event) {
  // The window's activation counts, since the focus itself may be on any of its children.
  if (event->type() == QEvent::WindowDeactivate) {
    // Without a window manager the click that reopens the panel also activates the window under it,
    // and the server may report that after the panel's own request: judge once both have come, which
    // the next turn of the loop is too soon for. Not by waiting for the server here: Qt is in the middle
    // of activating another window, which a loop run from here may delete. A show in between makes the
    // loss old news.
    QTimer::singleShot(kSettling, this, [this, shows = shows_] {
      if (shows == shows_ && !isActiveWindow()) closeIfPointerOutside();
    });
  }
  if (event->type() == QEvent::Show) ++shows_;
  // After a loss that was ignored, only a new one can close the panel.
  if (event->type() == QEvent::Show || (event->type() == QEvent::Leave && isVisible())) takeFocus();
  return QWidget::event(event);
}

}  // namespace client_mirel
