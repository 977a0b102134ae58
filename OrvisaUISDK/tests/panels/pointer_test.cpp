// The panels as a user meets them: a real pointer on the X server, with and without a window manager.

#include "panels/panels_fixture.h"
#include "testing/x_desktop.h"

namespace client_mirel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class PointerTest : public PanelsFixture {
 protected:
  /// Clicks with the real pointer, at the widget's centre unless told otherwise.
  static void PointAndClick(const QWidget& widget, std::optional<QPoint> at = {}, int button = 1) {
    const QPoint global = widget.mapToGlobal(at.value_or(widget.rect().center()));
    test_support::ClickAt(global.x(), global.y(), button);
  }

  /// As the X server has it, which may lag behind what Qt believes.
  static std::optional<QRect> Mapped(const QWidget& window) {
    const auto state = test_support::QueryWindow(window.winId());
    if (!state || !state->viewable) return std::nullopt;
    const test_support::ScreenRect& rect = state->geometry;
    return QRect(rect.x, rect.y, rect.width, rect.height);
  }

  static void AwaitMapped(const QWidget& window, bool mapped) {
    Await(window.objectName().toStdString() + (mapped ? " to appear" : " to go"),
          [&] { return Mapped(window).has_value() == mapped; });
  }

  /// Opens the meeting window and gives it the keyboard, as a user's click would.
  QWidget& OpenAndFocus() {
    QWidget& shown = OpenWindow();
    shown.activateWindow();
    Await("the window's focus", [&] { return shown.isActiveWindow(); });
    return shown;
  }

  QWidget& OpenToolPanelByPointer() {
    PointAndClick(Button(ToolBar(), "meeting_open_operate_panel"));
    QWidget& panel = Window("MeetingToolPanelUI");
    AwaitMapped(panel, true);
    Await("the panel's focus", [&] { return panel.isActiveWindow(); });
    return panel;
  }

  /// The panel is still open when a switch in it takes a real click.
  void ExpectSwitchReachesTheHost(const QWidget& panel) {
    host_.Forget();
    PointAndClick(Button(panel, "meeting_toolbar_label_4"));
    if (!ProcessEventsUntil([&] { return host_.Heard("OnUpdateMeetingConfig"); }, std::chrono::seconds(10))) {
      ADD_FAILURE() << "no setting; the panel is " << (Mapped(panel) ? "mapped" : "unmapped");
    }
    EXPECT_THAT(TakeSettings(), ElementsAre("|allowInviteOthers|on"));
    EXPECT_TRUE(Mapped(panel));
  }

  void ReopenAfterHidingByItself() {
    OpenAndFocus();
    QWidget& panel = OpenToolPanelByPointer();
    const QAbstractButton& more = Button(ToolBar(), "meeting_open_operate_panel");
    const QPoint corner = more.mapToGlobal(QPoint());
    EXPECT_EQ(Mapped(panel), QRect(corner.x() - 192 - 3, corner.y() - 20 - 190, 311, 190));
    AwaitMapped(panel, false);

    // Moving onto the button shows the toolbar, and the panel with it, before the click.
    test_support::MovePointer(corner.x() + 1, corner.y() + 1);
    AwaitMapped(panel, true);
    PointAndClick(more);
    AwaitMapped(panel, true);
    Await("the panel's focus", [&] { return panel.isActiveWindow(); });
    ExpectSwitchReachesTheHost(panel);
  }
};

TEST_F(PointerTest, TheToolPanelReopensAfterHidingWithoutAWindowManager) { ReopenAfterHidingByItself(); }

TEST_F(PointerTest, TheToolPanelReopensAfterHidingUnderAWindowManager) {
  const test_support::WindowManager manager;
  ReopenAfterHidingByItself();
}

}  // namespace
}  // namespace client_mirel
