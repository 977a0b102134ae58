/*
 * Runs the meeting's bottom toolbar: property handlers and clicks update a few flags, and the
 * buttons' looks follow from those. The microphone has the most involved state: `rule_need_apply_`
 * holds the latest rule, `need_apply_` what binds now, and `master_open_micro_` a host's opening
 * that suspends the rule until the microphone closes or the host withdraws it. Clicks leave as
 * events to the view or the window. setupUi() must run before the handlers, because they use the
 * buttons it makes, and the regular state report starts with enterRoomSuccess().
 */
#include "view/controls/meeting_tool_bar_ui.h"

#include <utility>

#include "Model/feed_client.h"
#include "Utils/user_config.h"
#include "base_view/common/control/px_red_point_button.h"
#include "base_view/style_sheets.h"
#include "meeting_application/meeting_application.h"
#include "view/common/form_parts.h"
#include "view/common/payload_reader.h"
#include "view/controls/bubble_tips_widget.h"
#include "view/controls/control_events.h"
#include "view/controls/talk_rules.h"
#include "view/controls/window_link.h"

namespace client_mirel {
namespace {

using namespace window_link;

constexpr QSize kBarSize{313, 48};
constexpr int kBottomGap = 30;
constexpr int kPanelOffsetX = 192;
constexpr std::chrono::milliseconds kReportInterval{1000};
constexpr char kHintPreference[] = "first_use_apply_talk";

// The audience flag wins: with both "b_live_audience" and "b_master" set the mode is
// kLiveAudience, and with neither it is kMember.
MeetingToolBarUI::Mode ModeOf(const VariantPtr& info) {
  if (FlagOf(info, "b_live_audience")) return MeetingToolBarUI::kLiveAudience;
  return FlagOf(info, "b_master") ? MeetingToolBarUI::kHost : MeetingToolBarUI::kMember;
}

// A host is exempt: "need_apply_talk" has no effect when "is_master" is set.
bool MustApply(const VariantPtr& rule) {
  return !FlagOf(rule, "is_master") && FlagOf(rule, "need_apply_talk");
}

void SetLook(QAbstractButton* button, const char* icon_path, const char* tip_key) {
  // A new QIcon would parse and render its SVG again.
  if (button->property("iconPath").toString() != icon_path) {
    button->setProperty("iconPath", icon_path);
    button->setIcon(QIcon(icon_path));
  }
  button->setToolTip(Localized(tip_key));
}

// Replaces the time stamped when the user last applied to speak with an empty one.
void AllowNextApplication() { MeetingApplication::Instance().setLastTalkApplyTime({}); }

}  // namespace

MeetingToolBarUI::MeetingToolBarUI(QWidget* parent)
    : BaseQtUI(parent), hide_timer_([this] { slotTimeOut(); }) {
  connect(&refresh_timer_, &QTimer::timeout, this, &MeetingToolBarUI::slotOnMeetingRefreshTimeOut);
}

void MeetingToolBarUI::setupUi(VariantPtr /*value*/) {
  setObjectName("MeetingToolBarUI");
  // Without tracking, Qt reports mouse moves only while a button is held, and resting the pointer
  // on the bar would not keep it shown. The frame and the buttons need it too, since they cover
  // the bar.
  setMouseTracking(true);
  setFixedSize(kBarSize);
  QFrame* frame = NewFillingFrame("frame_toolbar", this);
  frame->setMouseTracking(true);
  auto* row = NewRow(frame, {24, 6, 24, 6}, 20);

  const auto add = [&](const char* icon_path, const char* tip_key, void (MeetingToolBarUI::*slot)()) {
    auto* button = NewNamed<PXRedPointButton>("btn_red_point");
    button->setFixedSize(36, 36);
    button->setIconSize({24, 24});
    button->setCursor(Qt::PointingHandCursor);
    button->setMouseTracking(true);
    SetLook(button, icon_path, tip_key);
    row->addWidget(button);
    // Buttons stay hidden until setMeetingType() picks those of the mode; the exit button is shown
    // at once because it belongs to every mode.
    button->hide();
    connect(button, &QToolButton::clicked, this, slot);
    return button;
  };
  using Bar = MeetingToolBarUI;
  micro_button_ = add("images/icon-microphone-line.svg", "meeting_microphone_opened", &Bar::slotClickMicro);
  video_button_ = add("images/icon-video-line.svg", "meeting_camera_opened", &Bar::slotClickVideo);
  share_button_ = add("images/icon-sharescreen-line.svg", "meeting_open_screen_share", &Bar::slotClickShare);
  panel_button_ = add("images/icon-more.svg", "meeting_open_operate_panel", &Bar::slotClickPanel);
  apply_button_ = add("images/icon-reject-fill.svg", "meeting_apply_join_meeting", &Bar::slotClickApply);
  add("images/icon-reject-fill.svg", "meeting_exit_meeting", &Bar::slotClickExit)->show();
}

void MeetingToolBarUI::showMeetingInfo(const VariantPtr& info) {
  no_talk_ = FlagOf(info, "b_no_talk");
  need_apply_ = rule_need_apply_ = FlagOf(info, "b_need_apply_talk");
  setMeetingType(ModeOf(info));
  startTimer();
}

void MeetingToolBarUI::updateMeetingInfo(const VariantPtr& info) {
  video_button_->setEnabled(FlagOf(info, "camera_enable"));
  audio_enable_ = FlagOf(info, "audio_enable");
  setMeetingType(ModeOf(info));
  setNoTalk(info);
  // Comes last, because setNoTalk() may just have opened or closed the microphone, and both the
  // binding rule and the icon depend on that.
  takeTalkRule(MustApply(info));
}

void MeetingToolBarUI::initMicroVideo(const VariantPtr& state) {
  setMicroOpen(!FlagOf(state, "micro_mute"));
  setMicroIcon();
  setVideoOpen(!FlagOf(state, "video_mute"));
  setNoTalk(state);
}

void MeetingToolBarUI::setMediaState(const VariantPtr& event) {
  const auto* client = PointerOf<OVFeedClient>(event, "client");
  // Reports about other participants must not change the user's own buttons.
  if (!client || !client->local) return;
  // Enabled audio without a device counts as closed, so the icon never claims an open microphone
  // that cannot pick up sound.
  setMicroOpen(client->isAudioEnabled() && client->hasLocalAudioDevice());
  // The host's opening sets the rule aside once the microphone is live, also where a report before that
  // brought it back: the next report comes only with the next change.
  if (master_open_micro_ && micro_open_) need_apply_ = false;
  setMicroIcon();
  setVideoOpen(client->isVideoEnabled() && client->hasLocalVideoDevice());
}

void MeetingToolBarUI::setNoTalk(const VariantPtr& rule) {
  no_talk_ = FlagOf(rule, "no_talk");
  // The entry is optional: a rule without "open_micro" leaves the microphone state as it was.
  if (const Variant* open = FindEntry(rule, "open_micro")) setMicroOpen(open->asBool());
  micro_button_->setEnabled(audio_enable_);
}

void MeetingToolBarUI::setNeedApplyTalk(const VariantPtr& rule) { takeTalkRule(MustApply(rule)); }

// Records the rule even while the host's opening overrides it. If the rule arrives as true during
// such an opening with the microphone live, `rule_need_apply_` becomes true and `need_apply_`
// false; when the microphone closes, endHostsOpening() copies the first into the second and the
// user must apply again.
void MeetingToolBarUI::takeTalkRule(bool must_apply) {
  rule_need_apply_ = must_apply;
  need_apply_ = must_apply && !(master_open_micro_ && micro_open_);
  setMicroIcon();
}

void MeetingToolBarUI::setMasterOpenMicro(const VariantPtr& order) {
  if (FlagOf(order, "master_open_micro")) {
    // The order does not mark the microphone as open; that waits for a media report or another
    // update of the state.
    master_open_micro_ = true;
    need_apply_ = false;
  } else {
    endHostsOpening();
  }
  setMicroIcon();
}

void MeetingToolBarUI::endHostsOpening() {
  // The host's closing may come again after the opening has ended, and the rule may have been lifted
  // in between: only the latest rule binds.
  master_open_micro_ = false;
  need_apply_ = rule_need_apply_;
  AllowNextApplication();
}

void MeetingToolBarUI::setMicroOpen(bool open) {
  // However it closes, the host's opening is then spent: the rules decide the next opening.
  if (micro_open_ && !open && master_open_micro_) endHostsOpening();
  micro_open_ = open;
}

void MeetingToolBarUI::applyTalkResult(const VariantPtr& result) {
  if (FlagOf(result, "b_agree")) {
    // The hand stays until the host's opening, but the rule no longer binds the user once it ends.
    rule_need_apply_ = false;
    ShowToast("meeting_toast_host_agree_apply_talk");
  } else {
    AllowNextApplication();
    ShowToast("meeting_toast_host_decline_apply_talk");
  }
}

void MeetingToolBarUI::enterRoomSuccess(const VariantPtr& devices) {
  video_button_->setEnabled(FlagOf(devices, "b_video"));
  audio_enable_ = FlagOf(devices, "b_audio");
  micro_button_->setEnabled(audio_enable_);
  // From here slotOnMeetingRefreshTimeOut() runs once a second, until removeClientBind() stops it.
  refresh_timer_.start(kReportInterval);
}

void MeetingToolBarUI::setCameraOpen(const VariantPtr& order) { setVideoOpen(FlagOf(order, "b_open")); }

void MeetingToolBarUI::updateRedPoint(const VariantPtr& badge) {
  panel_button_->setRedCount(static_cast<int>(NumberOf(badge, "red_point")));
}

void MeetingToolBarUI::removeClientBind(const VariantPtr& /*unused*/) {
  refresh_timer_.stop();
  hide_timer_.stop();
}

void MeetingToolBarUI::setMeetingType(Mode mode) {
  for (QWidget* button : {micro_button_, video_button_, share_button_}) {
    button->setVisible(mode != kLiveAudience);
  }
  panel_button_->setVisible(mode == kHost);
  apply_button_->setVisible(mode == kLiveAudience);
}

void MeetingToolBarUI::startTimer() {
  if (isHidden()) show();
  hide_timer_.noteActivity();
}

void MeetingToolBarUI::openShareState(bool sharing) {
  share_open_ = sharing;
  Restyle(share_button_, sharing ? "btn_red_point_sel" : "btn_red_point");
  share_button_->setToolTip(Localized(sharing ? "meeting_close_screen_share" : "meeting_open_screen_share"));
}

// In an area of 1000 by 700 the bar of 313 by 48 goes to x = (1000 - 313) / 2 = 343, rounded down,
// and y = 700 - 48 - 30 = 622. The hint is not a child of the toolbar, so it has to be moved
// separately.
void MeetingToolBarUI::setToolPosition(const VariantPtr& area) {
  move(static_cast<int>(NumberOf(area, "width") - width()) / 2,
       static_cast<int>(NumberOf(area, "height")) - height() - kBottomGap);
  placeApplyHint();
}

void MeetingToolBarUI::setMicroIcon() {
  // Users must see that they are heard, whatever the rule; the hand only offers to ask for a microphone.
  const bool offer_to_ask = need_apply_ && !micro_open_;
  const char* icon =
      micro_open_ ? "images/icon-microphone-line.svg" : "images/icon-microphone-close-line.svg";
  SetLook(micro_button_, offer_to_ask ? "images/icon_handsup_line.svg" : icon,
          micro_open_ ? "meeting_microphone_opened" : "meeting_microphone_closed");
  // The hint explains the hand, so it goes as soon as the hand does.
  if (offer_to_ask) {
    showApplyHintOnce();
  } else if (bubble_) {
    bubble_->hide();
  }
}

void MeetingToolBarUI::setVideoOpen(bool open) {
  video_open_ = open;
  SetLook(video_button_, open ? "images/icon-video-line.svg" : "images/icon-video-close-line.svg",
          open ? "meeting_camera_opened" : "meeting_camera_closed");
}

// The bubble is a child of the toolbar's grandparent. Without one the function returns before it
// sets `hint_preference_read_`, so a later call can still try; once the flag is set, the
// preference is not read again by this toolbar. An empty preference counts as first use, just like
// "true".
void MeetingToolBarUI::showApplyHintOnce() {
  QWidget* backdrop = parentWidget() ? parentWidget()->parentWidget() : nullptr;
  if (!backdrop || std::exchange(hint_preference_read_, true)) return;
  const std::string first_use = UserConfig::getInstance()->GetUserPerferenceValueStr(kHintPreference);
  if (!first_use.empty() && first_use != "true") return;
  UserConfig::getInstance()->SetUserPerference(kHintPreference, false);

  bubble_ = new BubbleTipsWidget(backdrop);
  bubble_->setBackColor(69, 72, 74, 230);
  bubble_->setDirect(DIRECT_BOTTOM, 0.15);
  bubble_->setContentColor(238, 242, 248, 255);
  bubble_->setContent(Localized("meeting_click_here_apply_speak"));
  placeApplyHint();
  bubble_->show();
  // The hint is given only once, so it must not point at a toolbar that has hidden.
  startTimer();
}

void MeetingToolBarUI::placeApplyHint() {
  if (!bubble_) return;
  // The toolbar's position is relative to its parent, but the bubble's is relative to the
  // grandparent, hence mapToParent(). With the toolbar at (343, 622), its parent at (0, 40), a
  // button 36 wide and a bubble 50 high, the bubble goes to (379, 612). The parent exists whenever
  // the bubble does, because showApplyHintOnce() requires it.
  bubble_->move(parentWidget()->mapToParent(pos() + QPoint(micro_button_->width(), -bubble_->height())));
  bubble_->raise();
}

void MeetingToolBarUI::slotClickMicro() {
  // On a refusal the user has already been told or asked, so nothing changes here.
  if (!MaySwitchMicrophone({micro_open_, no_talk_, need_apply_}, this)) return;
  // The state flips at once, without waiting for a media report. Closing a microphone that the
  // host opened also brings the rule back, so the icon is chosen afterwards and may turn into the
  // hand.
  setMicroOpen(!micro_open_);
  setMicroIcon();
  notifyView(toolbar_event::kMicro, MakeVariantMap({{"open_micro", micro_open_}}));
}

void MeetingToolBarUI::slotClickVideo() {
  setVideoOpen(!video_open_);
  notifyView(toolbar_event::kVideo, MakeVariantMap({{"open_video", video_open_}}));
}

void MeetingToolBarUI::slotClickShare() {
  // Sends the wanted state but leaves `share_open_` alone: the button changes when
  // openShareState() is called, so a share that never starts is not shown as running.
  NotifyWindow(window_event::kShare, MakeVariantMap({{"open_share", !share_open_}}));
}

void MeetingToolBarUI::slotClickPanel() {
  // Global coordinates, because the panel is placed by a global point. A button at x = 900 gives
  // "panel_x" = 708.
  const QPoint corner = panel_button_->mapToGlobal({0, 0});
  notifyView(toolbar_event::kOpenPanel,
             MakeVariantMap(
                 {{"panel_show", true}, {"panel_x", corner.x() - kPanelOffsetX}, {"panel_y", corner.y()}}));
}

void MeetingToolBarUI::slotClickApply() { notifyView(toolbar_event::kApplyToJoin, MakeVariantMap()); }

void MeetingToolBarUI::slotClickExit() { NotifyWindow(window_event::kAskToLeave, MakeVariantMap()); }

void MeetingToolBarUI::slotTimeOut() {
  hide();
  // Hiding the toolbar does not hide the bubble, which has another parent.
  if (bubble_) bubble_->hide();
}

// Reports the rule that binds now, not the latest one received. The panel entry tests isHidden()
// rather than isVisible(): a button inside a toolbar that has hidden itself is not visible, yet it
// is not hidden either, so a host's report stays true while the mouse rests.
void MeetingToolBarUI::slotOnMeetingRefreshTimeOut() {
  notifyView(toolbar_event::kStateReport, MakeVariantMap({{"b_no_talk", no_talk_},
                                                          {"b_need_apply_talk", need_apply_},
                                                          {"b_camera_enable", video_button_->isEnabled()},
                                                          {"b_audio_enable", audio_enable_},
                                                          {"b_panel_show", !panel_button_->isHidden()}}));
}

}  // namespace client_mirel
