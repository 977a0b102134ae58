/*
 * Shows a live broadcast by embedding a player window that the host supplies by native id. The
 * view feeds observed properties to the widget and tracks in watching_ whether a broadcast is on.
 * watch starts or replaces one, and leave ends it, whether the user closes the window or the model
 * reports the end. The foreign window must be detached before its container goes, so each way out
 * first calls embedPlayer(0).
 */
#include "view/live/main_meeting_live_view.h"

#include <QScreen>
#include <QWindow>

#include "base_view/common/control/toast_ui.h"
#include "meeting_application/meeting_application.h"
#include "view/common/meeting_heading.h"
#include "view/common/payload_reader.h"
#include "view/view_model/property_keys.h"
#include "view/view_model/view_model_actions.h"

namespace client_mirel {
namespace {

constexpr QSize kSmallestSize(720, 460);
constexpr QSize kUsualSize(1040, 640);
/// The player takes the mouse events over it, so this rim is where the window is resized.
constexpr QMargins kPlayerMargins(6, 6, 6, 6);

}  // namespace

void MainMeetingLiveViewUI::setupUi(VariantPtr /*value*/) {
  setMinimumSize(kSmallestSize);
  // On a screen with 1024 by 600 available, 1040 by 640 becomes 1024 by 600; the minimum size
  // still holds below that.
  resize(kUsualSize.boundedTo(screen()->availableSize()));
  heading_ = new MeetingHeading;
  audience_ = new StatusMark("frame_live_count", "label_live_icon");
  QPushButton* link =
      NewTextButton("live_page_button", ButtonLook::kLink, Localized("meeting_live_open_page"));
  connect(link, &QPushButton::clicked, this, [this] { notifyView(kOpenPage); });
  QHBoxLayout* row = titleRow();
  row->addWidget(heading_);
  row->addSpacing(8);
  row->addWidget(audience_);
  row->addStretch();
  row->addWidget(link);

  player_area_ = NewFrame("frame_player");
  // Gives the area the layout that embedPlayer later fetches with layout().
  NewColumn(player_area_);
  NewColumn(content_area_, kPlayerMargins)->addWidget(player_area_);
  toast_ = new ToastUI(content_area_);
}

void MainMeetingLiveViewUI::showLiveInfo(const VariantPtr& info) {
  const QString topic = TextOf(info, "meeting_topic");
  setWindowTitle(topic);
  heading_->setTopic(topic);
  heading_->setHostName(TextOf(info, "master_name"));
  showAudience(info);
}

void MainMeetingLiveViewUI::showAudience(const VariantPtr& audience) {
  audience_->setText(Localized("meeting_live_audience", TextOf(audience, "live_num")));
}

void MainMeetingLiveViewUI::showToast(const VariantPtr& toast) { toast_->showToast(toast); }

void MainMeetingLiveViewUI::embedPlayer(WId window_id) {
  // The same id again changes nothing, so a reload with the current player does not rebuild it. Id
  // 0 only removes the player.
  if (std::exchange(player_id_, window_id) == window_id) return;
  if (player_) {
    // The X server would destroy the host's window along with the container around it.
    player_->hide();
    player_->setParent(nullptr);
  }
  // Only after the detaching above, because a container deletes the window it still holds. Having
  // no parent any more, the QWindow is then deleted separately.
  delete std::exchange(player_container_, nullptr);
  delete player_.data();

  if (window_id != 0) player_ = QWindow::fromWinId(window_id);
  // Null for id 0, since the pointer clears itself on deletion, and also when Qt cannot wrap the
  // id.
  if (!player_) return;
  player_container_ = QWidget::createWindowContainer(player_, player_area_);
  player_area_->layout()->addWidget(player_container_);
}

void MainMeetingLiveView::create(VariantPtr value) {
  adopt(new MainMeetingLiveViewUI, value);
  bindModel("MainMeetingViewLiveModel");
  observe(property::kInitMeetingInfo, [this](const VariantPtr& info) { widget_->showLiveInfo(info); });
  observe(property::kMeetingToast, [this](const VariantPtr& message) { toast(message); });
  observe(property::kLiveNum, [this](const VariantPtr& audience) { widget_->showAudience(audience); });
  observe(property::kLiveEnd, [this](const VariantPtr&) { leave(); });
  observe(property::kLiveHangup, [this](const VariantPtr&) { leave(); });
  activate();
  // Comes last, since it uses the widget and sends an action to the model bound above.
  watch(value);
}

void MainMeetingLiveView::show() {
  if (widget_) widget_->showOver(nullptr);
}

void MainMeetingLiveView::dispose() {
  // The player is released while the widget still exists, so the host's window does not go down
  // with it.
  if (widget_) widget_->embedPlayer(0);
  WidgetView::dispose();
}

void MainMeetingLiveView::notify(ViewEventCode code, VariantPtr value) {
  if (!widget_) return;
  if (code == router_event::kReloadLive) watch(value);
  if (code == view_event::kClose) leave();
  if (code == MainMeetingLiveViewUI::kOpenPage) sendAction(live_action::kLiveNavigatUrl);
}

void MainMeetingLiveView::toast(VariantPtr value) {
  if (widget_) widget_->showToast(value);
}

void MainMeetingLiveView::watch(const VariantPtr& player) {
  // Also calls off a close that leave has scheduled but that has not run yet.
  watching_ = true;
  // A payload that is missing or holds no pointer counts as id 0 and leaves the player area empty.
  widget_->embedPlayer(player && player->isVoidPt() ? reinterpret_cast<WId>(player->asVoidPt()) : 0);
  sendAction(live_action::kInitMeetingInfo);
}

void MainMeetingLiveView::leave() {
  // The end, the hang-up and the user's close can follow one another; only the first exits.
  if (!std::exchange(watching_, false)) return;
  widget_->embedPlayer(0);
  // Runs after the exit action below has been sent. If a reload comes in between, watch sets
  // watching_ again and the screen stays open for the new broadcast.
  after(std::chrono::milliseconds::zero(), [this] {
    // The host may have answered with the next broadcast.
    if (!watching_) MeetingApplication::Instance().closeScreen(route::kLive);
  });
  sendAction(live_action::kLiveExit);
}

}  // namespace client_mirel
