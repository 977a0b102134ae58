/*
 * Moves and resizes the window by mouse in place of a system frame. While no button is down, hover
 * and move events find the borders under the cursor and keep them in resize_region_. A left press
 * then decides by that region: with a border the following moves drag it, without one they move
 * the whole window. The release ends either and looks for the border again.
 */
#include <QMouseEvent>
#include <QToolButton>

#include "base_view/common/control/px_window.h"

namespace client_mirel {
namespace {

constexpr int kBorderWidth = 10;

Qt::Edges BordersAt(const QRect& window, const QPoint& point) {
  // Both ends count. A window at x 100 that is 400 wide has right() 499, so its bands are 100 to
  // 110 and 489 to 499. Where the bands overlap in a tiny window, left and top win.
  const auto within = [](int low, int value) { return low <= value && value <= low + kBorderWidth; };
  Qt::Edges edges;
  if (within(window.left(), point.x())) {
    edges |= Qt::LeftEdge;
  } else if (within(window.right() - kBorderWidth, point.x())) {
    edges |= Qt::RightEdge;
  }
  if (within(window.top(), point.y())) {
    edges |= Qt::TopEdge;
  } else if (within(window.bottom() - kBorderWidth, point.y())) {
    edges |= Qt::BottomEdge;
  }
  return edges;
}

Qt::CursorShape CursorFor(Qt::Edges edges) {
  const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
  const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
  if (horizontal && vertical) {
    // In a corner, no left means right and no top means bottom. Top left and bottom right
    // therefore compare equal and get the falling diagonal.
    const bool falling = edges.testFlag(Qt::LeftEdge) == edges.testFlag(Qt::TopEdge);
    return falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
  }
  if (horizontal) return Qt::SizeHorCursor;
  return vertical ? Qt::SizeVerCursor : Qt::ArrowCursor;
}

QRect GlobalRect(const QWidget* window) { return {window->mapToGlobal(QPoint()), window->size()}; }

}  // namespace

bool PXWindow::fillsScreen() const { return isMaximized() || isFullScreen() || full_screen_; }

void PXWindow::judgeRegionSetCursor(const QPoint& global_position) {
  if (!resize_enabled_ || fillsScreen()) {
    resize_region_ = {};
    return;
  }
  resize_region_ = BordersAt(GlobalRect(this), global_position);
  setCursor(CursorFor(resize_region_));
}

void PXWindow::dragBordersTo(const QPoint& global_position) {
  const int x = global_position.x();
  const int y = global_position.y();
  QRect edges = GlobalRect(this);
  // At the minimum size the left or top edge stops, instead of pushing the window along.
  if (resize_region_.testFlag(Qt::LeftEdge) && edges.right() - x > minimumWidth()) edges.setLeft(x);
  if (resize_region_.testFlag(Qt::TopEdge) && edges.bottom() - y > minimumHeight()) edges.setTop(y);
  // QRect's right() is the last pixel inside: with the left at 100, x 500 gives right 499 and
  // width 400. No minimum test is needed, as setGeometry enforces the minimum size while the top
  // left corner stays put.
  if (resize_region_.testFlag(Qt::RightEdge)) edges.setRight(x - 1);
  if (resize_region_.testFlag(Qt::BottomEdge)) edges.setBottom(y - 1);
  setGeometry(edges);
}

void PXWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    left_button_down_ = true;
    if (resize_region_) {
      grabMouse();
    } else {
      // Pressed at (350, 210) in a window at (300, 200), the offset is (-50, -10); a move to (400,
      // 260) puts the window at (350, 250).
      drag_offset_ = pos() - event->globalPos();
    }
  }
  QMainWindow::mousePressEvent(event);
}

void PXWindow::mouseMoveEvent(QMouseEvent* event) {
  if (!fillsScreen()) {
    if (!left_button_down_) {
      judgeRegionSetCursor(event->globalPos());
    } else if (resize_region_) {
      dragBordersTo(event->globalPos());
    } else if (drag_enabled_) {
      move(event->globalPos() + drag_offset_);
    }
  }
  QMainWindow::mouseMoveEvent(event);
}

void PXWindow::mouseReleaseEvent(QMouseEvent* event) {
  left_button_down_ = false;
  if (event->button() != Qt::LeftButton) return;
  // Whatever the region is by now: a grab left behind would lock the whole desktop.
  releaseMouse();
  // The border may have stopped at the minimum size, away from the cursor.
  if (resize_region_) judgeRegionSetCursor(event->globalPos());
}

// The base handler is not called, because QWidget's treats a double click as another press, which
// would start a drag.
void PXWindow::mouseDoubleClickEvent(QMouseEvent* /*event*/) {
  const auto offered = [](const QToolButton* button) { return button && !button->isHidden(); };
  if (!offered(maximize_button_) && !offered(restore_button_)) return;
  if (isMaximized()) {
    restorWindow();
  } else {
    maxmizeWindow();
  }
}

void PXWindow::hoverEnter(QHoverEvent* event) {
  // Not QCursor::pos(): on a busy machine the pointer is already past the press queued behind this.
  if (resize_enabled_ && !isMaximized()) judgeRegionSetCursor(mapToGlobal(event->pos()));
}

void PXWindow::hoverMove(QHoverEvent* event) {
  // A fast drag outruns the border, and judging again would lose the region being dragged.
  if (!left_button_down_) hoverEnter(event);
}

// The qualified call passes over a derived window's hoverMove.
void PXWindow::hoverLeave(QHoverEvent* event) { PXWindow::hoverMove(event); }

bool PXWindow::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::HoverEnter:
      hoverEnter(static_cast<QHoverEvent*>(event));
      return true;
    case QEvent::HoverLeave:
      hoverLeave(static_cast<QHoverEvent*>(event));
      return true;
    case QEvent::HoverMove:
      hoverMove(static_cast<QHoverEvent*>(event));
      return true;
    default:
      // Not QMainWindow's: its handling of dock separators would fight over the cursor.
      return QWidget::event(event);
  }
}

}  // namespace client_mirel
