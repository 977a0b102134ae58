/*
 * Checks moving, resizing, maximizing and full screen on a window that handles its own borders.
 * Synthetic mouse events sent straight to the widget cover the exact geometry quickly. The last
 * test repeats the main gestures with a real pointer and window manager, where results arrive late
 * and have to be waited for. Each test builds its own window at the same starting rectangle, and
 * the coordinates in the cases are chosen against it.
 */
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QToolButton>
#include <QWindow>

#include "base_view/common/control/dialog_ui.h"
#include "support/ui.h"
#include "testing/child_process.h"

namespace client_mirel {
namespace {

using test_support::ProcessEventsUntil;

// Position and size: the window covers x from 300 to 699 and y from 200 to 499.
constexpr QRect kStart(300, 200, 400, 300);

// Opens up the inherited members that the tests need. The minimum size of 200 by 150 is what the
// shrinking cases run into.
class Window : public DialogUI {
 public:
  Window() {
    setupUi(nullptr);
    setupLayout(nullptr);
    setMinimumSize(200, 150);
    setGeometry(kStart);
  }

  using PXWindow::fullScreenWindow;
  using PXWindow::maximize_button_;
  using PXWindow::maxmizeWindow;
  using PXWindow::minimize_button_;
  using PXWindow::restore_button_;
};

void SendMouse(QWidget& window, QEvent::Type type, const QPoint& global, Qt::MouseButtons held) {
  const QPoint local = window.mapFromGlobal(global);
  // Qt names no button as the cause of a move, only those held. The held set describes the state
  // after the event, so a release passes none.
  QMouseEvent event(type, local, local, global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                    held, {});
  QApplication::sendEvent(&window, &event);
}

/// Returns the cursor that was shown at the start.
Qt::CursorShape Drag(QWidget& window, const QPoint& from, const QPoint& to) {
  // A move with no button held lets the window choose its cursor, which has to be read before the
  // press starts a drag.
  SendMouse(window, QEvent::MouseMove, from, Qt::NoButton);
  const Qt::CursorShape cursor = window.cursor().shape();
  SendMouse(window, QEvent::MouseButtonPress, from, Qt::LeftButton);
  SendMouse(window, QEvent::MouseMove, to, Qt::LeftButton);
  SendMouse(window, QEvent::MouseButtonRelease, to, Qt::NoButton);
  return cursor;
}

TEST(FramelessWindow, BordersResizeAndEverythingElseDrags) {
  // Pressing 10 pixels inside the left edge resizes, 11 pixels drags. A dragged border goes to the
  // pointer instead of moving by the distance: from 695 to 800 the width becomes 800 - 300 = 500,
  // not 505. Pulling the left border to 600 would leave 100, below the minimum of 200, so nothing
  // changes, while the lower right corner stops at the minimum size.
  const struct {
    QPoint from, to;
    Qt::CursorShape cursor;
    QRect result;
  } cases[] = {
      {{310, 350}, {250, 350}, Qt::SizeHorCursor, {250, 200, 450, 300}},
      {{311, 350}, {261, 360}, Qt::ArrowCursor, {250, 210, 400, 300}},
      {{303, 350}, {600, 350}, Qt::SizeHorCursor, kStart},
      {{500, 202}, {500, 150}, Qt::SizeVerCursor, {300, 150, 400, 350}},
      {{695, 495}, {800, 600}, Qt::SizeFDiagCursor, {300, 200, 500, 400}},
      {{695, 495}, {100, 100}, Qt::SizeFDiagCursor, {300, 200, 200, 150}},
      {{695, 205}, {800, 100}, Qt::SizeBDiagCursor, {300, 100, 500, 400}},
  };
  for (const auto& row : cases) {
    Window window;
    ASSERT_TRUE(test_support::ShowAndWait(window));
    EXPECT_EQ(Drag(window, row.from, row.to), row.cursor);
    // The pointer difference prints the index of the failing case.
    EXPECT_EQ(window.geometry(), row.result) << &row - cases;
    // A mouse grab left over after the release would keep other widgets from getting mouse events.
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
  }
}

TEST(FramelessWindow, FullScreenReturnsToTheStateBefore) {
  Window window;
  window.maxmizeWindow();
  window.fullScreenWindow();
  EXPECT_TRUE(window.isFullScreen());
  EXPECT_FALSE(window.minimize_button_->isVisible() || window.restore_button_->isVisible());
  const QRect geometry = window.geometry();
  // A full screen window must stay put, even when dragged by its middle.
  Drag(window, geometry.center(), geometry.center() + QPoint(50, 50));
  EXPECT_EQ(window.geometry(), geometry);

  // The second call switches back, and to the maximized state from before, not to the normal size.
  window.fullScreenWindow();
  EXPECT_TRUE(window.isMaximized());
  EXPECT_TRUE(window.minimize_button_->isVisible() && window.restore_button_->isVisible());
  EXPECT_FALSE(window.maximize_button_->isVisible());
}

// Splits at every space, so no single argument may contain one. Several pointer commands can be
// chained in one run.
void Xdotool(const QString& arguments) {
  std::vector<std::string> command = {"xdotool"};
  for (const QString& word : arguments.split(' ')) command.push_back(word.toStdString());
  EXPECT_EQ(test_support::RunCommand(command).exit_code, 0);
}

/// Counts the button releases that reach a window from the X server.
class Releases : public QObject {
 public:
  explicit Releases(QWindow& window) { window.installEventFilter(this); }

