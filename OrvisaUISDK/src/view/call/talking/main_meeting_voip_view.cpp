/*
 * Sizes and places the window of a connected call and filters what reaches its content.
 * changeWinSize() switches between normal, mini and full screen and remembers where the normal
 * window stood. In full screen, mouse movement asks the content to show the control bar, and a
 * timer asks to hide it again.
 */
#include "view/call/talking/main_meeting_voip_view.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>

#include "manager/payload.h"
#include "view/call/talking/voip_main_forms.h"

namespace client_mirel {
namespace {

constexpr std::chrono::milliseconds kControlBarTime{3000};
/// From the top right corner of the screen.
constexpr QPoint kMiniOffset(-399, 100);

}  // namespace

// The margins are read once, before full screen can set them to zero; leaving full screen restores
// them from here.
MainMeetingVoipViewUI::MainMeetingVoipViewUI()
    : CallWindowUI(route::kVoipMain, "meeting_voiping", talk_event::kHangUp),
      normal_margins_(form_.widget->layout()->contentsMargins()) {
  setAttribute(Qt::WA_Hover);
  hover_timer_.setSingleShot(true);
  hover_timer_.callOnTimeout(this, [this] { showControlBar(false); });
}

void MainMeetingVoipViewUI::changeWinSize(const VariantPtr& request) {
  const auto size = static_cast<CallWindowSize>(Entry(request, "i_viewsize").asInt64());
  const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
  QRect area(normal_position_, kCallWindowSize);
  if (size == CallWindowSize::kMini) {
    // On a desktop area from x = 0 with a width of 1920, topRight() has x = 1919, so the mini
    // window starts at x = 1520.
    area = QRect(desktop.topRight() + kMiniOffset, kMiniPanelSize.grownBy(normal_margins_));
    // pos() must be read before move() below. This counts on coming from the normal size, as the
    // size buttons do.
    normal_position_ = pos();
  } else if (size == CallWindowSize::kFull) {
    area = QRect(0, 0, desktop.width() + 1, desktop.height());
    normal_position_ = pos();
  }
  full_screen_ = size == CallWindowSize::kFull;
  form_.widget->layout()->setContentsMargins(full_screen_ ? QMargins() : normal_margins_);
  setFixedSize(area.size());
  move(area.topLeft());
  // Needs the new full_screen_, since outside full screen showControlBar() sends nothing.
  showControlBar(false);
}

void MainMeetingVoipViewUI::hoverMove(QHoverEvent* event) {
  PXWindow::hoverMove(event);
  if (!full_screen_) return;
  showControlBar(true);
  // Each move restarts the single shot, so the bar goes 3000 ms after the last one.
  hover_timer_.start(kControlBarTime);
}

void MainMeetingVoipViewUI::showControlBar(bool shown) {
  if (full_screen_) notifyView(talk_event::kControlBar, MakeVariantMap({{"show_full_ui", shown}}));
}

void MainMeetingVoipView::notify(ViewEventCode code, VariantPtr value) {
  if (closing_ || !window()) return;
  // Set after the test above, so the hang-up itself still reaches the content.
  closing_ = code == talk_event::kHangUp;
  switch (code) {
    case talk_event::kChangeWindowSize:
      return window()->changeWinSize(value);
    case talk_event::kHangUp:
    case talk_event::kMicrophone:
    case talk_event::kCamera:
    case talk_event::kControlBar:
    case view_event::kToast:
    case router_event::kPeerCancelled:
    case router_event::kCallerStatus:
      return notifyContent(code, value);
    default:
      return;
  }
}

}  // namespace client_mirel
