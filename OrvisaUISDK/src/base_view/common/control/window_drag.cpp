/*
 * Moves a window with the mouse through an event filter installed on it. A press stores the offset
 * from the pointer to the window's corner, moves apply it, and a release clears it, so moves
 * without a press do nothing. The window is the filter's parent and deletes it.
 */
#include "base_view/common/control/window_drag.h"

#include <QMouseEvent>
#include <QWidget>
#include <optional>

namespace client_mirel {
namespace {

class WindowDrag : public QObject {
 public:
  explicit WindowDrag(QWidget* window) : QObject(window), window_(window) {}

  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    // The cast holds only for mouse events, so call this only inside the branches below.
    const auto pointer = [event] { return static_cast<QMouseEvent*>(event)->globalPos(); };
    if (event->type() == QEvent::MouseButtonPress) {
      // A window at (100, 100) pressed at (130, 110) stores (-30, -10); a pointer at (200, 150)
      // then puts it at (170, 140).
      corner_offset_ = window_->pos() - pointer();
    } else if (event->type() == QEvent::MouseMove && corner_offset_) {
      window_->move(pointer() + *corner_offset_);
    } else if (event->type() == QEvent::MouseButtonRelease) {
      corner_offset_.reset();
    }
    // The window still handles the event itself.
    return false;
  }

 private:
  QWidget* const window_;
  std::optional<QPoint> corner_offset_;
};

}  // namespace

void MakeDraggable(QWidget* window) { window->installEventFilter(new WindowDrag(window)); }

}  // namespace client_mirel