  [[nodiscard]] int count() const { return count_; }

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease) ++count_;
    // Returning false lets the event go on to the window, so counting does not change what it
    // does.
    return false;
  }

 private:
  int count_ = 0;
};

TEST(FramelessWindow, ObeysARealPointerUnderAWindowManager) {
  test_support::ChildProcess manager({"openbox", "--sm-disable", "--startup", "echo ready"});
  // The startup command prints its line once the window manager is up, and the window must not
  // appear before that. If the output ends first, the assertion stops the test.
  for (std::optional<std::string> line; line != "ready";) ASSERT_TRUE(line = manager.ReadLine());
  Window window;
  ASSERT_TRUE(test_support::ShowAndWait(window));
  // The new geometry comes back through the X server, so it is polled for instead of read once.
  const auto reaches = [&](const QRect& rect) {
    return ProcessEventsUntil([&] { return window.geometry() == rect; });
  };

  // The press is 20 pixels below the top edge, outside the border, so the window moves by 100 and
  // 50, from 300, 200 to 400, 250.
  Xdotool("mousemove 500 220 mousedown 1 mousemove 600 270 mouseup 1");
  ASSERT_TRUE(reaches({400, 250, 400, 300}));
  // The right edge is now at 400 + 400 = 800, which puts 797 on the border. Waiting for the cursor
  // ensures the window has seen the move before the button goes down.
  Xdotool("mousemove 797 400");
  ASSERT_TRUE(ProcessEventsUntil([&] { return window.cursor().shape() == Qt::SizeHorCursor; }));
  Xdotool("mousedown 1 mousemove 900 400");
  ASSERT_TRUE(reaches({400, 250, 500, 300}));
  Xdotool("mouseup 1 mousemove 600 400");
  ASSERT_TRUE(ProcessEventsUntil([&] { return window.cursor().shape() == Qt::ArrowCursor; }));

  // A busy machine must not turn the double click into two single ones. Nor may a busy window manager, which
  // holds each press until it has looked at it, and of two clicks 1 ms apart then let only one reach the
  // window: the second goes once the first has landed, as a person's would.
  QApplication::setDoubleClickInterval(static_cast<int>(test_support::kPatience.count()));
  const Releases releases(*window.windowHandle());
  Xdotool("click 1");
  ASSERT_TRUE(ProcessEventsUntil([&] { return releases.count() == 1; }));
  Xdotool("click 1");
  ASSERT_TRUE(reaches({0, 0, 1600, 1000}));
  // Worked out only now, because the button's place depends on the maximized geometry.
  const QPoint restore = window.restore_button_->mapToGlobal(window.restore_button_->rect().center());
  Xdotool(QString("mousemove %1 %2 click 1").arg(restore.x()).arg(restore.y()));
  // Restoring brings back the size from the resize above, not the one the window started with.
  EXPECT_TRUE(reaches({400, 250, 500, 300}));
}

}  // namespace
}  // namespace client_mirel
