/*
 * Lays out the meeting window and reports what the user does in it as events, leaving decisions to
 * the view. The title bar sits on top, with the centre frame and the member frame side by side
 * below. The video layers, the footer and the notices are not in a layout: arrangeCenter places
 * them whenever the centre frame is resized. The setters only change what is shown, except that
 * setMaster also records whether the user is host, which later decides on the recording notice.
 */
#include "view/meeting_window/main_meeting_view_ui.h"

#include <QScreen>

#include "view/common/meeting_heading.h"
#include "view/common/payload_reader.h"
#include "view/common/widget_view.h"
#include "view/meeting_window/meeting_footer.h"
#include "view/meeting_window/window_events.h"
#include "view/video_area/area_metrics.h"

namespace client_mirel {
namespace {

constexpr QSize kSmallestSize(960, 620);
constexpr QSize kUsualSize(1244, 726);
/// Puts the record mark where the recording notice points.
constexpr int kHeadingMinWidth = 256;
/// From the apps button's corner to the point at which the popup clears the button.
constexpr QPoint kAppsPopupOffset(0, -28);

}  // namespace

void MainMeetingViewUI::setupUi(VariantPtr /*value*/) {
  setMinimumSize(kSmallestSize);
  // Fits the window to small screens: with 1280 by 680 available it opens at 1244 by 680. The
  // minimum size still wins on anything smaller.
  resize(kUsualSize.boundedTo(screen()->availableSize()));
  setupTitleBar();

  sharing_bar_ = newSharingBar();
  frame_center_ = NewFrame("frame_center");
  // The filter leads to arrangeCenter, which uses footer_ and notices_ unchecked, so the frame
  // must not receive a resize before setup has created both.
  frame_center_->installEventFilter(this);
  QVBoxLayout* centre = NewColumn(nullptr);
  centre->addWidget(sharing_bar_);
  centre->addWidget(frame_center_, 1);

  frame_right_ = NewFrame("frame_right");
  NewColumn(frame_right_);
  QHBoxLayout* row = NewRow(content_area_);
  row->addLayout(centre, 1);
  row->addWidget(frame_right_);

  setupFooter();
  notices_.emplace(this, frame_center_);
  setSharing(false);
  // Needs panel_button_ from setupTitleBar as well as frame_right_, because it also sets the
  // button's arrow.
  setMemberListVisible(true);
  // The timer is only prepared here; it starts when the room has been entered.
  poll_timer_.setInterval(kPollPeriod);
  poll_timer_.callOnTimeout([this] { notifyView(window_event::kPoll); });
}

void MainMeetingViewUI::setupTitleBar() {
  heading_ = new MeetingHeading;
  heading_->setMinimumWidth(kHeadingMinWidth);
  record_mark_ = new StatusMark("frame_record_mark", "label_record", Localized("meeting_window_recording"));
  live_mark_ = new StatusMark("frame_live_count", "label_live_icon");
  talking_label_ = new ElidedLabel("label_005");
  talking_label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Speakers change all the time, and must not push the rest of the bar about.
  talking_label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  talking_label_->setMinimumWidth(120);
  QPushButton* settings =
      NewIconButton("settings_button", "icon_setting_line.svg", Localized("meeting_settings_title"));
  connect(settings, &QPushButton::clicked, this, [this] { notifyView(window_event::kOpenSettings); });
  panel_button_ =
      NewIconButton("member_list_button", "icon_arrow_right_gray.svg", Localized("meeting_window_members"));
  // isHidden reports the panel's own state, whereas isVisible would also be false whenever the
  // window itself is not on screen.
  connect(panel_button_, &QPushButton::clicked, this,
          [this] { setMemberListVisible(frame_right_->isHidden()); });

  QHBoxLayout* row = titleRow();
  row->addWidget(heading_);
  row->addWidget(record_mark_);
  row->addWidget(live_mark_);
  row->addWidget(talking_label_, 1);
  row->addSpacing(8);
  row->addWidget(settings);
  row->addWidget(panel_button_);
}

QWidget* MainMeetingViewUI::newSharingBar() {
  QFrame* bar = NewFrame("frame_noticebar");
  QPushButton* stop = NewTextButton("stop_share_button", ButtonLook::kLink, Localized("meeting_share_stop"));
  // Does not hide the bar itself; the view does that through setSharing when it handles the event.
  connect(stop, &QPushButton::clicked, this, [this] {
    notifyView(window_event::kShare, MakeVariantMap({{"open_share", false}}));
  });
  QHBoxLayout* row = NewRow(bar, {16, 6, 16, 6}, 8);
  row->addWidget(NewIcon("label_share", 18));
  row->addWidget(new ElidedLabel("label_001", Localized("meeting_share_own")), 1);
  row->addWidget(stop);
  return bar;
}

void MainMeetingViewUI::setupFooter() {
  footer_ = new MeetingFooter(frame_center_);
  connect(footer_, &MeetingFooter::pageChosen, this, [this](int page) {
    notifyView(window_event::kTurnPage, MakeVariantMap({{"current_page", page}}));
  });
  connect(footer_, &MeetingFooter::appsClicked, this, [this](const QPoint& corner) {
    // A corner at (300, 700) puts the popup at (300, 672).
    const QPoint place = corner + kAppsPopupOffset;
    notifyView(window_event::kOpenApps,
               MakeVariantMap({{"panel_show", true}, {"panel_x", place.x()}, {"panel_y", place.y()}}));
  });
}

// Gives null for a name other than the two frames, so callers must be ready for that.
QWidget* MainMeetingViewUI::getChildContainer(const std::string& name) const {
  if (name == kFrameCenter) return frame_center_;
  return name == kFrameRight ? frame_right_ : nullptr;
}

// Qt restacks only siblings, so the layer must share the footer's parent, frame_center_. Each call
// puts the layer directly beneath the footer and so above the layers added earlier.
void MainMeetingViewUI::addVideoLayer(QWidget* layer) {
  layer->stackUnder(footer_);
  video_layers_.emplace_back(layer);
}

void MainMeetingViewUI::startPolling() {
  poll_timer_.start();
  // The timer's first tick comes a full period later, so one poll is sent right away.
  notifyView(window_event::kPoll);
}

void MainMeetingViewUI::stopPolling() {
  poll_timer_.stop();
  // Without polls no update might clear the speaker, so the name is removed here.
  setTalkingName({});
}

void MainMeetingViewUI::showMeetingInfo(const VariantPtr& info) {
  const QString title = TextOf(info, "app_window_text");
  const QString topic = TextOf(info, "meeting_topic");
  const QString logo = TextOf(info, "app_logo");
  // Title and topic stand in for each other: with only a topic, both the window title and the
  // heading show it. The heading prefers the topic, the window title the app's text.
  setWindowTitle(title.isEmpty() ? topic : title);
  // A path that does not load as an image leaves the present window icon in place.
  if (!QPixmap(logo).isNull()) setWindowIcon(QIcon(logo));
  heading_->setLogo(logo);
  heading_->setTopic(topic.isEmpty() ? title : topic);
  footer_->showMeetingInfo(info);
  setMaster(info);
  setAudience(TextOf(info, "live_num"));
  setLiveOpen(FlagOf(info, "live_open"));
  // Set directly and not through setMeetingRecordStatus, so joining a meeting already being
  // recorded shows the mark without the host's notice.
  record_mark_->setVisible(FlagOf(info, "record_open"));
}

void MainMeetingViewUI::setMaster(const VariantPtr& master) {
  user_is_host_ = FlagOf(master, "b_master");
  heading_->setHostName(TextOf(master, "master_name"));
}

void MainMeetingViewUI::setTalkingName(const QString& name) {
  // An empty name empties the label instead of filling the speaking text with nothing.
  talking_label_->setText(name.isEmpty() ? name : Localized("meeting_window_speaking", name));
}

void MainMeetingViewUI::setLiveOpen(bool open) { live_mark_->setVisible(open); }

void MainMeetingViewUI::setAudience(const QString& count) {
  live_mark_->setText(Localized("meeting_live_audience", count));
}

void MainMeetingViewUI::setMeetingRecordStatus(const VariantPtr& status) {
  const bool recording = FlagOf(status, "record_open");
  record_mark_->setVisible(recording);
  // Depends on setMaster having run before; a member sees only the mark.
  if (recording && user_is_host_) notices_->showRecordingNotice();
}

void MainMeetingViewUI::setSharing(bool sharing) { sharing_bar_->setVisible(sharing); }

void MainMeetingViewUI::showMemberList() { setMemberListVisible(true); }

void MainMeetingViewUI::setMemberListVisible(bool visible) {
  frame_right_->setVisible(visible);
  panel_button_->setIcon(ImageIcon(visible ? "icon_arrow_right_gray.svg" : "icon_arrow_left_gray.svg"));
}

bool MainMeetingViewUI::eventFilter(QObject* watched, QEvent* event) {
  // The event is only observed: it goes on to the base class, whose answer is returned.
  if (watched == frame_center_ && event->type() == QEvent::Resize) arrangeCenter();
  return FramedWindow::eventFilter(watched, event);
}

void MainMeetingViewUI::changeEvent(QEvent* event) {
  // A window manager hands the focus to a floating panel left open, which would then stay alone on the
  // desktop.
  if (event->type() == QEvent::WindowStateChange && isMinimized()) notifyView(window_event::kMinimised);
  FramedWindow::changeEvent(event);
}

void MainMeetingViewUI::arrangeCenter() {
  const QRect area = frame_center_->rect();
  for (QWidget* layer : video_layers_) {
    // A layer that no longer exists leaves a null entry, which is skipped.
    if (layer) layer->setGeometry(area);
  }
  // The footer covers the bottom strip of the video layers, which keep the full height of the
  // frame.
  footer_->setGeometry(0, area.height() - kFooterHeight, area.width(), kFooterHeight);
  notices_->arrange();
  // Sent last, when layers, footer and notices already have their new places.
  notifyView(window_event::kAreaResized,
             MakeVariantMap({{"width", area.width()}, {"height", area.height()}}));
}

void MainMeetingViewUI::hoverMove(QHoverEvent* event) {
  FramedWindow::hoverMove(event);
  notifyView(window_event::kMouseMoved);
}

}  // namespace client_mirel
